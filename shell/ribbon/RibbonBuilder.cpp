// The switched items of the command bar.
#include "shell/ribbon/RibbonBuilder.h"

#include "foundation/settings/FeatureFlags.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/MakerPrograms.h"
#include "ui/bars/LTabbedToolBar.h"

#include <cwchar>

namespace {

constexpr uint8_t kToggle = kDeclToggle;
constexpr uint8_t kSplitToggle = kDeclSplit | kDeclToggle;   // 10
constexpr uint8_t kMenuToggle = kDeclDropDown | kDeclToggle; // 130
constexpr ToolBarItemDecl kSeparator = {0, 0, nullptr, nullptr, kDeclSeparator, 0};

// The declared tabs with the Suite tab after them, and the Suite tab's buttons.
constexpr int kSuiteButtons = 7;
constexpr int kMaxTabs = 12;
ToolBarItemDecl g_suite[kSuiteButtons] = {};
ToolBarTabDecl g_tabs[kMaxTabs] = {};

// Inserts and hides with the shortcut of the command taken from the table.
class RibbonEditor {
public:
    RibbonEditor(LTabbedToolBar& bar, const LShortcut* shortcuts, int count)
            : m_bar(bar), m_shortcuts(shortcuts), m_count(count)
    {}

    void After(int tab, int anchor, const ToolBarItemDecl& decl) { Insert(tab, anchor, true, decl); }
    void Before(int tab, int anchor, const ToolBarItemDecl& decl) { Insert(tab, anchor, false, decl); }
    void SeparatorAfter(int tab, int anchor) { Insert(tab, anchor, true, kSeparator); }
    void SeparatorBefore(int tab, int anchor) { Insert(tab, anchor, false, kSeparator); }

    // Before the tab's first item.
    void AtStart(int tab, const ToolBarItemDecl& decl)
    {
        if (tab < 0 || tab >= m_bar.TabCount())
            return;
        std::vector<ToolBarItem>& items = m_bar.Tab(tab).items;
        auto inserted = items.emplace(items.begin());
        LTabbedToolBar::ConvertDecl(decl, *inserted);
        if (const LShortcut* entry = FindShortcut(m_shortcuts, m_count, decl.command))
            m_bar.SetItemShortcut(*inserted, static_cast<int>(entry->code));
    }

    LTabbedToolBar& Bar() { return m_bar; }

private:
    void Insert(int tab, int anchor, bool after, const ToolBarItemDecl& decl)
    {
        const LShortcut* entry = decl.command ? FindShortcut(m_shortcuts, m_count, decl.command) : nullptr;
        m_bar.InsertItem(tab, decl, anchor, after, entry ? static_cast<int>(entry->code) : 0);
    }

    LTabbedToolBar& m_bar;
    const LShortcut* m_shortcuts;
    int m_count;
};

bool Switch(const wchar_t* code)
{
    return GetFeatureFlag(code);
}

bool SwitchPair(const wchar_t* on, const wchar_t* off)
{
    return GetFeatureFlagByKeys(on, off);
}

// The "Edit" popup of the main menu, or null.
HMENU FindEditMenu(HMENU mainMenu)
{
    if (!mainMenu)
        return nullptr;
    const int count = GetMenuItemCount(mainMenu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[260] = {};
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_DATA | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 259;
        if (!GetMenuItemInfoW(mainMenu, static_cast<UINT>(i), TRUE, &info) || !info.hSubMenu)
            continue;
        // The dark menu bar keeps its titles in the item data.
        const wchar_t* name = text;
        if ((info.fType & MFT_OWNERDRAW) && info.dwItemData)
            name = reinterpret_cast<const wchar_t*>(info.dwItemData);
        if (wcscmp(name, L"Edit") == 0)
            return info.hSubMenu;
    }
    return nullptr;
}

// The position after the command in the popup, or the end.
UINT PositionAfter(HMENU menu, UINT command)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i)
        if (GetMenuItemID(menu, i) == command)
            return static_cast<UINT>(i + 1);
    return static_cast<UINT>(count < 0 ? 0 : count);
}

