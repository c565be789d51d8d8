// Filling and drawing the font combo box.
#include "ui/fonts/FontCombo.h"

#include "graphics/LFont.h"
#include "ui/skin/SkinnedControls.h"
#include "ui/window/LWindow.h"

#include <cwchar>

namespace {

INT_PTR FontComboDrawItem(LWindow* window, const LMessageParams* params, LHandlerData* data)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(params->lparam);
    if (!item || static_cast<uintptr_t>(item->CtlID) != data->key)
        return 0;
    DrawFontComboItem(window, *item);
    return 1;
}

int CALLBACK EnumFamily(const LOGFONTW* logFont, const TEXTMETRICW*, DWORD fontType, LPARAM context)
{
    auto* lists = reinterpret_cast<FontEnumLists*>(context);
    const auto* full = reinterpret_cast<const ENUMLOGFONTEXW*>(logFont);
    const wchar_t* name = logFont->lfFaceName;
    if (!AcceptEnumeratedFamily(name, reinterpret_cast<const wchar_t*>(full->elfStyle), fontType, lists->regularOnly))
        return 1;
    if (lists->families.Contains(name))
        return 1;
    lists->families.AddFront(name);
    if (_wcsicmp(reinterpret_cast<const wchar_t*>(full->elfScript), L"Symbol") == 0)
        lists->symbolFonts.AddFront(name);
    return 1;
}

// A font of the face whose character height (negative lfHeight) is the given pixels.
HFONT MakeFont(const wchar_t* face, int height)
{
    LOGFONTW font = {};
    font.lfHeight = -height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    wcsncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&font);
}

void DrawName(HDC dc, HFONT font, const wchar_t* name, int x, const RECT& area, int* widthOut)
{
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size = {};
    const int length = static_cast<int>(wcslen(name));
    GetTextExtentPoint32W(dc, name, length, &size);
    const int y = area.top + (area.bottom - area.top - size.cy) / 2;
    ExtTextOutW(dc, x, y, ETO_CLIPPED | ETO_OPAQUE, &area, name, static_cast<UINT>(length), nullptr);
    if (widthOut)
        *widthOut = size.cx;
    SelectObject(dc, old);
}

} // namespace

bool AcceptEnumeratedFamily(const wchar_t* name, const wchar_t* style, DWORD fontType, bool regularOnly)
{
    if (!name || !name[0] || name[0] == L'@' || name[0] == L'.')
        return false;
    if (!(fontType & TRUETYPE_FONTTYPE))
        return false;
    if (regularOnly && _wcsicmp(style ? style : L"", L"Regular") != 0)
        return false;
    return true;
}

void AttachFontCombo(LWindow* dialog, FontEnumLists& lists, int comboId)
{
    if (!dialog)
        return;
    dialog->Messages().AddKeyed(WM_DRAWITEM, FontComboDrawItem, static_cast<uintptr_t>(comboId), 0);
    if (dialog->IsSkinned())
        SkinComboBox(dialog, dialog->Item(comboId));
    FillFontCombo(lists, comboId, dialog);
}

void FillFontCombo(FontEnumLists& lists, int comboId, LWindow* dialog)
{
    HWND combo = dialog ? dialog->Item(comboId) : nullptr;
    if (combo)
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    lists.families.Clear();
    lists.symbolFonts.Clear();
    HDC screen = GetDC(nullptr);
    LOGFONTW query = {};
    query.lfCharSet = DEFAULT_CHARSET;
    query.lfPitchAndFamily = DEFAULT_PITCH;
    EnumFontFamiliesExW(screen, &query, EnumFamily, reinterpret_cast<LPARAM>(&lists), 0);
    ReleaseDC(nullptr, screen);
    lists.families.Sort();
    lists.symbolFonts.Sort();
    if (!combo)
        return;
    // Both lists are sorted the same way: walk them in step.
    const FontNameNode* symbol = lists.symbolFonts.First();
    for (const FontNameNode* node = lists.families.First(); node; node = node->next) {
        bool isSymbol = false;
        while (symbol && wcscmp(symbol->name, node->name) < 0)
            symbol = symbol->next;
        if (symbol && wcscmp(symbol->name, node->name) == 0)
            isSymbol = true;
        dialog->AddComboStringWithData(comboId, node->name, isSymbol ? 1 : 0);
    }
}

void DrawFontComboItem(LWindow* dialog, const DRAWITEMSTRUCT& item)
{
    if (static_cast<int>(item.itemID) < 0)
        return;
    HDC dc = item.hDC;
    wchar_t name[260] = {};
    const LRESULT length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
    if (length < 0 || length >= 260)
        return;
    SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(name));
    const bool skinned = dialog && dialog->IsSkinned();
    COLORREF text, background;
    if (skinned) {
        text = 0xFFFFFF;
        background = 0x303030;
    } else if (item.itemState & ODS_DISABLED) {
        text = GetSysColor(COLOR_GRAYTEXT);
        background = GetSysColor(COLOR_WINDOW);
    } else if (item.itemState & ODS_SELECTED) {
        text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        background = GetSysColor(COLOR_HIGHLIGHT);
    } else {
        text = GetSysColor(COLOR_WINDOWTEXT);
        background = GetSysColor(COLOR_WINDOW);
    }
    const COLORREF oldText = SetTextColor(dc, text);
    const COLORREF oldBack = SetBkColor(dc, background);
    const RECT area = item.rcItem;
    const int height = area.bottom - area.top;
    const int x = area.left + LOWORD(GetDialogBaseUnits()) / 4 + 2;
    if (item.itemState & ODS_COMBOBOXEDIT) {
        HFONT font = dialog ? reinterpret_cast<HFONT>(SendMessageW(dialog->Handle(), WM_GETFONT, 0, 0)) : nullptr;
        if (!font)
            font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        DrawName(dc, font, name, x, area, nullptr);
    } else if (item.itemData == 1) {
        HFONT label = MakeFont(L"Arial", dialog ? dialog->CharHeightsToPixels(1.125f) : height);
        int width = 0;
        DrawName(dc, label, name, x, area, &width);
        HFONT sample = MakeFont(name, height);
        RECT rest = area;
        rest.left = x + width + 10;
        if (rest.left < rest.right)
            DrawName(dc, sample, name, rest.left, rest, nullptr);
        DeleteObject(sample);
        DeleteObject(label);
    } else {
        HFONT own = MakeFont(name, height * 8 / 10);
        DrawName(dc, own, name, x, area, nullptr);
        DeleteObject(own);
    }
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}
