// The message dialog with choices: a title, a main instruction, a content text, a list of choices
// each with an optional note, an optional Cancel or Close button and an optional "Show this dialog
// again" check box. Shown through the common controls' task dialog (choices as command links) where
// it exists, otherwise as a dialog built in memory from radio buttons.
#pragma once

#include "graphics/LFont.h"
#include "ui/window/LDialog.h"

class LCellGrid;
class LLayoutCell;

// One choice; a table of them ends at the first id of 0 or less.
struct LTaskDialogButton {
    int id;
    const wchar_t* text;
    const wchar_t* note; // null or empty: none
};

// Item ids of the built-in dialog.
constexpr int kTaskDialogInstruction = 101;
constexpr int kTaskDialogContent = 102;
constexpr int kTaskDialogCheckBox = 104;
constexpr int kTaskDialogFirstChoice = 200; // + index
constexpr int kTaskDialogFirstNote = 300;   // + index
constexpr int kTaskDialogSeparator = 583;

class LTaskDialog : public LDialog {
public:
    // The texts and the table are not copied: they must outlive the dialog.
    LTaskDialog(HWND owner, const wchar_t* title, const wchar_t* mainInstruction, const wchar_t* content,
                const LTaskDialogButton* buttons, int defaultButton, bool closeOnly);
    ~LTaskDialog() override;

    // The chosen id, or -1 when the dialog was cancelled or closed, or could not be shown.
    int Show();

    // Runs once the dialog window exists (either kind); nothing here.
    virtual void OnDialogCreated(HWND window);

    // The built-in dialog.
    void OnInitDialog() override;
    bool OnOK() override;
    bool OnCancel() override;
    void Layout(int x, int y, int width, int height) override;

    // Preferred size in character cells (0 for the default); the width also sizes the task dialog.
    void SetSize(float width, float height)
    {
        m_width = width;
        m_height = height;
    }
    // Esc and closing count as cancelling; off also removes the Cancel button.
    void SetAllowCancel(bool allow) { m_allowCancel = allow; }
    void SetCancelButton(bool show) { m_cancelButton = show; }
    void SetShowCheckBox(bool show) { m_showCheckBox = show; }
    void SetCheckBoxChecked(bool checked) { m_checkBoxChecked = checked; }
    // Replaces "Show this dialog again"; a longer text is cut at 259 characters.
    void SetCheckBoxText(const wchar_t* text);
    void SetMainIcon(int resourceId) { m_mainIcon = resourceId; }

    bool IsCheckBoxChecked() const { return m_checkBoxChecked; }
    int ButtonCount() const { return m_buttonCount; }
    int Result() const { return m_result; }
    // Whether the last Show used the common controls' task dialog.
    bool UsedSystemTaskDialog() const { return m_systemTaskDialog; }

private:
    static HRESULT CALLBACK Callback(HWND window, UINT notification, WPARAM wparam, LPARAM lparam, LONG_PTR data);
    int ShowSystem();
    int ShowBuiltIn();
    // Registers the built-in dialog's items with the root grid, inside margins of 7 dialog units, at
    // the content width; false without memory.
    bool BuildLayout(int contentWidth);
    // A row of the grid holding one nested grid (the grid's cells are aligned at the start).
    LCellGrid* AddLineGrid(LCellGrid& layout);

    HWND m_owner;
    const wchar_t* m_title;
    const wchar_t* m_mainInstruction;
    const wchar_t* m_content;
    float m_width = 0;
    float m_height = 0;
    int m_buttonCount = 0;
    const LTaskDialogButton* m_buttons;
    int m_result = -1;
    int m_defaultButton;
    LFont m_titleFont;
    LLayoutCell* m_contentItem = nullptr; // the content line's cell, owned by the root grid
    LLayoutCell* m_checkBoxItem = nullptr;
    bool m_allowCancel = true;
    bool m_cancelButton = true;
    bool m_showCheckBox = false;
    bool m_checkBoxChecked = true;
    wchar_t m_checkBoxText[260];
    bool m_closeOnly;
    bool m_systemTaskDialog = false;
    int m_mainIcon = 0;
};
