// The tool buttons' checked states after a tool change and the tips shown when a tool is chosen.
#include "shell/EditorWindow.h"

#include "document/bases/Element.h"
#include "document/project/Layer.h"
#include "document/records/EffectStyles.h"
#include "editor/canvas/CanvasView.h"
#include "editor/selection/AreaSelectionAccess.h"
#include "foundation/settings/FeatureFlags.h"
#include "foundation/memory/LOptionalValue.h"
#include "foundation/settings/LSettings.h"
#include "shell/EditorTools.h"
#include "tools/ColourPanelAccess.h"
#include "tools/ToolCommands.h"
#include "ui/bars/LTabbedToolBar.h"

#include <cwchar>

namespace {

// The tool buttons checked by equality with the current tool's command.
constexpr int kPlainToolButtons[] = {kCmdCrop,       kCmdEraser,  kCmdRectangular, kCmdElliptical, kCmdLasso,
                                     kCmdMagicWand,  kCmdLine,    kCmdEllipse,     kCmdCircle,     kCmdStar,
                                     kCmdBubble,     kCmdPolygon, kCmdTriangle,    kCmdPencil,     kCmdBrush,
                                     kCmdSprayPaint, kCmdMarker,  kCmdCrayon,      kCmdPolyLine};

// The area selections and the picture the "Select Area" button takes for each.
struct AreaPicture {
    int command;
    int icon;
};
constexpr AreaPicture kAreaPictures[] = {{kCmdRectangular, -2087},
                                         {kCmdElliptical, -2088},
                                         {kCmdLasso, -2089},
                                         {kCmdMagicWand, -2090},
                                         {kCmdSelectionBrush, -2095}};

constexpr const wchar_t* kStraightLineTip = L"Hold Shift key while drawing to make a straight line";
constexpr int kStraightLineTipShows = 10;
constexpr int kShapeTipShows = 5;
constexpr int kKnifeTipShows = 5;

// An element of the layer draws a glow, which the knife's pieces lose.
bool LayerHasGlow(const Layer* layer)
{
    for (const Element* element = layer ? layer->elements : nullptr; element; element = element->next) {
        ShadowHolder shadow;
        LOptionalValue bevel;
        GlowHolder glows;
        element->GetEffects(shadow, bevel, glows);
        if (glows.first || glows.second)
            return true;
    }
    return false;
}

bool IsSelectCommand(int command)
{
    return command == kCmdSelectTool || command == kCmdSelectTabSelect || command == kCmdDrawingSelect ||
           command == kCmdBannerSelect || command == kCmdEffectsSelect || command == kCmdSelectAlias;
}

} // namespace

void EditorWindow::UpdateToolButtons(int command)
{
    if (!m_toolBar)
        return;
    if (command < 0) {
        const wchar_t* key = CurrentToolKey();
        command = key && key[0] ? ToolCommandFromKey(key) : kCmdSelectTool;
    }
    LTabbedToolBar& bar = *m_toolBar;
    const bool select = IsSelectCommand(command);
    bar.SetCommandChecked(kCmdSelectTool, select);
    bar.SetCommandChecked(kCmdSelectTabSelect, select);
    if (GetFeatureFlag(L"Ohmd"))
        bar.SetCommandChecked(kCmdDrawingSelect, select);
    if (GetFeatureFlag(L"XSMc"))
        bar.SetCommandChecked(kCmdBannerSelect, select);
    if (GetFeatureFlag(L"Quec"))
        bar.SetCommandChecked(kCmdEffectsSelect, select);
    if (GetFeatureFlag(L"Z1fk"))
        bar.SetCommandChecked(kCmdSelectionBrush, command == kCmdSelectionBrush);
    for (int button : kPlainToolButtons)
        bar.SetCommandChecked(button, command == button);
    if (GetFeatureFlag(L"AHdf")) {
        bool area = false;
        for (const AreaPicture& picture : kAreaPictures) {
            if (picture.command != command || (command == kCmdSelectionBrush && !GetFeatureFlag(L"Z1fk")))
                continue;
            bar.SetCommandIcon(kCmdSelectArea, picture.icon);
            area = true;
        }
        bar.SetCommandChecked(kCmdSelectArea, area);
    }
    const AreaSelectionAccess* area = m_canvas ? FindAnyAreaSelection(m_canvas->GetActiveTool()) : nullptr;
    bar.SetCommandChecked(kCmdSelectInverse, area && area->IsSelectionInverted());
    if (GetFeatureFlag(L"Skyh")) {
        bar.SetCommandChecked(kCmdHomeText,
                              command == kCmdText || command == kCmdCurvedText || command == kCmdHomeText);
    } else if (GetFeatureFlag(L"Pf4h")) {
        bar.SetCommandChecked(kCmdHomeText, command == kCmdText || command == kCmdHomeText);
        bar.SetCommandChecked(kCmdCurvedText, command == kCmdCurvedText);
    } else {
        bar.SetCommandChecked(kCmdText, command == kCmdText);
        bar.SetCommandChecked(kCmdCurvedText, command == kCmdCurvedText);
    }
    bar.SetCommandChecked(kCmdDrawingPen, command == kCmdPenTool);
    if (GetFeatureFlagByKeys(L"QUORVELPresetbrushes2on", L"QUORVELPresetbrushes2off"))
        bar.SetCommandChecked(kCmdCustomBrushChecked, command == kCmdCustomBrushTool);
    else
        bar.SetCommandChecked(kCmdCustomBrushTool, command == kCmdCustomBrushTool);
    bar.SetCommandChecked(GetFeatureFlag(L"Bu0f") ? kCmdPixelBrushOptions : kCmdPixelBrush, command == kCmdPixelBrush);
    bar.SetCommandChecked(kCmdBezierCurve, command == kCmdBezierCurve);
    if (GetFeatureFlag(L"Pfdf"))
        bar.SetCommandChecked(kCmdRectangleOptions, command == kCmdRectangle || command == kCmdRoundedRectangle);
    else
        bar.SetCommandChecked(kCmdRectangle, command == kCmdRectangle);
    bar.SetCommandChecked(kCmdHomePen, (command >= kCmdPencil && command <= kCmdCrayon) ||
                                               command == kCmdCustomBrushTool || command == kCmdPixelBrush);
    if (GetFeatureFlagByKeys(L"QUORVELAddknifeon", L"QUORVELAddknifeoff"))
        bar.SetCommandChecked(kCmdKnife, command == kCmdKnife);
    bar.SetCommandChecked(kCmdHandTool, m_canvas && m_canvas->IsPanToolOn());
    // The colour window's own fill and eyedropper buttons follow the tool as well.
    if (ColourPanelAccess* colour = m_tools ? m_tools->PanelHost()->ColourPanel() : nullptr)
        colour->SetToolButtons(command == kCmdFill, command == kCmdEyedropper);
}

