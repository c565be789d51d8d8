#include "ui/dialogs/LTaskDialog.h"

#include "foundation/system/SystemInfo.h"
#include "ui/dialogs/TaskDialogEntry.h"
#include "ui/layout/LayoutBuilders.h"

#include <commctrl.h>

#include <cwchar>
#include <new>

namespace {

constexpr int kButtonTextChars = 520; // 519 characters and the terminator
constexpr float kRadioIndentCells = 1.29f;

bool HasText(const wchar_t* text)
{
    return text && text[0];
}

// A cell across the whole line, of the height given.
LCellRecord LineRecord(int height)
{
    LCellRecord record;
    record.minHeight = height;
    record.horizontalStretch = 100;
    return record;
}

} // namespace

LTaskDialog::LTaskDialog(HWND owner, const wchar_t* title, const wchar_t* mainInstruction, const wchar_t* content,
                         const LTaskDialogButton* buttons, int defaultButton, bool closeOnly)
        : m_owner(owner), m_title(title), m_mainInstruction(mainInstruction), m_content(content), m_buttons(buttons),
          m_defaultButton(defaultButton), m_closeOnly(closeOnly)
{
    if (buttons)
        while (buttons[m_buttonCount].id > 0)
            ++m_buttonCount;
    SetCheckBoxText(L"Show this dialog again");
}

LTaskDialog::~LTaskDialog()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
    m_window = nullptr;
}

void LTaskDialog::SetCheckBoxText(const wchar_t* text)
{
    wcsncpy(m_checkBoxText, text ? text : L"", 259);
    m_checkBoxText[259] = 0;
}

void LTaskDialog::OnDialogCreated(HWND)
{}

int LTaskDialog::Show()
{
    if (!m_allowCancel)
        m_cancelButton = false;
    m_result = -1;
    m_systemTaskDialog = GetTaskDialogIndirect() != nullptr;
    return m_systemTaskDialog ? ShowSystem() : ShowBuiltIn();
}

int LTaskDialog::ShowSystem()
{
    TaskDialogIndirectFunction taskDialog = GetTaskDialogIndirect();
    TASKDIALOG_BUTTON* buttons = nullptr;
    wchar_t* texts = nullptr;
    if (m_buttonCount > 0) {
        buttons = new (std::nothrow) TASKDIALOG_BUTTON[m_buttonCount];
        texts = new (std::nothrow) wchar_t[static_cast<size_t>(m_buttonCount) * kButtonTextChars];
        if (!buttons || !texts) {
            delete[] buttons;
            delete[] texts;
            return -1;
        }
    }
    // The note goes on a second line of the command link; Wine's command links show the first line
    // only, so there the note is left out.
    const bool withNotes = !IsRunningOnWine() && TaskDialogDrawsCommandLinks();
    for (int i = 0; i < m_buttonCount; ++i) {
        wchar_t* text = texts + static_cast<size_t>(i) * kButtonTextChars;
        const LTaskDialogButton& entry = m_buttons[i];
        if (withNotes && HasText(entry.note))
            swprintf(text, kButtonTextChars, L"%ls\n%ls", entry.text ? entry.text : L"", entry.note);
        else
            swprintf(text, kButtonTextChars, L"%ls", entry.text ? entry.text : L"");
        buttons[i].nButtonID = entry.id;
        buttons[i].pszButtonText = text;
    }

    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof(config);
    config.hwndParent = m_owner;
    config.hInstance = GetModuleHandleW(nullptr);
    config.dwFlags = TaskDialogDrawsCommandLinks() ? TDF_USE_COMMAND_LINKS : 0;
    if (m_allowCancel)
        config.dwFlags |= TDF_ALLOW_DIALOG_CANCELLATION;
    if (m_checkBoxChecked)
        config.dwFlags |= TDF_VERIFICATION_FLAG_CHECKED;
    config.dwCommonButtons = m_closeOnly ? TDCBF_CLOSE_BUTTON : m_cancelButton ? TDCBF_CANCEL_BUTTON : 0;
    config.pszWindowTitle = m_title;
    if (m_mainIcon > 0)
        config.pszMainIcon = MAKEINTRESOURCEW(m_mainIcon);
    config.pszMainInstruction = m_mainInstruction;
    config.pszContent = HasText(m_content) ? m_content : nullptr;
    config.cButtons = static_cast<UINT>(m_buttonCount);
    config.pButtons = buttons;
    config.nDefaultButton = m_defaultButton;
    if (m_showCheckBox)
        config.pszVerificationText = m_checkBoxText;
    config.pfCallback = Callback;
    config.lpCallbackData = reinterpret_cast<LONG_PTR>(this);
    config.cxWidth = static_cast<UINT>(m_width * 4.0f);

    int chosen = -1;
    BOOL verification = FALSE;
    const HRESULT result = taskDialog(&config, &chosen, nullptr, &verification);
    delete[] buttons;
    delete[] texts;
    if (result != S_OK || chosen == IDCANCEL || chosen < 0)
        return -1;
    m_result = chosen;
    return chosen;
}

