#include "panels/text/TextStyleButtons.h"

#include "panels/common/PanelValueChecks.h"

#include <commctrl.h>

#include <cwchar>
#include <new>
#include <initializer_list>

namespace {

HFONT MakeVariant(const LOGFONTW& base, bool bold, bool italic, bool underline, const wchar_t* face)
{
    LOGFONTW font = base;
    if (bold)
        font.lfWeight = FW_BOLD;
    font.lfItalic = italic ? TRUE : FALSE;
    font.lfUnderline = underline ? TRUE : FALSE;
    if (face) {
        std::wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
        font.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    return CreateFontIndirectW(&font);
}

} // namespace

TextStyleFonts::~TextStyleFonts()
{
    for (HFONT font : {bold, italic, underline})
        if (font)
            DeleteObject(font);
}

void TextStyleFonts::Create(HWND window)
{
    if (bold || !window)
        return;
    HFONT shown = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW base = {};
    if (!shown || GetObjectW(shown, sizeof(base), &base) != sizeof(base))
        GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(base), &base);
    bold = MakeVariant(base, true, false, false, nullptr);
    italic = MakeVariant(base, false, true, false, L"Times New Roman");
    underline = MakeVariant(base, false, false, true, nullptr);
}

void CreateTextStyleButtons(LWindow& window, TextStyleFonts& fonts, HWND& tooltips)
{
    fonts.Create(window.Handle());
    const struct {
        int id;
        const wchar_t* text;
        HFONT font;
        const wchar_t* tip;
    } buttons[] = {{kTextBoldButton, L"B", fonts.bold, L"Bold"},
                   {kTextItalicButton, L"I", fonts.italic, L"Italic"},
                   {kTextUnderlineButton, L"U", fonts.underline, L"Underline"}};
    for (const auto& button : buttons) {
        window.CreateButton(button.text, BS_CHECKBOX | BS_PUSHLIKE | WS_TABSTOP, false, button.id);
        if (button.font)
            window.SetItemFont(button.id, button.font);
        window.CreateItemTooltip(tooltips, button.id, button.tip);
    }
}

void CreateTextSizeField(LWindow& window)
{
    window.CreateLabel(L"Font Size:", kTextSizeLabel);
    window.CreateSpinEdit(ES_NUMBER | WS_BORDER, kTextSizeSpin);
    window.SetupSpinControl(kTextSizeSpin, kTextSizeMinimum, kTextSizeMaximum);
    window.MapItemNotification(kTextSizeEdit, kTextSizeTyped, EN_CHANGE);
    window.MapItemNotification(kTextSizeEdit, kTextSizeEntered, EN_SETFOCUS);
    window.MapItemNotification(kTextSizeEdit, kTextSizeLeft, EN_KILLFOCUS);
}

void ShowTextStyleFlags(LWindow& window, bool bold, bool italic, bool underline)
{
    window.SetChecked(kTextBoldButton, bold);
    window.SetChecked(kTextItalicButton, italic);
    window.SetChecked(kTextUnderlineButton, underline);
}

void SetGuardedSpin(LWindow& window, int spinId, int value, uint8_t& guard)
{
    const uint8_t before = guard;
    guard = 1;
    window.SetSpinPos(spinId, value);
    guard = before;
}

bool CheckTextSizeField(LWindow& window)
{
    if (ClampSpinValue(window, kTextSizeSpin, kTextSizeMinimum, kTextSizeMaximum))
        return true;
    window.ShowItemBalloon(kTextSizeEdit, TTI_WARNING, nullptr, kTextSizeRangeMessage);
    return false;
}

void SendTextNotice(HWND notify, int code, WPARAM wparam, LPARAM lparam)
{
    if (notify)
        SendMessageW(notify, WM_APP_NOTIFY_BASE + code, wparam, lparam);
}

void CreateTextFontList(LWindow& window, std::unique_ptr<FontEnumLists>& lists)
{
    window.CreateFontComboBox();
    if (!lists)
        lists.reset(new (std::nothrow) FontEnumLists());
    if (lists)
        AttachFontCombo(&window, *lists, kTextFontCombo);
    window.MapItemNotification(kTextFontCombo, kTextFontChosen, CBN_SELCHANGE);
}

void SelectTextFace(LWindow& window, const wchar_t* face)
{
    const LRESULT found = SendDlgItemMessageW(window.Handle(), kTextFontCombo, CB_FINDSTRINGEXACT,
                                              static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(face ? face : L""));
    window.SetComboSel(kTextFontCombo, found == CB_ERR ? 0 : static_cast<int>(found));
}

bool ReadChosenFace(const LWindow& window, wchar_t* face)
{
    const int chosen = window.GetComboSel(kTextFontCombo);
    wchar_t read[260] = {};
    if (chosen < 0 || window.GetComboItemText(kTextFontCombo, chosen, read) <= 0)
        return false;
    CopyTextFace(face, read);
    return true;
}

void CopyTextFace(wchar_t* target, const wchar_t* face)
{
    std::wcsncpy(target, face ? face : L"", 259);
    target[259] = 0;
}

SharedTextCommand HandleSharedTextCommand(LWindow& window, int item, TextStyleValues& values, bool updating,
                                          HWND notify)
{
    bool* flag = nullptr;
    switch (item) {
    case kTextBoldButton:
        flag = &values.bold;
        break;
    case kTextItalicButton:
        flag = &values.italic;
        break;
    case kTextUnderlineButton:
        flag = &values.underline;
        break;
    case kTextSizeTyped:
        if (updating || !window.Handle() ||
            !IsDialogIntInRange(window, kTextSizeSpin, kTextSizeMinimum, kTextSizeMaximum))
            return SharedTextCommand::Handled;
        values.size = window.GetSpinEditValue(kTextSizeSpin);
        return SharedTextCommand::Changed;
    case kTextFontChosen:
        if (updating || !window.Handle() || !ReadChosenFace(window, values.face))
            return SharedTextCommand::Handled;
        return SharedTextCommand::Changed;
    case kTextSizeLeft:
        if (window.Handle())
            CheckTextSizeField(window);
        SendTextNotice(notify, kTextNotifyEditLeft, 0, 0);
        return SharedTextCommand::Handled;
    case kTextSizeEntered:
        SendTextNotice(notify, kTextNotifyEditFocus, 0, 0);
        return SharedTextCommand::Handled;
    default:
        return SharedTextCommand::NotShared;
    }
    *flag = !*flag;
    window.SetChecked(item, *flag);
    return SharedTextCommand::Changed;
}