void CompleteEditTab(RibbonEditor& edit, HMENU mainMenu)
{
    HMENU editMenu = FindEditMenu(mainMenu);
    if (SwitchPair(L"QUORVELpathfinder2on", L"QUORVELpathfinder2off")) {
        edit.After(kEditTab, kCmdElementToPath,
                   {kCmdIntersect, -2059, L"Intersect", L"Create a new path from the overlapping area of two paths", 0,
                    0});
        edit.After(kEditTab, kCmdElementToPath,
                   {kCmdSubtract, -2058, L"Subtract", L"Subtract one path from another", 0, 0});
        edit.After(kEditTab, kCmdElementToPath,
                   {kCmdCombine, -2057, L"Combine", L"Combine two paths into a single path", 0, 0});
        edit.SeparatorBefore(kEditTab, kCmdCombine);
        if (editMenu) {
            if (HMENU combination = CreatePopupMenu()) {
                AppendMenuW(combination, MF_STRING, kCmdCombine, L"Combine");
                AppendMenuW(combination, MF_STRING, kCmdSubtract, L"Subtract");
                AppendMenuW(combination, MF_STRING, kCmdIntersect, L"Intersect");
                if (!InsertMenuW(editMenu, PositionAfter(editMenu, kCmdElementToPath), MF_BYPOSITION | MF_POPUP,
                                 reinterpret_cast<UINT_PTR>(combination), L"Path Combination"))
                    DestroyMenu(combination);
            }
        }
    }
    int resizeAnchor = kCmdResize;
    if (Switch(L"Ex0k")) {
        edit.After(kEditTab, kCmdCrop, {kCmdResize, -2061, L"Resize", L"Resize current project", kDeclDropDown, 0});
    } else {
        edit.After(kEditTab, kCmdCrop,
                   {kCmdResizeCanvas, -2128, L"Resize Canvas",
                    L"Resize the project canvas without changing existing elements", 0, 0});
        edit.After(kEditTab, kCmdCrop,
                   {kCmdResizeImage, -2061, L"Resize Image", L"Resize the current image and all elements in it", 0, 0});
        resizeAnchor = kCmdResizeCanvas;
    }
    if (Switch(L"TT8g")) {
        edit.After(kEditTab, resizeAnchor, {kCmdFlip, -2131, L"Flip", L"Flip the selected element", kDeclDropDown, 0});
        edit.SeparatorBefore(kEditTab, kCmdFlip);
        edit.SeparatorAfter(kEditTab, kCmdFlip);
    }
    if (SwitchPair(L"QUORVELframeon", L"QUORVELframeoff")) {
        edit.After(kEditTab, kCmdEditTabBackground,
                   {kCmdAddFrame, -2054, L"Add Frame", L"Insert frame to the current project", 0, 0});
        if (editMenu)
            InsertMenuW(editMenu, PositionAfter(editMenu, kCmdCrop), MF_BYPOSITION | MF_STRING, kCmdAddFrame,
                        L"Add Frame");
    }
    if (Switch(L"Ec0k"))
        edit.Before(kEditTab, kCmdEditAlignSeparator,
                    {kCmdEffects, -2063, L"Effects", L"Add effects to the selected element", kDeclDropDown, 0});
    if (SwitchPair(L"QUORVELAddknifeon", L"QUORVELAddknifeoff"))
        edit.After(kEditTab, kCmdTrace, {kCmdKnife, -2062, L"Knife", L"Cut elements into pieces", kToggle, 0});
    if (Switch(L"JUJk"))
        edit.Bar().SetCommandLabel(kCmdElementToPath, L"Create Path");
}

void CompleteBannerTab(RibbonEditor& edit)
{
    if (Switch(L"XSMc")) {
        edit.AtStart(kBannerTab, {kCmdBannerSelect, -2042, L"Select", L"Select any element", kToggle, 0});
        edit.SeparatorAfter(kBannerTab, kCmdBannerSelect);
    }
    if (SwitchPair(L"QUORVELBannertabtemplateon", L"QUORVELBannertabtemplateoff"))
        edit.After(kBannerTab, kCmdShapeButton,
                   {kCmdTemplate, -2119, L"Template", L"Select from banner templates", 0, 0});
    if (Switch(L"LCgc")) {
        edit.SeparatorAfter(kBannerTab, kCmdResizeBanner);
        edit.After(kBannerTab, kCmdResizeBanner,
                   {kCmdGroup, -2121, L"Group", L"Group currently selected elements", 0, 0});
        edit.After(kBannerTab, kCmdResizeBanner,
                   {kCmdUngroup, -2122, L"Ungroup", L"Ungroup/Split currently selected grouped elements", 0, 0});
    }
}

