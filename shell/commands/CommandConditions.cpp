// The condition table of the refused commands and the order in which their conditions are explained.
#include "shell/commands/CommandConditions.h"
#include "shell/commands/CommandIds.h"

#include <cwchar>
#include <initializer_list>

namespace {

constexpr uint32_t Bits(std::initializer_list<int> conditions)
{
    uint32_t bits = 0;
    for (int k : conditions)
        bits |= 1u << k;
    return bits;
}

// Runs of ids that share one condition set.
struct ConditionRun {
    uint16_t first;
    uint16_t last;
    uint32_t set;
};

constexpr uint32_t kOnlyOpen = 1u; // condition 0

constexpr ConditionRun kConditionRuns[] = {
        {kCmdSave, kCmdSave, Bits({0, 1})},
        {kCmdSaveAs, kCmdPrint, kOnlyOpen},
        {kCmdInsertImage, kCmdInsertImage, kOnlyOpen},
        {kCmdInsertClipart, kCmdInsertClipart, kOnlyOpen},
        {kCmdCut, kCmdCut, Bits({0, 5, 6, 8})},
        {kCmdCopy, kCmdCopy, Bits({0, 5, 17})},
        {kCmdPaste, kCmdPaste, Bits({0, 4})},
        {kCmdUndo, kCmdUndo, Bits({0, 1, 2})},
        {kCmdRedo, kCmdRedo, Bits({0, 1, 3})},
        {kCmdDelete, kCmdDelete, Bits({0, 5, 6, 8})},
        {kCmdResizeImage, kCmdResizeCanvas, kOnlyOpen},
        {kCmdFlip, kCmdFlip, Bits({0, 5, 6, 19, 26, 28})},
        {kCmdEraser, kCmdEraser, Bits({0, 5})},
        {kCmdCrop, kCmdLine, kOnlyOpen},
        {kCmdText, kCmdMagicWand, kOnlyOpen},
        {kCmdEllipse, kCmdBezierCurve, kOnlyOpen},
        {kCmdSelectAll, kCmdSelectAll, Bits({0, 5})},
        {kCmdElementToPath, kCmdElementToPath, Bits({0, 11, 12})},
        {kCmdChangePathType, kCmdChangePathType, Bits({0, 5, 6, 18})},
        {kCmdCircle, kCmdBubble, kOnlyOpen},
        {kCmdSelectInverse, kCmdSelectInverse, Bits({0, 8})},
        {kCmdAddFrame, kCmdAddFrame, kOnlyOpen},
        {kCmdCombine, kCmdCombine, Bits({0, 5, 15})},
        {kCmdSubtract, kCmdIntersect, Bits({0, 5, 15, 29})},
        {kCmdAddWatermark, kCmdAddWatermark, kOnlyOpen},
        {kCmdCustomBrushTool, kCmdPixelBrush, kOnlyOpen},
        {kCmdMirror, kCmdMirror, kOnlyOpen},
        {kCmdBannerButton, kCmdShapeButton, kOnlyOpen},
        {kCmdChangeBackground, kCmdResizeBanner, kOnlyOpen},
        {kCmdGroup, kCmdGroup, Bits({0, 5, 7, 10})},
        {kCmdUngroup, kCmdUngroup, Bits({0, 5, 10})},
        {kCmdDistort, kCmdDistort, Bits({0, 5, 6, 12, 13, 18})},
        {kCmdFlipHorizontal, kCmdFlipVertical, Bits({0, 5, 6, 19, 26, 28})},
        {kCmdRotate, kCmdRotate, Bits({0, 5, 6, 25})},
        {kCmdDropShadow, kCmdDropShadow, Bits({0, 5, 6, 12, 20})},
        {kCmdBevelEmboss, kCmdBevelEmboss, Bits({0, 5, 6, 12, 21})},
        {kCmdInnerGlow, kCmdInnerGlow, Bits({0, 5, 12, 18, 22})},
        {kCmdOuterGlow, kCmdOuterGlow, Bits({0, 5, 12, 18, 23})},
        {kCmdTrace, kCmdTrace, Bits({0, 5, 13, 14})},
        {kCmdCurvedText, kCmdCurvedText, kOnlyOpen},
        {kCmdHomePen, kCmdHomePen, kOnlyOpen},
        {kCmdDrawingPen, kCmdDrawingPen, kOnlyOpen},
        {kCmdCustomBrushChecked, kCmdCustomBrushChecked, kOnlyOpen},
        {kCmdKnife, kCmdKnife, Bits({0, 16})},
        {kCmdHandTool, kCmdHandTool, Bits({0, 9})},
        {kCmdCustomShapes, kCmdCustomShapes, kOnlyOpen},
        {kCmdElementSketch, kCmdElementSketch, Bits({0, 5, 14, 24})},
        {kCmdHomeText, kCmdHomeText, kOnlyOpen},
        {kCmdAddImageOptions, kCmdAddImageOptions, kOnlyOpen},
        {kCmdPixelBrushOptions, kCmdPixelBrushOptions, kOnlyOpen},
        {kCmdAlign, kCmdAlign, Bits({0, 5, 6, 7})},
        {kCmdModify, kCmdModify, Bits({0, 8})},
        {kCmdResize, kCmdResize, kOnlyOpen},
        {kCmdSketch, kCmdSketch, Bits({0, 5, 17})},
        {kCmdSelectArea, kCmdSelectArea, kOnlyOpen},
        {kCmdEffects, kCmdEffects, Bits({0, 5, 6, 12, 18})},
        {kCmdEditTabBackground, kCmdEditTabBackground, kOnlyOpen},
        {kCmdSelectionBrush, kCmdRectangle, kOnlyOpen},
        {kCmdColorize, kCmdColorize, Bits({0, 5, 17})},
};

// How a condition fires and what it says. Conditions 10 and 18 fire whenever they are in the set and
// choose their text by the flag (textWhenZero); 24 and 25 fire when their flag is 0.
enum class Fires : uint8_t { OnOne, OnZero, Always };

struct ConditionText {
    int condition;
    int partner; // a second flag that fires the same explanation (15 with 29, 19 with 28), or -1
    Fires fires;
    const wchar_t* text;
    int anchor; // 0: the command's own button
    int tab;
    const wchar_t* textWhenZero; // Always: the text when the flag is 0
    int anchorWhenZero;
};

constexpr int kOwnButton = 0;

// In the order of the walk.
constexpr ConditionText kConditionTexts[] = {
        {0, -1, Fires::OnOne, L"Create New project to start using %s", kCmdNewProject, 1, nullptr, 0},
        {1, -1, Fires::OnOne, L"No changes detected to use %s", kOwnButton, 0, nullptr, 0},
        {2, -1, Fires::OnOne, L"No changes detected to Undo", kOwnButton, 0, nullptr, 0},
        {3, -1, Fires::OnOne, L"No changes detected to Redo", kOwnButton, 0, nullptr, 0},
        {4, -1, Fires::OnOne, L"No copied elements to Paste", kCmdCopy, 1, nullptr, 0},
        {5, -1, Fires::OnOne, L"Add Draw/Shape elements to use %s", kCmdHomePen, 1, nullptr, 0},
        {17, -1, Fires::OnOne, L"No visible elements to use %s", kOwnButton, 0, nullptr, 0},
        {6, -1, Fires::OnOne, L"Please select an element to start using %s", kCmdSelectTool, 3, nullptr, 0},
        {7, -1, Fires::OnOne, L"Please select two or more elements to start using %s", kCmdSelectTool, 3, nullptr, 0},
        {8, -1, Fires::OnOne, L"Please select an area to start using %s", kCmdRectangular, 3, nullptr, 0},
        {9, -1, Fires::OnOne, L"Project not zoomed in enough to use %s", kCmdHandTool, 3, nullptr, 0},
        {10, -1, Fires::Always, L"Please select grouped elements to start using %s", kCmdSelectTool, 3,
         L"Selection is already grouped", kOwnButton},
        {11, -1, Fires::OnOne, L"Please add a shape element to start using %s", kCmdEllipse, 2, nullptr, 0},
        {12, -1, Fires::OnOne, L"Please select a shape element to start using %s", kCmdSelectTool, 3, nullptr, 0},
        {13, -1, Fires::OnOne, L"Add an Image to start using %s", kCmdInsertImage, 1, nullptr, 0},
        {14, -1, Fires::OnOne, L"Select an Image to start using %s", kCmdSelectTool, 3, nullptr, 0},
        {15, 29, Fires::OnOne, L"Please select two overlapping elements to use %s", kCmdSelectTool, 3, nullptr, 0},
        {16, -1, Fires::OnOne, L"Please add a shape to the current layer to use %s", kCmdEllipse, 2, nullptr, 0},
        {20, -1, Fires::OnOne, L"Shadow effect is already added", kOwnButton, 0, nullptr, 0},
        {21, -1, Fires::OnOne, L"Bevel and Emboss effect is already added", kOwnButton, 0, nullptr, 0},
        {22, -1, Fires::OnOne, L"Inner glow effect is already added", kOwnButton, 0, nullptr, 0},
        {23, -1, Fires::OnOne, L"Outer glow effect is already added", kOwnButton, 0, nullptr, 0},
        {18, -1, Fires::Always, L"Please select a Shape element to use %s", kCmdSelectTool, 3,
         L"Please select a drawing stroke element to use %s", kCmdSelectTool},
        {19, 28, Fires::OnOne, L"Please select a Draw element to use %s", kCmdSelectTool, 3, nullptr, 0},
        {26, -1, Fires::OnOne, L"Cannot use %s tool while modifying element path", kOwnButton, 0, nullptr, 0},
        {25, -1, Fires::OnZero, L"Please select a shape, image or a text element", kCmdSelectTool, 3, nullptr, 0},
        {24, -1, Fires::OnZero, L"Sketch Effect is already added", kOwnButton, 6, nullptr, 0},
};

constexpr const wchar_t* kAreaInCanvasText = L"Please make a selection in the canvas to start using %s";

// The message with the usage name for its one "%s"; texts without it stand as they are.
void FormatConditionText(wchar_t (&out)[260], const wchar_t* text, const wchar_t* usageName)
{
    const wchar_t* mark = std::wcsstr(text, L"%s");
    if (!mark) {
        std::swprintf(out, 260, L"%ls", text);
        return;
    }
    std::swprintf(out, 260, L"%.*ls%ls%ls", static_cast<int>(mark - text), text, usageName ? usageName : L"", mark + 2);
}

} // namespace

