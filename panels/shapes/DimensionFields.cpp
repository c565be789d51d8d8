#include "panels/shapes/DimensionFields.h"

#include "foundation/settings/MeasureUnits.h"
#include "ui/dialogs/LChildDialog.h"

#include <commctrl.h>

#include <initializer_list>

namespace {

constexpr double kDimensionFieldMaximum = 10000.0;
constexpr int kDimensionRowGapUnits = 4;

struct DimensionUnitLabels {
    const wchar_t* width;
    const wchar_t* height;
};

const DimensionUnitLabels* DimensionLabelsOf(int32_t unit)
{
    static const DimensionUnitLabels kLabels[] = {{L"Width (in):", L"Height (in):"},
                                                  {L"Width (cm):", L"Height (cm):"},
                                                  {L"Width (mm):", L"Height (mm):"},
                                                  {L"Width (px):", L"Height (px):"}};
    return unit >= 0 && unit <= 3 ? &kLabels[unit] : nullptr;
}

void DimensionSetUpField(LNumberEdit& edit, int32_t fieldId, LChildDialog* owner)
{
    edit.Attach(fieldId, owner);
    edit.minimum = 0.0;
    edit.maximum = kDimensionFieldMaximum;
    edit.step = 1.0;
    edit.SetDecimals(3);
}

} // namespace

bool IsOutlineInvisible(float width, PaintValue paint)
{
    return width == 0.0f && paint.alpha == 0 && !paint.IsGradient() && !paint.IsPattern();
}

void DimensionFields::Init(LChildDialog* ownerWindow, int32_t widthId, int32_t heightId, int32_t widthLabelId,
                           int32_t heightLabelId)
{
    owner = ownerWindow;
    widthField = widthId;
    heightField = heightId;
    widthLabel = widthLabelId;
    heightLabel = heightLabelId;
    visible = 0;
    resolution = 72;
}

void DimensionFields::Create(int32_t widthCommand, int32_t heightCommand)
{
    if (!owner || !owner->Handle())
        return;
    owner->CreateLabel(L"Width:", widthLabel);
    owner->CreateLabel(L"Height:", heightLabel);
    owner->CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, widthField);
    owner->CreateSpinEdit(WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, heightField);
    DimensionSetUpField(widthEdit, widthField, owner);
    DimensionSetUpField(heightEdit, heightField, owner);
    owner->MapEditChange(widthField + 1, widthCommand);
    owner->MapEditChange(heightField + 1, heightCommand);
    const bool show = visible != 0;
    for (int32_t id : {widthLabel, heightLabel, widthField, widthField + 1, heightField, heightField + 1})
        owner->HideItem(id, !show);
}

void DimensionFields::Layout(int x, int y, int labelWidth, int fieldWidth, int rowHeight)
{
    if (!visible || !owner || !owner->Handle())
        return;
    owner->MoveItem(widthLabel, x, y, labelWidth, rowHeight);
    owner->MoveSpinEditPair(x + labelWidth, widthField, y, fieldWidth, rowHeight);
    const int next = y + rowHeight + owner->DialogUnitsToPixelsY(kDimensionRowGapUnits);
    owner->MoveItem(heightLabel, x, next, labelWidth, rowHeight);
    owner->MoveSpinEditPair(x + labelWidth, heightField, next, fieldWidth, rowHeight);
}

void DimensionFields::SetVisible(bool show, bool circleMark)
{
    visible = show ? 1 : 0;
    circle = circleMark ? 1 : 0;
    if (owner && owner->Handle())
        for (int32_t id : {widthLabel, heightLabel, widthField, widthField + 1, heightField, heightField + 1})
            owner->HideItem(id, !show);
    if (listener)
        listener->OnDimensionVisibilityChanged();
    if (owner && owner->Handle())
        owner->ApplyScroll();
}

void DimensionFields::ShowBoth(uint8_t& updating, const LRectF& rect)
{
    const uint8_t saved = updating;
    updating = 1;
    ShowWidth(static_cast<long double>(rect.right) - rect.left);
    ShowHeight(static_cast<long double>(rect.bottom) - rect.top);
    updating = saved;
}

void DimensionFields::SetResolution(int32_t dotsPerInch, uint8_t& updating, const LRectF& rect)
{
    resolution = dotsPerInch;
    if (const DimensionUnitLabels* labels = DimensionLabelsOf(ReadDefaultUnit()); labels && owner && owner->Handle()) {
        owner->SetItemText(widthLabel, labels->width);
        owner->SetItemText(heightLabel, labels->height);
    }
    ShowBoth(updating, rect);
}

void DimensionFields::SetRect(LRectF& lastShown, uint8_t& updating, const LRectF& rect)
{
    if (!lastShown.Differs(rect))
        return;
    ShowBoth(updating, rect);
    lastShown = rect;
}

long double DimensionFields::GetWidthPixels() const
{
    return UnitToExactPixels(ReadDefaultUnit(), static_cast<uint32_t>(resolution), widthEdit.GetRawValue());
}

long double DimensionFields::GetHeightPixels() const
{
    return UnitToExactPixels(ReadDefaultUnit(), static_cast<uint32_t>(resolution), heightEdit.GetRawValue());
}

double DimensionFields::PixelsToUnits(long double pixels) const
{
    return PixelsToUnit(ReadDefaultUnit(), static_cast<uint32_t>(resolution), static_cast<double>(pixels));
}

void DimensionFields::ShowWidth(long double pixels)
{
    widthEdit.SetValue(PixelsToUnits(pixels));
}

void DimensionFields::ShowHeight(long double pixels)
{
    heightEdit.SetValue(PixelsToUnits(pixels));
}

bool DimensionFields::Check(LNumberEdit& edit, int32_t fieldId, long double currentPixels, const wchar_t* above,
                            const wchar_t* below)
{
    const double value = edit.GetRawValue();
    const bool number = edit.HasValidNumber();
    const wchar_t* message = nullptr;
    if (!number)
        message = L"Invalid value set.";
    else if (value > edit.maximum)
        message = above;
    else if (value < edit.minimum)
        message = below;
    if (!message)
        return true;
    if (owner && owner->Handle())
        owner->ShowItemBalloon(fieldId + 1, TTI_NONE, nullptr, message);
    const uint8_t saved = updating ? *updating : 0;
    if (updating)
        *updating = 1;
    edit.SetValue(PixelsToUnits(currentPixels));
    if (updating)
        *updating = saved;
    return false;
}

bool DimensionFields::CheckWidth(long double currentPixels)
{
    return Check(widthEdit, widthField, currentPixels, L"Value exceeded max allowed width.",
                 L"Value is lower than minimum required width.");
}

bool DimensionFields::CheckHeight(long double currentPixels)
{
    return Check(heightEdit, heightField, currentPixels, L"Value exceeded max allowed height.",
                 L"Value is lower than minimum required height.");
}
