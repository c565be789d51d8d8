#include "ui/dialogs/LTaskDialog.h"

#include "foundation/system/SystemInfo.h"
#include "ui/dialogs/TaskDialogEntry.h"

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
    const bool withNotes = !IsRunningOnWine();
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
    config.dwFlags = TDF_USE_COMMAND_LINKS;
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

    const int height = PlaceItems(contentWidth);
    SetContextHelpStyle(false);
    if (!m_cancelButton)
        RemoveSystemMenu(m_window);
    SetClientSize(2 * DialogUnitsToPixelsX(7) + contentWidth, height);
    CentreOnScreen();
    OnDialogCreated(m_window);
}

int LTaskDialog::PlaceItems(int contentWidth)
{
    const int left = DialogUnitsToPixelsX(7);
    const int gap = DialogUnitsToPixelsY(4);
    const int indent = CharWidthsToPixels(kRadioIndentCells);
    int y = DialogUnitsToPixelsY(7);
    auto placeText = [&](int id, int x, int width, const wchar_t* text) {
        const int height = ::MeasureWrappedTextHeight(Item(id), width, text);
        MoveItem(id, x, y, width, height);
        return height;
    };
    if (HasText(m_mainInstruction))
        y += placeText(kTaskDialogInstruction, left, contentWidth, m_mainInstruction) + 2 * gap;
    if (HasText(m_content))
        y += placeText(kTaskDialogContent, left, contentWidth, m_content) + gap;
    for (int i = 0; i < m_buttonCount; ++i) {
        const int radioHeight = DialogUnitsToPixelsY(10);
        MoveItem(kTaskDialogFirstChoice + i, left + indent, y, contentWidth - indent, radioHeight);
        y += radioHeight + gap;
        if (HasText(m_buttons[i].note)) {
            y += gap;
            const int noteLeft = left + indent + DialogUnitsToPixelsX(13);
            y += placeText(kTaskDialogFirstNote + i, noteLeft, left + contentWidth - noteLeft, m_buttons[i].note) +
                 2 * gap;
        }
    }
    y += CharHeightsToPixels(0.36f);
    MoveItem(kTaskDialogSeparator, left, y, contentWidth, 1);
    const int separatorBottom = y + 1;
    y = separatorBottom + gap;

    const int width = 2 * left + contentWidth;
    const int height = y + DialogUnitsToPixelsY(14) + DialogUnitsToPixelsY(7);
    PlaceStandardButtons(0, 0, width, height);
    HideItem(kTaskDialogCheckBox, !m_showCheckBox);
    if (m_showCheckBox) {
        const int right = GetItemPos(IDOK).x - gap;
        MoveItem(kTaskDialogCheckBox, left, separatorBottom + CharHeightsToPixels(0.18f), right - left,
                 CharHeightsToPixels(1.0f));
    }
    return height;
}

void LTaskDialog::Layout(int, int, int width, int)
{
    if (m_window)
        PlaceItems(width - 2 * DialogUnitsToPixelsX(7));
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