void PresetConditionsWithoutDocument(CommandConditionFlags& flags)
{
    flags = CommandConditionFlags();
    flags.flag[0] = 1;
}

void PresetConditionsWithoutLayer(CommandConditionFlags& flags)
{
    flags = CommandConditionFlags();
    for (int k = 1; k <= 17; ++k)
        flags.flag[k] = k == 7 ? 0 : 1;
}

uint32_t CommandConditionSet(int command)
{
    for (const ConditionRun& run : kConditionRuns)
        if (command >= run.first && command <= run.last)
            return run.set;
    return 0;
}

bool FindCommandExplanation(int command, const wchar_t* usageName, const CommandConditionFlags& flags,
                            CommandExplanation& out)
{
    out = CommandExplanation();
    const uint32_t set = CommandConditionSet(command);
    for (const ConditionText& row : kConditionTexts) {
        const bool inSet = (set & (1u << row.condition)) != 0;
        const bool partnerInSet = row.partner >= 0 && (set & (1u << row.partner)) != 0;
        if (!inSet && !partnerInSet)
            continue;
        const uint8_t value = flags.flag[row.condition];
        bool fires = false;
        switch (row.fires) {
        case Fires::OnOne:
            fires = (inSet && value != 0) || (partnerInSet && flags.flag[row.partner] != 0);
            break;
        case Fires::OnZero:
            fires = value == 0;
            break;
        case Fires::Always:
            fires = true;
            break;
        }
        if (!fires)
            continue;
        const bool zeroText = row.fires == Fires::Always && value == 0;
        const wchar_t* text = zeroText ? row.textWhenZero : row.text;
        const int anchor = zeroText ? row.anchorWhenZero : row.anchor;
        out.condition = row.condition;
        out.tab = row.tab;
        out.anchor = anchor == kOwnButton ? command : anchor;
        if (row.condition == 8 && flags.areaSelection) {
            // The area tool is there but has no area yet: the balloon points into the canvas.
            text = kAreaInCanvasText;
            out.anchor = 0;
            out.overCanvas = true;
        }
        FormatConditionText(out.text, text, usageName);
        return true;
    }
    return false;
}
