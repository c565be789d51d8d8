// The drop-down menus of the command bar.
#include "shell/ribbon/DropDownMenus.h"

#include "graphics/LResourceBitmap.h"
#include "shell/ribbon/RibbonBuilder.h"

#include <cwchar>
#include <cwctype>
#include <map>

namespace {

void Add(HMENU menu, int command, const wchar_t* text, bool enabled = true, bool checked = false)
{
    UINT flags = MF_STRING;
    if (!enabled)
        flags |= MF_GRAYED;
    if (checked)
        flags |= MF_CHECKED;
    AppendMenuW(menu, flags, static_cast<UINT_PTR>(command), text);
}

void AddPopup(HMENU menu, HMENU popup, const wchar_t* text)
{
    if (popup && !AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text))
        DestroyMenu(popup);
}

bool Available(const DropDownState& state, int command)
{
    return !state.available || state.available(state.context, command);
}

// The menu pictures are loaded once and kept for the process: menus are made and destroyed at every
// opening, and a destroyed menu does not free its items' bitmaps.
HBITMAP MenuPicture(int resource)
{
    static std::map<int, HBITMAP> pictures;
    auto found = pictures.find(resource);
    if (found != pictures.end())
        return found->second;
    LAlphaBitmap bitmap;
    HBITMAP handle = nullptr;
    if (bitmap.LoadById(resource) && bitmap.bitmap) {
        handle = bitmap.bitmap;
        bitmap.bitmap = nullptr;
    }
    pictures[resource] = handle;
    return handle;
}

void SetPicture(HMENU menu, int command, int resource)
{
    HBITMAP picture = MenuPicture(resource);
    if (!picture)
        return;
    MENUITEMINFOW item = {};
    item.cbSize = sizeof(item);
    item.fMask = MIIM_BITMAP;
    item.hbmpItem = picture;
    SetMenuItemInfoW(menu, static_cast<UINT>(command), FALSE, &item);
}

HMENU CurvedTextShapes()
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    Add(menu, 2197, L"Arc");
    Add(menu, 2198, L"Circle");
    Add(menu, 2200, L"Square");
    Add(menu, 2199, L"Triangle");
    Add(menu, 2251, L"Draw Path");
    Add(menu, 2106, L"Selected Path");
    return menu;
}

HMENU AlignMenu(bool horizontal)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    if (horizontal) {
        Add(menu, 2081, L"Align by top edge");
        Add(menu, 2082, L"Align by center");
        Add(menu, 2083, L"Align by bottom edge");
    } else {
        Add(menu, 2085, L"Align by left edge");
        Add(menu, 2086, L"Align by center");
        Add(menu, 2087, L"Align by right edge");
    }
    return menu;
}

void FillStrokeMenu(HMENU menu, const DropDownState& state)
{
    const int current = state.lastStrokeCommand;
    Add(menu, 2214, L"Pencil", true, current == 2214);
    if (HMENU pen = CreatePopupMenu()) {
        Add(pen, 2228, L"Plain");
        Add(pen, 2229, L"Calligraphy 1");
        Add(pen, 2230, L"Calligraphy 2");
        if (state.menuBitmaps) {
            SetPicture(pen, 2228, 2139);
            SetPicture(pen, 2229, 2140);
            SetPicture(pen, 2230, 2141);
        }
        AddPopup(menu, pen, L"Pen");
        if (current == 2215)
            CheckMenuItem(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), MF_BYPOSITION | MF_CHECKED);
    }
    Add(menu, 2216, L"Marker", true, current == 2216);
    Add(menu, 2217, L"Brush", true, current == 2217);
    Add(menu, 2218, L"Crayon", true, current == 2218);
    Add(menu, 2219, L"Spray", true, current == 2219);
    Add(menu, 2221, L"Custom Brush", true, current == 2221);
    Add(menu, 2220, L"Pixel Brush", true, current == 2220);
}

void FillWatermarkMenu(HMENU menu, const DropDownState& state)
{
    const std::vector<std::wstring> pictures = FilterWatermarkPictures(state.recentImages, kWatermarkPictureCount);
    if (pictures.empty()) {
        Add(menu, kFirstWatermarkPictureCommand, L"No Recent Files", false);
        return;
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        Add(menu, kFirstWatermarkPictureCommand + static_cast<int>(i), pictures[i].c_str());
}

bool FillEffectsMenu(HMENU menu, const DropDownState& state)
{
    static const int commands[4] = {2186, 2187, 2188, 2189};
    static const wchar_t* const texts[4] = {L"Drop Shadow", L"Bevel/Emboss", L"Inner Glow", L"Outer Glow"};
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        Add(menu, commands[i], texts[i], state.effectSupported[i], state.effectPresent[i]);
        any = any || state.effectSupported[i];
    }
    return any;
}

} // namespace

std::vector<std::wstring> FilterWatermarkPictures(const std::vector<std::wstring>& paths, size_t count)
{
    static const wchar_t* const extensions[] = {L".jpg", L".jpeg", L".png", L".bmp", L".ico"};
    std::vector<std::wstring> pictures;
    for (const std::wstring& path : paths) {
        if (pictures.size() >= count)
            break;
        const size_t dot = path.rfind(L'.');
        const size_t slash = path.find_last_of(L"\\/");
        if (dot == std::wstring::npos || (slash != std::wstring::npos && slash > dot))
            continue;
        for (const wchar_t* extension : extensions) {
            if (_wcsicmp(path.c_str() + dot, extension) == 0) {
                pictures.push_back(path);
                break;
            }
        }
    }
    return pictures;
}

