// DimensionFields: the width and height rows of the box-shape option panels. Two labels and two decimal
// number fields with up-down buttons show the shape's size in the user's measuring unit (the setting
// "UnitDefault" of section "Options", read at each use; conversions of foundation/settings/MeasureUnits.h),
// convert typed values back to pixels and check them. The record also keeps the two marks the tool panel host sets: visible (one element of the
// panel's kind is selected, the panel's editing mode) and circle (the selected element is a circle).
#pragma once

#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"
#include "ui/dialogs/LNumberEdit.h"

#include <cstdint>

class LChildDialog;

// Told after SetVisible showed or hid the rows.
class DimensionFieldsListener {
public:
    virtual ~DimensionFieldsListener() = default;
    virtual void OnDimensionVisibilityChanged() {}
};

// True only when the width is exactly 0 and the paint is a fully transparent plain colour (alpha 0,
// no gradient, no pattern): such a shape would show nothing.
bool IsOutlineInvisible(float width, PaintValue paint);

class DimensionFields {
public:
    DimensionFieldsListener* listener = nullptr;
    uint8_t circle = 0;
    uint8_t visible = 0;
    int32_t resolution = 72;
    int32_t widthField = 0;
    int32_t heightField = 0;
    int32_t widthLabel = 0;
    int32_t heightLabel = 0;
    LNumberEdit widthEdit;
    LNumberEdit heightEdit;
    LChildDialog* owner = nullptr;
    // The owner's updating byte, raised while a check writes a field back (the owner then ignores the
    // field's change); null: nothing raised.
    uint8_t* updating = nullptr;

    // The owner and the items' identifiers (a field n is the up-down n with its edit n + 1); hidden,
    // resolution 72.
    void Init(LChildDialog* ownerWindow, int32_t widthId, int32_t heightId, int32_t widthLabelId,
              int32_t heightLabelId);
    // Labels "Width:" and "Height:" and both fields (0 to 10000, step 1, 3 decimals), each edit's change
    // mapped to its command.
    void Create(int32_t widthCommand, int32_t heightCommand);
    // Only while visible: the width row at (x, y), the height row one row and 4 dialog units lower.
    void Layout(int x, int y, int labelWidth, int fieldWidth, int rowHeight);
    // Stores both marks, shows or hides the rows, tells the listener and re-applies the owner's scroll.
    void SetVisible(bool show, bool circleMark);
    // Stores the resolution, labels the rows in the current unit and shows the rectangle's size under
    // the owner's updating byte.
    void SetResolution(int32_t dotsPerInch, uint8_t& updating, const LRectF& rect);
    // Shows the rectangle's size (under the updating byte) only when it differs from lastShown in an
    // edge, which then takes it.
    void SetRect(LRectF& lastShown, uint8_t& updating, const LRectF& rect);
    long double GetWidthPixels() const;
    long double GetHeightPixels() const;
    double PixelsToUnits(long double pixels) const;
    // The typed value may be applied: in range and a number. Otherwise a balloon at the field's edit
    // explains, the field shows the current size (pixels) again, and the answer is false.
    bool CheckWidth(long double currentPixels);
    bool CheckHeight(long double currentPixels);
    // Writes a size in pixels into a field, converted to the unit.
    void ShowWidth(long double pixels);
    void ShowHeight(long double pixels);

private:
    bool Check(LNumberEdit& edit, int32_t fieldId, long double currentPixels, const wchar_t* above,
               const wchar_t* below);
    void ShowBoth(uint8_t& updating, const LRectF& rect);
};