void CompleteSelectTab(RibbonEditor& edit, RibbonCompletion& done)
{
    if (Switch(L"Axkh"))
        edit.After(kSelectTab, kCmdSelectInverse,
                   {kCmdModify, -2093, L"Modify", L"Modify current selection", kDeclDropDown, 0});
    if (Switch(L"Z1fk"))
        edit.After(kSelectTab, kCmdLasso,
                   {kCmdSelectionBrush, -2095, L"Paintbrush", L"Paint brush strokes to create the selected area",
                    kToggle, 0});
    if (Switch(L"Bnxb") && Switch(L"Xdfk")) {
        edit.Before(kSelectTab, kCmdSelectClipboardSeparator,
                    {kCmdHandTool, -2094, L"Hand", L"Display adjacent canvas areas by dragging it", kToggle, 0});
        edit.SeparatorBefore(kSelectTab, kCmdHandTool);
        done.hand = true;
    }
}

void CompleteDrawingTab(RibbonEditor& edit)
{
    if (SwitchPair(L"QUORVELMirrortool2on", L"QUORVELMirrortool2off"))
        edit.After(kDrawingTab, kCmdEraser,
                   {kCmdMirror, -2100, L"Mirror", L"Draw stroke with mirror effect", kMenuToggle, 0});
    if (Switch(L"M0wc")) {
        edit.After(kDrawingTab, kCmdLine,
                   {kCmdBezierCurve, -2101, L"Bezier Curve", L"Create a smooth curved line by using control points",
                    kToggle, 0});
        edit.SeparatorBefore(kDrawingTab, kCmdBezierCurve);
        edit.SeparatorAfter(kDrawingTab, kCmdBezierCurve);
    }
    if (Switch(L"Bu0f"))
        edit.Before(kDrawingTab, kCmdEraser,
                    {kCmdPixelBrushOptions, -2097, L"Pixel Brush", L"Pixel accurate brush for precision work",
                     kMenuToggle, 0});
    else
        edit.Before(kDrawingTab, kCmdEraser,
                    {kCmdPixelBrush, -2097, L"Pixel Brush", L"Pixel accurate brush for precision work", kToggle, 0});
    if (Switch(L"Ohmd")) {
        edit.Before(kDrawingTab, kCmdPencil, {kCmdDrawingSelect, -2042, L"Select", L"Select any element", kToggle, 0});
        edit.SeparatorAfter(kDrawingTab, kCmdDrawingSelect);
    }
    if (SwitchPair(L"QUORVELPresetbrushes2on", L"QUORVELPresetbrushes2off")) {
        edit.Before(kDrawingTab, kCmdPencil,
                    {kCmdCustomBrushChecked, -2096, L"Custom Brush", L"Use a custom brush", kSplitToggle, 0});
        edit.Bar().SetAlternateCommand(kCmdCustomBrushChecked, 2232);
    } else {
        edit.Before(kDrawingTab, kCmdPencil,
                    {kCmdCustomBrushTool, -2096, L"Custom Brush", L"Use a custom brush", kToggle, 0});
    }
    const ToolBarItemDecl pen = {kCmdDrawingPen, -2050, L"Pen", L"Draw a free-form shape with the pen", kMenuToggle, 0};
    if (Switch(L"Pm1h"))
        edit.AtStart(kDrawingTab, pen);
    else
        edit.After(kDrawingTab, kCmdMarker, pen);
    edit.Bar().SetCommandChecked(kCmdDrawingPen, edit.Bar().IsCommandChecked(kCmdHomePen));
    if (Switch(L"Pfdf")) {
        edit.After(kDrawingTab, kCmdCustomShapes,
                   {kCmdRectangle, -2102, L"Rectangle", L"Draw a rectangle", kToggle, 0});
        // The drop-down of both rectangle kinds beside the plain rectangle button: each has a label of
        // its own, so that the tab does not show "Rectangle" twice.
        edit.After(kDrawingTab, kCmdCustomShapes,
                   {kCmdRectangleOptions, -2102, L"Rectangles", L"Select from rectangle tools", kMenuToggle, 0});
    }
}