HRESULT CALLBACK LTaskDialog::Callback(HWND window, UINT notification, WPARAM, LPARAM, LONG_PTR data)
{
    auto* dialog = reinterpret_cast<LTaskDialog*>(data);
    switch (notification) {
    case TDN_CREATED:
        dialog->OnDialogCreated(window);
        return S_OK;
    case TDN_VERIFICATION_CLICKED:
        dialog->m_checkBoxChecked = !dialog->m_checkBoxChecked;
        return S_OK;
    case TDN_HELP:
        dialog->ShowHelp();
        return S_FALSE;
    default:
        return S_OK;
    }
}

int LTaskDialog::ShowBuiltIn()
{
    const bool ended = m_width != 0 && m_height != 0 ? DoModalSized(m_owner, m_width, m_height) : DoModal(m_owner);
    return ended ? m_result : -1;
}

void LTaskDialog::OnInitDialog()
{
    RemoveThemeColours();
    SetText(m_title);

    int contentWidth = DialogUnitsToPixelsX(278) - 2 * DialogUnitsToPixelsX(7);
    const int indent = CharWidthsToPixels(kRadioIndentCells);
    for (int i = 0; i < m_buttonCount; ++i) {
        const wchar_t* text = m_buttons[i].text ? m_buttons[i].text : L"";
        if (i == 0)
            CreateRadioGroupStart(text, kTaskDialogFirstChoice);
        else
            CreateRadioButton(text, kTaskDialogFirstChoice + i);
        const int needed = GetItemTextWidth(kTaskDialogFirstChoice + i) + DialogUnitsToPixelsX(13) + indent;
        if (needed > contentWidth)
            contentWidth = needed;
        if (HasText(m_buttons[i].note))
            CreateLabel(m_buttons[i].note, kTaskDialogFirstNote + i);
    }
    if (HasText(m_mainInstruction)) {
        CreateLabel(m_mainInstruction, kTaskDialogInstruction);
        m_titleFont.CreateFromWindow(m_window, 1, true, false);
        SetItemFont(kTaskDialogInstruction, m_titleFont.Handle());
    }
    if (HasText(m_content))
        CreateLabel(m_content, kTaskDialogContent);

    int checked = 0;
    for (int i = 0; i < m_buttonCount; ++i)
        if (m_buttons[i].id == m_defaultButton) {
            checked = i;
            break;
        }
    if (m_buttonCount > 0)
        SetChecked(kTaskDialogFirstChoice + checked, true);

    CreateSeparator(kTaskDialogSeparator);
    CreatePushButton(L"OK", IDOK);
    if (m_cancelButton)
        CreatePushButton(L"Cancel", IDCANCEL);
    CreateCheckBox(m_checkBoxText, kTaskDialogCheckBox);
    SetChecked(kTaskDialogCheckBox, m_checkBoxChecked);

    const int width = 2 * DialogUnitsToPixelsX(7) + contentWidth;
    int height = 0;
    if (BuildLayout(contentWidth)) {
        m_grid.MeasureFull();
        height = m_grid.Record().minHeight;
    }
    SetContextHelpStyle(false);
    if (!m_cancelButton)
        RemoveSystemMenu(m_window);
    SetClientSize(width, height);
    Layout(0, 0, width, height);
    CentreOnScreen();
    OnDialogCreated(m_window);
}

LCellGrid* LTaskDialog::AddLineGrid(LCellGrid& layout)
{
    layout.BeginRow();
    LCellGrid* line = AddGrid(layout);
    layout.EndRow();
    if (line)
        line->Record().horizontalAlign = line->Record().verticalAlign = 0;
    return line;
}