void EditorWindow::ShowToolTip(int command)
{
    if (command == kCmdLine || (command >= kCmdPencil && command <= kCmdCrayon) || command == kCmdCustomBrushTool) {
        const int shown = ReadSettingInt(L"Settings", L"StraightDrawInfo", 0);
        if (shown < kStraightLineTipShows) {
            WriteSettingInt(L"Settings", L"StraightDrawInfo", shown + 1);
            ShowHint(kStraightLineTip);
        }
        return;
    }
    if ((command >= kCmdEllipse && command <= kCmdTriangle) || (command >= kCmdCircle && command <= kCmdBubble) ||
        command == kCmdRoundedRectangle || command == kCmdRectangle) {
        ShowShapeTip(command);
        return;
    }
    if (command == kCmdKnife)
        ShowKnifeTip();
}

void EditorWindow::ShowShapeTip(int command)
{
    if (m_shapeTipShown || !GetFeatureFlagByKeys(L"QUORVELShapedrawtip4on", L"QUORVELShapedrawtip4off"))
        return;
    const int shown = ReadSettingInt(L"Settings", L"ShapeDrawingInfo", 0);
    if (shown >= kShapeTipShows)
        return;
    wchar_t text[260];
    if (command == kCmdEllipse) {
        std::swprintf(
                text, 260,
                L"Click on the canvas to add an ellipse. Click and drag to create an ellipse of a specific size.");
    } else {
        const wchar_t* key = ToolKeyFromCommand(command);
        if (!key)
            return;
        std::swprintf(text, 260, L"Click on the canvas to add a %ls. Click and drag to create a %ls of specific size.",
                      key, key);
    }
    m_shapeTipShown = true;
    WriteSettingInt(L"Settings", L"ShapeDrawingInfo", shown + 1);
    ShowHint(text);
}

void EditorWindow::ShowKnifeTip()
{
    const int shown = ReadSettingInt(L"Settings", L"KnifeToolTip", 0);
    if (shown > kKnifeTipShows)
        return;
    if (!m_knifeGlowWarned && LayerHasGlow(m_selection.CurrentLayer())) {
        m_knifeGlowWarned = true;
        if (m_knifeLineTipShown) {
            ShowHint(L"Glow effects are not supported and will be removed.");
            return;
        }
        // The warning carries the straight-line tip, which then counts as shown.
        m_knifeLineTipShown = true;
        WriteSettingInt(L"Settings", L"KnifeToolTip", shown + 1);
        ShowHint(L"Hold Alt key to draw a straight line. Glow effects are not supported and will be removed.");
        return;
    }
    if (m_knifeLineTipShown)
        return;
    m_knifeLineTipShown = true;
    WriteSettingInt(L"Settings", L"KnifeToolTip", shown + 1);
    ShowHint(L"Hold Alt key to draw a straight line.");
}
