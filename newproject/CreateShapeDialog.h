// "Create %s": the exact width and height of a new shape, proposed from the size the user drew and
// shown and typed in the user's default measuring unit (dialog resource 78).
#pragma once

#include "ui/window/LDialog.h"

class CreateShapeDialog : public LDialog {
public:
    // The proposal in pixels, the shape's name ("rectangle", "circle"...) and the project's resolution.
    CreateShapeDialog(float width, float height, const wchar_t* name, unsigned resolution);

    // Runs the dialog modally; true when it closed with OK, width and height then hold the result.
    bool Run(HWND owner);

    float width;
    float height;
    bool keepProportions = false; // set for circles: the other side follows while typing

    int Unit() const { return m_unit; }
    const wchar_t* Title() const { return m_title; }

    void OnInitDialog() override;
    void OnAfterShow() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    bool OnOK() override;

private:
    float& ValueOf(int edit) { return edit == kWidthEdit ? width : height; }
    // Shows the edit's value, with the unit when it fits into the edit.
    void FormatSizeText(int edit, bool withUnit);
    // The edit's text as pixels when it is a number (kept otherwise).
    void ReadSizeValue(int edit);
    // The message balloon on an invalid text; true and the pixels for a valid one.
    bool ValidateSizeText(int edit, float& pixels);

    static constexpr int kWidthEdit = 102;
    static constexpr int kHeightEdit = 105;

    float m_proportion;
    unsigned m_resolution;
    int m_unit = 0;
    wchar_t m_name[260] = {};
    wchar_t m_title[300] = {};
    bool m_updating = false;
};