bool LTaskDialog::BuildLayout(int contentWidth)
{
    m_contentItem = nullptr;
    m_checkBoxItem = nullptr;
    const int marginX = DialogUnitsToPixelsX(7);
    const int marginY = DialogUnitsToPixelsY(7);
    const int gap = DialogUnitsToPixelsY(4);
    const int indent = CharWidthsToPixels(kRadioIndentCells);
    LCellGrid* lines = BuildDialogFrame(m_grid, this, marginX, marginY, marginX, marginY);
    if (!lines)
        return false;
    bool complete = true;
    // A full-width line of its own; a text line starts at its height wrapped at the width.
    auto addLine = [&](int id, int height) {
        lines->BeginRow();
        LControlLayoutItem* item = AddControl(*lines, id, LineRecord(height));
        lines->EndRow();
        complete = complete && item;
        return item;
    };
    auto addGap = [&](int height) { complete = AddRowSpacer(*lines, height) && complete; };
    // An indented item: a spacer of the indent, then the item across the rest of the line.
    auto addIndented = [&](int id, int left, int height) {
        LCellGrid* line = AddLineGrid(*lines);
        complete = complete && line && AddSpacer(*line, left) && AddControl(*line, id, LineRecord(height));
    };

    if (HasText(m_mainInstruction)) {
        addLine(kTaskDialogInstruction,
                ::MeasureWrappedTextHeight(Item(kTaskDialogInstruction), contentWidth, m_mainInstruction));
        addGap(2 * gap);
    }
    if (HasText(m_content)) {
        m_contentItem = addLine(kTaskDialogContent,
                                ::MeasureWrappedTextHeight(Item(kTaskDialogContent), contentWidth, m_content));
        addGap(gap);
    }
    for (int i = 0; i < m_buttonCount; ++i) {
        addIndented(kTaskDialogFirstChoice + i, indent, DialogUnitsToPixelsY(10));
        addGap(gap);
        if (HasText(m_buttons[i].note)) {
            addGap(gap);
            const int noteIndent = indent + DialogUnitsToPixelsX(13);
            addIndented(kTaskDialogFirstNote + i, noteIndent,
                        ::MeasureWrappedTextHeight(Item(kTaskDialogFirstNote + i), contentWidth - noteIndent,
                                                   m_buttons[i].note));
            addGap(2 * gap);
        }
    }
    addGap(CharHeightsToPixels(0.36f));
    addLine(kTaskDialogSeparator, DialogUnitsToPixelsY(1));

    // The last line: the check box 0.18 character heights below the separator across the room left
    // of the buttons, the buttons one gap below the separator at the right.
    LCellGrid* bottom = AddLineGrid(*lines);
    if (!bottom)
        return false;
    const int buttonHeight = DialogUnitsToPixelsY(14);
    complete = complete && bottom->AddCell(new LCellSpacer(0, gap + buttonHeight, 0, 0));
    LBoxLayout* checkColumn = AddBoxLayout(*bottom, this);
    if (checkColumn) {
        checkColumn->Record().verticalAlign = 0;
        complete = checkColumn->AddCell(new LCellSpacer(0, CharHeightsToPixels(0.18f), 100, 0)) && complete;
        m_checkBoxItem = AddControl(*checkColumn, kTaskDialogCheckBox, LineRecord(CharHeightsToPixels(1.0f)));
    }
    auto addButton = [&](int id, int buttonWidth) {
        LCellRecord record;
        record.minWidth = buttonWidth;
        record.minHeight = buttonHeight;
        record.verticalAlign = 2;
        complete = complete && AddSpacer(*bottom, DialogUnitsToPixelsX(4)) && AddControl(*bottom, id, record);
    };
    addButton(IDOK, GetOkButtonWidth());
    if (m_cancelButton)
        addButton(IDCANCEL, GetCancelButtonWidth());
    return complete && checkColumn && m_checkBoxItem && (m_contentItem || !HasText(m_content));
}

// The check box is shown or hidden and the content line wrapped again at the width before the grid
// places the items.
void LTaskDialog::Layout(int x, int y, int width, int height)
{
    if (!m_window || !m_grid.HasContent())
        return;
    HideItem(kTaskDialogCheckBox, !m_showCheckBox);
    if (m_checkBoxItem)
        m_checkBoxItem->SetVisible(m_showCheckBox);
    if (m_contentItem) {
        const int contentWidth = width - 2 * DialogUnitsToPixelsX(7);
        m_contentItem->Record().minHeight =
                ::MeasureWrappedTextHeight(Item(kTaskDialogContent), contentWidth > 0 ? contentWidth : 0, m_content);
    }
    m_grid.Layout(x, y, width, height);
}

bool LTaskDialog::OnOK()
{
    for (int i = 0; i < m_buttonCount; ++i)
        if (IsButtonChecked(kTaskDialogFirstChoice + i)) {
            m_result = m_buttons[i].id;
            break;
        }
    m_checkBoxChecked = IsChecked(kTaskDialogCheckBox);
    return true;
}

bool LTaskDialog::OnCancel()
{
    if (!m_allowCancel)
        return false;
    m_checkBoxChecked = IsChecked(kTaskDialogCheckBox);
    return true;
}