void CompleteEffectsTab(RibbonEditor& edit)
{
    if (Switch(L"IUge"))
        edit.After(kEffectsTab, kCmdOuterGlow,
                   {kCmdSketch, -2135, L"Sketch", L"Sketch the current project image", 0, 0});
    if (Switch(L"Quec")) {
        edit.Before(kEffectsTab, kCmdDistort, {kCmdEffectsSelect, -2042, L"Select", L"Select any element", kToggle, 0});
        edit.SeparatorAfter(kEffectsTab, kCmdEffectsSelect);
    }
    if (Switch(L"V1xl"))
        edit.After(kEffectsTab, kCmdOuterGlow, {kCmdColorize, -2136, L"Colorize", L"Add color with a brush", 0, 0});
}

} // namespace

const wchar_t* HintWithShortcut(const wchar_t* hint, int command, const LShortcut* shortcuts, int count,
                                wchar_t (&out)[260])
{
    const wchar_t* text = TextWithShortcut(hint, L" (", L")", shortcuts, count, command, out);
    if (text != out) {
        out[0] = 0;
        if (hint)
            wcsncat(out, hint, 259);
    }
    return out;
}

void CompleteRibbonDeclarations(const LShortcut* shortcuts, int count)
{
    static bool written = false;
    if (written)
        return;
    written = true;
    static wchar_t penHint[260];
    // The Home tab's pen starts the pen tool (2071): its hint shows that key.
    HintWithShortcut(L"Draw a free-form shape with the pen", kCmdPenTool, shortcuts, count, penHint);
    int homeCount = 0;
    ToolBarItemDecl* home = LTabbedToolBar::HomeItems(homeCount);
    for (int i = 0; i + 3 < homeCount; ++i) {
        if (home[i].command != kCmdHomePen)
            continue;
        home[i].tooltip = penHint;
        home[i].flags = kSplitToggle;
        home[i + 1] = {kCmdHomeToolsSeparator, 0, nullptr, nullptr, kDeclSeparator, 0};
        home[i + 2] = {kCmdHomeInsertSeparator, 0, nullptr, nullptr, kDeclSeparator, 0};
        home[i + 3] = {kCmdOptions, -2068, L"Options", L"Open the Options dialog", 0, 0};
        break;
    }
    int programCount = 0;
    const MakerProgram* programs = SuitePrograms(programCount);
    for (int i = 0; i < kSuiteButtons && i < programCount; ++i)
        g_suite[i] = {programs[i].command, programs[i].picture, programs[i].caption, programs[i].hint, 0, 0};
    int tabs = 0;
    for (const ToolBarTabDecl* tab = LTabbedToolBar::DeclaredTabs(); tab->label && tabs < kMaxTabs - 2; ++tab)
        g_tabs[tabs++] = *tab;
    g_tabs[tabs++] = {7108, L"Suite", g_suite, kSuiteButtons};
    g_tabs[tabs] = {0, nullptr, nullptr, 0};
}

const ToolBarTabDecl* RibbonTabs()
{
    return g_tabs;
}

