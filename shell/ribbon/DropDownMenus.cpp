// The drop-down menus of the command bar.
#include "shell/ribbon/DropDownMenus.h"

#include "shell/commands/CommandIds.h"
#include "shell/ribbon/RibbonBuilder.h"
#include "ui/window/MenuPictures.h"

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
    LMenuPicture picture;
    picture.LoadById(resource);
    HBITMAP handle = picture.bitmap;
    picture.bitmap = nullptr;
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
    Add(menu, kCmdCurvedTextArc, L"Arc");
    Add(menu, kCmdCurvedTextCircle, L"Circle");
    Add(menu, kCmdCurvedTextSquare, L"Square");
    Add(menu, kCmdCurvedTextTriangle, L"Triangle");
    Add(menu, kCmdDrawPath, L"Draw Path");
    Add(menu, kCmdAddTextToPath, L"Selected Path");
    return menu;
}

HMENU AlignMenu(bool horizontal)
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    if (horizontal) {
        Add(menu, kCmdAlignByTopEdge, L"Align by top edge");
        Add(menu, kCmdAlignByMiddle, L"Align by center");
        Add(menu, kCmdAlignByBottomEdge, L"Align by bottom edge");
    } else {
        Add(menu, kCmdAlignByLeftEdge, L"Align by left edge");
        Add(menu, kCmdAlignByCenter, L"Align by center");
        Add(menu, kCmdAlignByRightEdge, L"Align by right edge");
    }
    return menu;
}

