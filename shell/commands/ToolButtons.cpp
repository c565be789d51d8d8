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
constexpr int kPlainToolButtons[] = {2053, 2052, 2058, 2059, 2060, 2061, 2054, 2063, 2111, 2112,
                                     2113, 2064, 2065, 2067, 2068, 2069, 2070, 2072, 2066};

// The area selections and the picture the "Select Area" button takes for each.
struct AreaPicture {
    int command;
    int icon;
};
constexpr AreaPicture kAreaPictures[] = {{2058, -2087}, {2059, -2088}, {2060, -2089}, {2061, -2090}, {2286, -2095}};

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
    return command == 2057 || command == 2225 || command == 2224 || command == 2248 || command == 2249 ||
           command == 2103;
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
    bar.SetCommandChecked(2057, select);
    bar.SetCommandChecked(2225, select);
    if (GetFeatureFlag(L"Ohmd"))
        bar.SetCommandChecked(2224, select);
    if (GetFeatureFlag(L"XSMc"))
        bar.SetCommandChecked(2248, select);
    if (GetFeatureFlag(L"Quec"))
        bar.SetCommandChecked(2249, select);
    if (GetFeatureFlag(L"Z1fk"))
        bar.SetCommandChecked(2286, command == 2286);
    for (int button : kPlainToolButtons)
        bar.SetCommandChecked(button, command == button);
    if (GetFeatureFlag(L"AHdf")) {
        bool area = false;
        for (const AreaPicture& picture : kAreaPictures) {
            if (picture.command != command || (command == 2286 && !GetFeatureFlag(L"Z1fk")))
                continue;
            bar.SetCommandIcon(2276, picture.icon);
            area = true;
        }
        bar.SetCommandChecked(2276, area);
    }
    const AreaSelectionAccess* area = m_canvas ? FindAnyAreaSelection(m_canvas->GetActiveTool()) : nullptr;
    bar.SetCommandChecked(2135, area && area->IsSelectionInverted());
    if (GetFeatureFlag(L"Skyh")) {
        bar.SetCommandChecked(2252, command == 2056 || command == 2208 || command == 2252);
    } else if (GetFeatureFlag(L"Pf4h")) {
        bar.SetCommandChecked(2252, command == 2056 || command == 2252);
        bar.SetCommandChecked(2208, command == 2208);
    } else {
        bar.SetCommandChecked(2056, command == 2056);
        bar.SetCommandChecked(2208, command == 2208);
    }
    bar.SetCommandChecked(2227, command == 2071);
    if (GetFeatureFlagByKeys(L"QUORVELPresetbrushes2on", L"QUORVELPresetbrushes2off"))
        bar.SetCommandChecked(2231, command == 2160);
    else
        bar.SetCommandChecked(2160, command == 2160);
    bar.SetCommandChecked(GetFeatureFlag(L"Bu0f") ? 2267 : 2161, command == 2161);
    bar.SetCommandChecked(2073, command == 2073);
    if (GetFeatureFlag(L"Pfdf"))
        bar.SetCommandChecked(2288, command == 2289 || command == 2287);
    else
        bar.SetCommandChecked(2289, command == 2289);
    bar.SetCommandChecked(2212, (command >= 2067 && command <= 2072) || command == 2160 || command == 2161);
    if (GetFeatureFlagByKeys(L"QUORVELAddknifeon", L"QUORVELAddknifeoff"))
        bar.SetCommandChecked(2237, command == 2237);
    bar.SetCommandChecked(2240, m_canvas && m_canvas->IsPanToolOn());
    // The colour window's own fill and eyedropper buttons follow the tool as well.
    if (ColourPanelAccess* colour = m_tools ? m_tools->PanelHost()->ColourPanel() : nullptr)
        colour->SetToolButtons(command == 2043, command == 2051);
}

void EditorWindow::ShowToolTip(int command)
{
    if (command == 2054 || (command >= 2067 && command <= 2072) || command == 2160) {
        const int shown = ReadSettingInt(L"Settings", L"StraightDrawInfo", 0);
        if (shown < kStraightLineTipShows) {
            WriteSettingInt(L"Settings", L"StraightDrawInfo", shown + 1);
            ShowHint(kStraightLineTip);
        }
        return;
    }
    if ((command >= 2063 && command <= 2065) || (command >= 2111 && command <= 2113) || command == 2287 ||
        command == 2289) {
        ShowShapeTip(command);
        return;
    }
    if (command == 2237)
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
    if (command == 2063) {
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