void ApplyRibbonSwitches(LTabbedToolBar& bar, const LShortcut* shortcuts, int count)
{
    RibbonEditor edit(bar, shortcuts, count);
    if (!SwitchPair(L"QUORVELHelptabon", L"QUORVELHelptaboff") && bar.TabCount() > kHelpTab)
        bar.Tab(kHelpTab).flags |= kTabHidden;
    if (Switch(L"Gkfa")) {
        bar.HideCommand(kCmdUndo);
        bar.HideCommand(kCmdRedo);
    }
    if (Switch(L"Yy6k")) {
        edit.After(kHomeTab, kCmdOpen, {kCmdSave, -2034, L"Save", L"Save the current project", kDeclSplit, 0});
        bar.SetAlternateCommand(kCmdSave, kCmdSaveOptions);
    } else {
        edit.After(kHomeTab, kCmdOpen, {kCmdSaveAs, -2035, L"Save As", L"Save As the current project", 0, 0});
        edit.After(kHomeTab, kCmdOpen, {kCmdSave, -2034, L"Save", L"Save the current project", 0, 0});
    }
    if (Switch(L"Tzxb")) {
        edit.Before(kHomeTab, kCmdHomeInsertSeparator,
                    {kCmdInsertImage, -2044, L"Add Image", L"Insert an image into this project", kDeclSplit, 0});
        bar.SetAlternateCommand(kCmdInsertImage, kCmdAddImageOptions);
    } else {
        edit.Before(kHomeTab, kCmdHomeInsertSeparator,
                    {kCmdInsertImage, -2044, L"Add Image", L"Insert an image into this project", 0, 0});
        edit.Before(kHomeTab, kCmdHomeInsertSeparator,
                    {kCmdInsertClipart, -2045, L"Clipart", L"Insert an image into this project", 0, 0});
    }
    bar.SetAlternateCommand(kCmdHomePen, kCmdDrawingTools);
    const ToolBarItemDecl curvedText = {kCmdCurvedText, -2086, L"Curved Text", L"Created curved text", kMenuToggle, 0};
    if (Switch(L"Skyh")) {
        edit.After(kHomeTab, kCmdHomePen, {kCmdHomeText, -2084, L"Text", L"Draw text", kMenuToggle, 0});
    } else if (Switch(L"Pf4h")) {
        edit.After(kHomeTab, kCmdHomePen, {kCmdHomeText, -2084, L"Text", L"Draw text", kSplitToggle, 0});
        bar.SetAlternateCommand(kCmdHomeText, kCmdTextOptions);
        edit.After(kHomeTab, kCmdHomeText, curvedText);
    } else {
        edit.After(kHomeTab, kCmdHomePen, {kCmdText, -2084, L"Text", L"Draw text", kToggle, 0});
        edit.SeparatorBefore(kHomeTab, kCmdText);
        edit.After(kHomeTab, kCmdText, curvedText);
    }
    if (!SwitchPair(L"QUORVELPrintintbon", L"QUORVELPrintintboff"))
        bar.HideCommand(kCmdPrint);
    if (!Switch(L"Le1k"))
        bar.HideCommand(kCmdCustomShapes);
    if (Switch(L"AHdf")) {
        edit.After(kHomeTab, kCmdSelectTool,
                   {kCmdSelectArea, -2087, L"Select Area", L"Select an area using different selection tools",
                    kSplitToggle, 0});
        edit.SeparatorBefore(kHomeTab, kCmdSelectArea);
        bar.SetAlternateCommand(kCmdSelectArea, kCmdAreaSelectionTools);
    }
}

bool CompleteRibbonTab(LTabbedToolBar& bar, int tabCommand, RibbonCompletion& done, HMENU mainMenu,
                       const LShortcut* shortcuts, int count)
{
    RibbonEditor edit(bar, shortcuts, count);
    bool* flag = nullptr;
    switch (tabCommand) {
    case kCmdSelectTab:
        flag = &done.select;
        break;
    case kCmdDrawingTab:
        flag = &done.drawing;
        break;
    case kCmdBannerTab:
        flag = &done.banner;
        break;
    case kCmdEditTab:
        flag = &done.edit;
        break;
    case kCmdEffectsTab:
        flag = &done.effects;
        break;
    default:
        return false;
    }
    if (*flag)
        return false;
    *flag = true;
    switch (tabCommand) {
    case kCmdSelectTab:
        CompleteSelectTab(edit, done);
        break;
    case kCmdDrawingTab:
        CompleteDrawingTab(edit);
        break;
    case kCmdBannerTab:
        CompleteBannerTab(edit);
        break;
    case kCmdEditTab:
        CompleteEditTab(edit, mainMenu);
        break;
    default:
        CompleteEffectsTab(edit);
        break;
    }
    bar.Invalidate();
    return true;
}