void FillStrokeMenu(HMENU menu, const DropDownState& state)
{
    const int current = state.lastStrokeCommand;
    Add(menu, kCmdDrawingToolsPencil, L"Pencil", true, current == kCmdDrawingToolsPencil);
    if (HMENU pen = CreatePopupMenu()) {
        Add(pen, kCmdPenNibPlain, L"Plain");
        Add(pen, kCmdPenNibCalligraphy1, L"Calligraphy 1");
        Add(pen, kCmdPenNibCalligraphy2, L"Calligraphy 2");
        if (state.menuBitmaps) {
            SetPicture(pen, kCmdPenNibPlain, kCmdSaveProjectAsTemplate);
            SetPicture(pen, kCmdPenNibCalligraphy1, 2140);
            SetPicture(pen, kCmdPenNibCalligraphy2, kCmdAddFrame);
        }
        AddPopup(menu, pen, L"Pen");
        if (current == kCmdDrawingToolsPen)
            CheckMenuItem(menu, static_cast<UINT>(GetMenuItemCount(menu) - 1), MF_BYPOSITION | MF_CHECKED);
    }
    Add(menu, kCmdDrawingToolsMarker, L"Marker", true, current == kCmdDrawingToolsMarker);
    Add(menu, kCmdDrawingToolsBrush, L"Brush", true, current == kCmdDrawingToolsBrush);
    Add(menu, kCmdDrawingToolsCrayon, L"Crayon", true, current == kCmdDrawingToolsCrayon);
    Add(menu, kCmdDrawingToolsSpray, L"Spray", true, current == kCmdDrawingToolsSpray);
    Add(menu, kCmdDrawingToolsCustomBrush, L"Custom Brush", true, current == kCmdDrawingToolsCustomBrush);
    Add(menu, kCmdDrawingToolsPixelBrush, L"Pixel Brush", true, current == kCmdDrawingToolsPixelBrush);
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
    static const int commands[4] = {kCmdDropShadow, kCmdBevelEmboss, kCmdInnerGlow, kCmdOuterGlow};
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
    case kCmdSaveOptions:
        place = {kCmdSave, kHomeTab};
        Add(menu, kCmdSave, L"Save");
        Add(menu, kCmdSaveAs, L"Save As");
        break;
    case kCmdAddImageOptions:
        place = {kCmdInsertImage, kHomeTab};
        Add(menu, kCmdInsertImage, L"From file...");
        Add(menu, kCmdInsertClipart, L"Clipart library...");
        break;
    case kCmdDrawingTools:
        place = {kCmdHomePen, kHomeTab};
        FillStrokeMenu(menu, state);
        break;
    case kCmdTextOptions:
    case kCmdCreatePath:
        place = {kCmdHomeText, kHomeTab};
        Add(menu, kCmdText, L"Text");
        Add(menu, kCmdAddTextToPath, L"Selected Path");
        if (state.curvedTextMenu)
            AddPopup(menu, CurvedTextShapes(), L"Curved Text");
        break;
    case kCmdDrawPath:
        place = {kCmdCurvedText, kHomeTab};
        DestroyMenu(menu);
        menu = CurvedTextShapes();
        break;
    case kCmdChangePathType:
        place = {kCmdChangePathType, kEditTab};
        Add(menu, kCmdPathTypePen, L"Convert to Pen");
        Add(menu, kCmdPathTypePencil, L"Convert to Pencil");
        Add(menu, kCmdPathTypeMarker, L"Convert to Marker");
        Add(menu, kCmdPathTypeCrayon, L"Convert to Crayon");
        Add(menu, kCmdPathTypeBrush, L"Convert to Brush");
        Add(menu, kCmdPathTypeSpray, L"Convert to Spray");
        Add(menu, kCmdPathTypeCustomBrush, L"Convert to Custom Brush");
        break;
    case kCmdWatermarkOptions:
        place = {kCmdAddWatermark, kEditTab};
        FillWatermarkMenu(menu, state);
        break;
    case kCmdMirror:
        place = {kCmdMirror, kDrawingTab};
        // Each axis is offered while the other one, or none, is set; the current one is checked.
        Add(menu, kCmdMirrorHorizontal, L"Horizontal", state.mirrorAxis != 1, state.mirrorAxis == 1);
        Add(menu, kCmdMirrorVertical, L"Vertical", state.mirrorAxis != 2, state.mirrorAxis == 2);
        break;
    case kCmdDrawingPen:
        // The Drawing tab's pen: the nibs, each with its picture, choose the pen with that nib.
        place = {kCmdDrawingPen, kDrawingTab};
        Add(menu, kCmdPenNibPlain, L"Plain");
        Add(menu, kCmdPenNibCalligraphy1, L"Calligraphy 1");
        Add(menu, kCmdPenNibCalligraphy2, L"Calligraphy 2");
        SetPicture(menu, kCmdPenNibPlain, 2297);
        SetPicture(menu, kCmdPenNibCalligraphy1, 2299);
        SetPicture(menu, kCmdPenNibCalligraphy2, 2298);
        break;
    case kCmdPixelBrushOptions:
        place = {kCmdPixelBrushOptions, kDrawingTab};
        Add(menu, kCmdPixelBrushPaint, L"Pixel Brush", true, !state.pixelEraser);
        Add(menu, kCmdPixelEraser, L"Pixel Eraser", true, state.pixelEraser);
        break;
    case kCmdModify:
        place = {kCmdModify, kSelectTab};
        Add(menu, kCmdExpandSelection, L"Expand Selection");
        Add(menu, kCmdContractSelection, state.shrinkWording ? L"Shrink Selection" : L"Contract Selection");
        break;
    case kCmdResize:
        place = {kCmdResize, kEditTab};
        Add(menu, kCmdResizeImage, L"Resize Image");
        Add(menu, kCmdResizeCanvas, L"Resize Canvas");
        break;
    case kCmdNewOptions:
        place = {kCmdNewProject, kHomeTab};
        Add(menu, kCmdNewProject, L"New Project");
        if (state.clipboardProject)
            Add(menu, kCmdNewProjectFromClipboard, L"New Project from Clipboard", state.clipboardBitmap);
        Add(menu, kCmdAdvancedProject, L"Custom Project");
        Add(menu, kCmdIconProject, L"Icon Project");
        Add(menu, kCmdNewBanner, L"Banner Ad");
        break;
    case kCmdAreaSelectionTools:
        place = {kCmdSelectArea, kHomeTab};
        Add(menu, kCmdRectangular, L"Rectangular", Available(state, kCmdRectangular));
        Add(menu, kCmdElliptical, L"Elliptical", Available(state, kCmdElliptical));
        Add(menu, kCmdLasso, L"Lasso", Available(state, kCmdLasso));
        if (state.selectionBrush)
            Add(menu, kCmdSelectionBrush, L"Selection Brush", Available(state, kCmdSelectionBrush));
        Add(menu, kCmdMagicWand, L"Magic Wand", Available(state, kCmdMagicWand));
        break;
    case kCmdEffects:
        place = {kCmdEffects, kEditTab};
        filled = FillEffectsMenu(menu, state);
        break;
    case kCmdFlip:
        place = {kCmdFlip, kEditTab};
        Add(menu, kCmdFlipHorizontal, L"Flip Horizontal", state.canFlip);
        Add(menu, kCmdFlipVertical, L"Flip Vertical", state.canFlip);
        if (state.menuBitmaps) {
            SetPicture(menu, kCmdFlipHorizontal, 2137);
            SetPicture(menu, kCmdFlipVertical, kCmdViewFullscreen);
        }
        break;
    case kCmdRectangleOptions:
        place = {kCmdRectangleOptions, kDrawingTab};
        Add(menu, kCmdRectangle, L"Rectangle");
        Add(menu, kCmdRoundedRectangle, L"Rounded Rectangle");
        break;
    case kCmdAlign:
        place = {kCmdAlign, kEditTab};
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
