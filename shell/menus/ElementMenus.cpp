#include "shell/menus/ElementMenus.h"

#include "shell/commands/CommandIds.h"
#include "shell/ribbon/DropDownMenus.h"

#include <cmath>
#include <cwchar>

namespace {

struct AspectRatio {
    const wchar_t* text;
    float ratio; // width / height
};

constexpr AspectRatio kAspectRatios[kAspectRatioCount] = {{L"Square", 1.0f},      {L"2 : 3 / 4 : 6", 0.6667f},
                                                          {L"3.5 : 5", 0.7f},     {L"4 : 3", 1.3333f},
                                                          {L"5 : 7", 0.7143f},    {L"4 : 5 / 8 : 10 / 16 : 20", 0.8f},
                                                          {L"8.5 : 11", 0.7727f}, {L"11 : 14", 0.7857f},
                                                          {L"16 : 9", 1.7778f},   {L"20 : 24", 0.8333f}};

constexpr int kStrokeKinds[] = {15, 14, 10, 12, 18, 9, 7, 8, 27};
constexpr int kTextPathShapeKinds[] = {2, 3, 4, 5, 6, 17};

bool IsOneOf(int kind, const int* kinds, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        if (kinds[i] == kind)
            return true;
    return false;
}

void Add(HMENU menu, int id, const wchar_t* text, bool enabled = true)
{
    AppendMenuW(menu, MF_STRING | (enabled ? 0u : MF_GRAYED), static_cast<UINT_PTR>(id), text);
}

void Separator(HMENU menu)
{
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
}

void Submenu(HMENU menu, HMENU sub, const wchar_t* text)
{
    if (sub)
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text);
}

void Enable(HMENU menu, int id, bool enabled)
{
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

} // namespace

std::wstring GroupMemberEntry(int kind, const wchar_t* textOrName)
{
    const std::wstring source = textOrName ? textOrName : L"";
    if (kind == 16) {
        if (source.empty())
            return L"Edit Text (Empty)";
        const std::wstring shown = source.size() > 15 ? source.substr(0, 15) + L"..." : source;
        return L"Edit Text \"" + shown + L"\"";
    }
    return L"Edit " + source + L" Element";
}

