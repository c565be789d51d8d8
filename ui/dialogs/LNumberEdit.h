// A decimal number field made of an edit item and its up-down buddy (the edit has the up-down's id
// + 1): bounds, a step and a fixed number of decimals. The up-down steps the value; Return and
// leaving the edit commit it.
#pragma once

#include "ui/window/LMessageMap.h"

#include <windows.h>

#include <cstdint>

class LWindow;
class LNumberEdit;

// Told when the field commits its value and when stepping changed it.
class LNumberEditListener {
public:
    virtual ~LNumberEditListener() = default;
    virtual void Commit(LNumberEdit* edit) = 0;
    virtual void Changed(LNumberEdit* edit) = 0;
};

struct LNumberEditSettings {
    // 3 decimals, minimum 0.002, maximum 3600, step 0.1, "." and "-"; nothing attached.
    void SetDefaults();

    LNumberEditListener* listener = nullptr;
    uint8_t decimals = 3;
    double minimum = 0.002;
    double maximum = 3600.0;
    double step = 0.1;
    double reserved = 0.0;
    LWindow* owner = nullptr;
    int upDownId = 0; // 0: not attached
    HWND edit = nullptr;
    wchar_t decimalPoint[5] = L".";
    wchar_t minusSign[5] = L"-";
};

class LNumberEdit : public LNumberEditSettings {
public:
    LNumberEdit() { SetDefaults(); }
    // Lets go of the items' handlers.
    ~LNumberEdit();
    LNumberEdit(const LNumberEdit&) = delete;
    LNumberEdit& operator=(const LNumberEdit&) = delete;

    // Binds the field to the up-down item and its edit (id + 1) of the owner; false when the edit
    // does not exist.
    bool Attach(int upDownItemId, LWindow* ownerWindow);
    bool IsAttached() const { return upDownId != 0 && owner; }
    // The edit's number within the bounds (a number not above the minimum is the minimum); the
    // minimum when not attached.
    double GetValue(LWindow* ownerWindow = nullptr) const;
    // The edit's number without bounds; the minimum when not attached.
    double GetRawValue() const;
    void SetValue(double value);
    void SetDecimals(int n);
    void SetNoDecimals();
    // The edit holds an optional minus, digits and at most one decimal point.
    bool HasValidNumber() const;
    void Enable(bool enable);
    void Show(bool show);
    // Enables the edit alone.
    void SetItemState(bool enable);
    // Moves the value by delta steps down (the up-down's delta), within the bounds; tells the
    // listener when the text changed.
    void Step(int delta);

    // The value as the field writes it: "0" and the decimals' zeros for (almost) zero, otherwise
    // fixed-point with as many decimals, in the field's point and minus texts. Empty when the text
    // does not fit the buffer.
    void Format(double value, wchar_t* buffer, size_t capacity) const;
    // Reads a number written with the field's point and minus texts; false when the text is not one.
    bool Parse(const wchar_t* text, double& value) const;

private:
    static LRESULT CALLBACK EditProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static INT_PTR OnDeltaPos(LWindow* window, const LMessageParams* params, LHandlerData* data);
    static INT_PTR OnEditCommand(LWindow* window, const LMessageParams* params, LHandlerData* data);
    void Detach();
    void PaintSkinnedBorder();
    bool ReadText(wchar_t* buffer, int capacity) const;
    void Commit();

    const wchar_t* m_subclassProperty = nullptr;
};