HMENU BuildDropDownMenu(int command, const DropDownState& state, DropDownPlace& place)
{
    place = {};
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    bool filled = true;
    switch (command) {
    case 2117:
        place = {2002, kHomeTab};
        Add(menu, 2002, L"Save");
        Add(menu, 2003, L"Save As");
        break;
    case 2261:
        place = {2006, kHomeTab};
        Add(menu, 2006, L"From file...");
        Add(menu, 2020, L"Clipart library...");
        break;
    case 2213:
        place = {2212, kHomeTab};
        FillStrokeMenu(menu, state);
        break;
    case 2290:
    case 2264:
        place = {2252, kHomeTab};
        Add(menu, 2056, L"Text");
        Add(menu, 2106, L"Selected Path");
        if (state.curvedTextMenu)
            AddPopup(menu, CurvedTextShapes(), L"Curved Text");
        break;
    case 2251:
        place = {2208, kHomeTab};
        DestroyMenu(menu);
        menu = CurvedTextShapes();
        break;
    case 2089:
        place = {2089, kEditTab};
        Add(menu, 2090, L"Convert to Pen");
        Add(menu, 2091, L"Convert to Pencil");
        Add(menu, 2092, L"Convert to Marker");
        Add(menu, 2093, L"Convert to Crayon");
        Add(menu, 2094, L"Convert to Brush");
        Add(menu, 2095, L"Convert to Spray");
        Add(menu, 2266, L"Convert to Custom Brush");
        break;
    case 2149:
        place = {2148, kEditTab};
        FillWatermarkMenu(menu, state);
        break;
    case 2163:
        place = {2163, kDrawingTab};
        // Each axis is offered while the other one, or none, is set; the current one is checked.
        Add(menu, 2164, L"Horizontal", state.mirrorAxis != 1, state.mirrorAxis == 1);
        Add(menu, 2165, L"Vertical", state.mirrorAxis != 2, state.mirrorAxis == 2);
        break;
    case 2227:
        // The Drawing tab's pen: the nibs, each with its picture, choose the pen with that nib.
        place = {2227, kDrawingTab};
        Add(menu, 2228, L"Plain");
        Add(menu, 2229, L"Calligraphy 1");
        Add(menu, 2230, L"Calligraphy 2");
        SetPicture(menu, 2228, 2297);
        SetPicture(menu, 2229, 2299);
        SetPicture(menu, 2230, 2298);
        break;
    case 2267:
        place = {2267, kDrawingTab};
        Add(menu, 2268, L"Pixel Brush", true, !state.pixelEraser);
        Add(menu, 2269, L"Pixel Eraser", true, state.pixelEraser);
        break;
    case 2271:
        place = {2271, kSelectTab};
        Add(menu, 2078, L"Expand Selection");
        Add(menu, 2077, state.shrinkWording ? L"Shrink Selection" : L"Contract Selection");
        break;
    case 2272:
        place = {2272, kEditTab};
        Add(menu, 2039, L"Resize Image");
        Add(menu, 2040, L"Resize Canvas");
        break;
    case 2134:
        place = {2005, kHomeTab};
        Add(menu, 2005, L"New Project");
        if (state.clipboardProject)
            Add(menu, 2108, L"New Project from Clipboard", state.clipboardBitmap);
        Add(menu, 2104, L"Custom Project");
        Add(menu, 2162, L"Icon Project");
        Add(menu, 2167, L"Banner Ad");
        break;
    case 2277:
        place = {2276, kHomeTab};
        Add(menu, 2058, L"Rectangular", Available(state, 2058));
        Add(menu, 2059, L"Elliptical", Available(state, 2059));
        Add(menu, 2060, L"Lasso", Available(state, 2060));
        if (state.selectionBrush)
            Add(menu, 2286, L"Selection Brush", Available(state, 2286));
        Add(menu, 2061, L"Magic Wand", Available(state, 2061));
        break;
    case 2278:
        place = {2278, kEditTab};
        filled = FillEffectsMenu(menu, state);
        break;
    case 2042:
        place = {2042, kEditTab};
        Add(menu, 2183, L"Flip Horizontal", state.canFlip);
        Add(menu, 2184, L"Flip Vertical", state.canFlip);
        if (state.menuBitmaps) {
            SetPicture(menu, 2183, 2137);
            SetPicture(menu, 2184, 2138);
        }
        break;
    case 2288:
        place = {2288, kDrawingTab};
        Add(menu, 2289, L"Rectangle");
        Add(menu, 2287, L"Rounded Rectangle");
        break;
    case 2270:
        place = {2270, kEditTab};
        AddPopup(menu, AlignMenu(true), L"Align Horizontally");
        AddPopup(menu, AlignMenu(false), L"Align Vertically");
        break;
    default:
        filled = false;
        break;
    }
    if (!filled) {
        if (menu)
            DestroyMenu(menu);
        place = {};
        return nullptr;
    }
    return menu;
}

HMENU BuildBlendModeMenu(bool supportsBlending, int currentMode)
{
    static const wchar_t* const modes[] = {L"None",    L"Multiply",   L"Color Burn",   L"Screen", L"Add",
                                           L"Overlay", L"Soft Light", L"Linear Light", L"Color",  L"Dodge"};
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    for (int i = 0; i < 10; ++i)
        Add(menu, kFirstBlendModeCommand + i, modes[i], supportsBlending && i != currentMode);
    return menu;
}