HMENU BuildElementMenu(const ElementMenuFacts& facts)
{
    const int kind = facts.kind;
    if (kind == 26)
        return nullptr;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    const bool element = kind >= 0 && kind != 21 && kind != 24 && kind != 25;
    const bool area = kind == 23 || kind == 33;
    const bool multi = kind == 20;

    Add(menu, kCmdDelete, L"Delete");
    Add(menu, kCmdCut, L"Cut");
    if (area)
        Add(menu, kCmdCutAllLayers, L"Cut All Layers");
    Add(menu, kCmdCopy, L"Copy");
    if (area)
        Add(menu, kCmdCopyAllLayers, L"Copy All Layers");
    Add(menu, kCmdCopyEffects, L"Copy Effects");
    Add(menu, kCmdPaste, L"Paste", facts.pasteAvailable);
    Add(menu, kCmdPasteEffects, L"Paste Effects", facts.pasteEffectsAvailable);
    Separator(menu);
    Add(menu, kCmdUndo, L"Undo", facts.canUndo);
    Add(menu, kCmdRedo, L"Redo", facts.canRedo);

    if (element) {
        Separator(menu);
        if (HMENU effects = CreatePopupMenu()) {
            Add(effects, kCmdBevelEmboss, L"Bevel/Emboss", facts.bevel);
            Add(effects, kCmdDropShadow, L"Drop Shadow", facts.shadow);
            Add(effects, kCmdDistort, L"Distort Element");
            Add(effects, kCmdSkewElement, L"Skew Element");
            Add(effects, kCmdPerspectiveDistortion, L"Perspective Distortion");
            Add(effects, kCmdInnerGlow, L"Inner Glow", facts.glow);
            Add(effects, kCmdOuterGlow, L"Outer Glow", facts.glow);
            if (kind == 11 && facts.sketchFlag)
                Add(effects, kCmdElementSketch, L"Sketch", facts.sketch);
            if (facts.blendFlag)
                Submenu(effects, BuildBlendModeMenu(true, facts.blendMode), L"Blend");
            Submenu(menu, effects, L"Effects");
        }
        const bool fillable = facts.usesFill && !facts.strokeToolCurrent;
        if (HMENU fill = CreatePopupMenu()) {
            Add(fill, kCmdFillWithColor, L"Fill with a Color", fillable);
            Add(fill, kCmdFillWithGradient, L"Fill with a Gradient", fillable);
            Add(fill, kCmdFillWithPattern, L"Fill with a Pattern", fillable);
            Submenu(menu, fill, L"Fill");
        }
        Add(menu, kCmdSelectAllSimilar, L"Select All Similar Elements", facts.selectSimilar && !area);

        if (multi && facts.isGroup && !facts.locked) {
            Add(menu, kCmdUngroup, L"Ungroup");
            if (HMENU edit = CreatePopupMenu()) {
                for (size_t i = 0; i < facts.memberEntries.size(); ++i)
                    Add(edit, kFirstEditMemberCommand + static_cast<int>(i), facts.memberEntries[i].c_str());
                Submenu(menu, edit, L"Edit");
            }
        } else if (multi && !facts.isGroup) {
            Add(menu, kCmdGroup, L"Group");
        }
        if (multi && !facts.locked)
            Add(menu, kCmdMerge, L"Merge");

        Separator(menu);
        if (IsOneOf(kind, kStrokeKinds, sizeof(kStrokeKinds) / sizeof(kStrokeKinds[0]))) {
            if (HMENU convert = CreatePopupMenu()) {
                Add(convert, kCmdPathTypePen, L"Pen");
                Add(convert, kCmdPathTypePencil, L"Pencil");
                Add(convert, kCmdPathTypeMarker, L"Marker");
                Add(convert, kCmdPathTypeCrayon, L"Crayon");
                Add(convert, kCmdPathTypeBrush, L"Brush");
                Add(convert, kCmdPathTypeSpray, L"Spray Paint");
                Submenu(menu, convert, L"Convert to Path");
            }
            Add(menu, kCmdAddTextToPath, L"Add Text To Path");
        } else {
            Add(menu, kCmdElementToPath, L"Convert to Path");
            if (IsOneOf(kind, kTextPathShapeKinds, sizeof(kTextPathShapeKinds) / sizeof(kTextPathShapeKinds[0]))) {
                Add(menu, kCmdAddTextToPath, L"Add Text To Path");
            } else if (kind == 11) {
                Enable(menu, kCmdElementToPath, false);
                Enable(menu, kCmdCopyEffects, false);
                Enable(menu, kCmdPasteEffects, false);
            } else {
                Enable(menu, kCmdElementToPath, facts.convertToPathEnabled);
                Enable(menu, kCmdDistort, false);
                Enable(menu, kCmdSkewElement, false);
                Enable(menu, kCmdPerspectiveDistortion, false);
            }
        }
        if (kind == 16 && facts.bevel && facts.shadow)
            Enable(menu, kCmdCopyEffects, false);
        if (area) {
            Separator(menu);
            Add(menu, kCmdSelectAll, L"Select All");
            Add(menu, kCmdSelectNone, L"Deselect");
            Add(menu, kCmdSelectInverse, L"Select Inverse");
            Add(menu, kCmdContractSelection, facts.contractSelection ? L"Contract Selection" : L"Shrink Selection");
            Add(menu, kCmdExpandSelection, L"Expand Selection");
            Enable(menu, kCmdCopyEffects, false);
            Enable(menu, kCmdPasteEffects, false);
        } else if (multi) {
            Enable(menu, kCmdCopyEffects, false);
            Enable(menu, kCmdPasteEffects, false);
            if (facts.combineShown) {
                Separator(menu);
                Add(menu, kCmdCombine, L"Combine", facts.combineEnabled);
                Add(menu, kCmdSubtract, L"Subtract", facts.subtractEnabled);
                Add(menu, kCmdIntersect, L"Intersect", facts.subtractEnabled);
            }
        }
        if (facts.objectToolbar)
            Add(menu, kCmdOpenObjectToolbar, L"Open Object Toolbar");
    } else {
        Enable(menu, kCmdDelete, false);
        Enable(menu, kCmdCut, false);
        Enable(menu, kCmdCopyEffects, false);
        Enable(menu, kCmdPasteEffects, false);
        if (!facts.hasDocument) {
            Enable(menu, kCmdCopy, false);
            Enable(menu, kCmdPaste, false);
        }
    }

    Separator(menu);
    Add(menu, kCmdSave, L"Save", facts.hasDocument && facts.projectUnsaved);
    Add(menu, kCmdSaveAs, L"Save As...", facts.hasDocument);
    Separator(menu);
    Add(menu, kCmdResizeCanvas, L"Resize Canvas...");
    if (facts.hasProject) {
        if (HMENU ratios = CreatePopupMenu()) {
            const float ratio = facts.projectHeight > 0 ? static_cast<float>(facts.projectWidth) /
                                                                  static_cast<float>(facts.projectHeight)
                                                        : 0.0f;
            for (int i = 0; i < kAspectRatioCount; ++i) {
                const bool checked = std::fabs(kAspectRatios[i].ratio - ratio) < 0.001f;
                AppendMenuW(ratios, MF_STRING | (checked ? MF_CHECKED : 0u),
                            static_cast<UINT_PTR>(kFirstAspectRatioCommand + i), kAspectRatios[i].text);
            }
            Submenu(menu, ratios, L"Change Aspect Ratio");
        }
    }
    Add(menu, kCmdCrop, L"Crop");
    return menu;
}

HMENU BuildLayerElementMenu(const LayerElementMenuFacts& facts)
{
    if (!facts.hasElement && !facts.panelEditFlag)
        return nullptr;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    if (facts.hasElement) {
        if (facts.renameFlag)
            Add(menu, kCmdRename, L"Rename");
        Add(menu, kCmdSelectAllSimilar, L"Select All Similar Elements", facts.selectSimilar);
        Add(menu, kCmdHideShow, facts.visible ? L"Hide" : L"Show");
        if (!facts.multiSelection) {
            Add(menu, kCmdGroup, L"Group", false);
        } else {
            if (facts.isGroup && !facts.locked)
                Add(menu, kCmdUngroup, L"Ungroup");
            else if (!facts.isGroup)
                Add(menu, kCmdGroup, L"Group");
            Add(menu, kCmdMerge, L"Merge", !facts.locked);
        }
    }
    if (facts.panelEditFlag) {
        if (facts.hasElement)
            Separator(menu);
        Add(menu, kCmdCut, L"Cut", facts.hasElement);
        Add(menu, kCmdCopy, L"Copy", facts.hasElement);
        Add(menu, kCmdPaste, L"Paste", facts.pasteAvailable);
        Add(menu, kCmdDelete, L"Delete", facts.hasElement);
    }
    return menu;
}
