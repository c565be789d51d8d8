// The view's commands: zoom, rulers, full screen, the Information panel, hand mode and Options.
#include "shell/controllers/EditorControllers.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/ZoomSteps.h"
#include "foundation/settings/LSettings.h"
#include "shell/EditorWindow.h"
#include "shell/commands/CommandStubTable.h"
#include "shell/options/OptionsSheet.h"
#include "shell/settings/OptionSettings.h"
#include "shell/statusbar/ZoomControl.h"

#include <cmath>

namespace {

constexpr float kMenuZoomFactors[] = {0.1f, 0.25f, 0.5f, 0.75f, 1.0f, 2.0f, 4.0f};
constexpr float kMenuHighZoomFactors[] = {8.0f, 16.0f, 32.0f};
static_assert(sizeof(kMenuZoomFactors) / sizeof(kMenuZoomFactors[0]) == kCmdZoom400 - kCmdZoom10 + 1);
static_assert(sizeof(kMenuHighZoomFactors) / sizeof(kMenuHighZoomFactors[0]) == kCmdZoom3200 - kCmdZoom800 + 1);

} // namespace

const CommandRow* ViewController::Rows(size_t& count) const
{
    static const CommandRow rows[] = {
            {kCmdZoom10, kCmdZoom400, nullptr,
             [](EditorWindow& editor, int id) { editor.ZoomBy(kMenuZoomFactors[id - kCmdZoom10]); }},
            {kCmdZoom800, kCmdZoom3200, nullptr,
             [](EditorWindow& editor, int id) { editor.ZoomBy(kMenuHighZoomFactors[id - kCmdZoom800]); }},
            {kCmdZoomFit, kCmdZoomFit, nullptr, [](EditorWindow& editor, int) { editor.ZoomBy(-1.0f); }},
            // The status bar's zoom control changed: its percent becomes the canvas zoom.
            {kZoomCommandDefault, kZoomCommandDefault, [](EditorWindow& editor) { return editor.m_current != nullptr; },
             [](EditorWindow& editor, int) {
                 editor.ZoomBy(static_cast<float>(editor.m_statusBar.Zoom().Position()) / 100.0f);
             }},
            {kCmdZoomIn, kCmdZoomOut,
             [](EditorWindow& editor) { return editor.m_canvas && editor.m_canvas->Zoom() > 0.0f; },
             [](EditorWindow& editor, int id) {
                 const int percent = static_cast<int>(std::lround(editor.m_canvas->Zoom() * 100.0f));
                 editor.ZoomBy(id == kCmdZoomIn ? ZoomInFromPercent(percent) : ZoomOutFromPercent(percent));
             }},
            {kCmdZoomActualSize, kCmdZoomActualSize,
             [](EditorWindow& editor) { return editor.m_current && editor.m_current->currentProject; },
             [](EditorWindow& editor, int) {
                 HDC screen = GetDC(nullptr);
                 const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
                 if (screen)
                     ReleaseDC(nullptr, screen);
                 const int resolution = editor.m_current->currentProject->resolution > 0
                                                ? editor.m_current->currentProject->resolution
                                                : 72;
                 editor.ZoomBy(static_cast<float>(dpi) / resolution);
             }},
            {kCmdEnableRulers, kCmdEnableRulers, nullptr,
             [](EditorWindow& editor, int) {
                 const bool shown = ReadSettingInt(L"Options", L"RulerDisplay", 1) != 0;
                 WriteSettingInt(L"Options", L"RulerDisplay", shown ? 0 : 1);
                 editor.OnCanvasNotification(kOptionsNotifyUnitChanged, 0, 0);
                 editor.CommitEdit();
             }},
            {kCmdViewFullscreen, kCmdViewFullscreen, nullptr,
             [](EditorWindow& editor, int) { editor.ShowFullScreenPreview(); }},
            {kCmdOptions, kCmdOptions, nullptr, [](EditorWindow& editor, int) { editor.ShowOptions(); }},
            {kCmdHandTool, kCmdHandTool, nullptr, [](EditorWindow& editor, int) { editor.ToggleHandMode(); }},
            {kCmdDisplayInfoPanel, kCmdDisplayInfoPanel, nullptr,
             [](EditorWindow& editor, int) {
                 // "Display Info Panel": the Information panel expands or collapses; the menu entry shows
                 // which.
                 const bool on = !IsInfoPanelEnabled();
                 const bool shown = editor.m_canvasArea && editor.m_canvasArea->ShowInfoPanel(on);
                 if (HMENU menu = editor.GetMenu())
                     CheckMenuItem(menu, kCmdDisplayInfoPanel, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
                 // Until the panels' library makes the Information panel the choice is only kept; the hint
                 // says so.
                 if (!shown)
                     editor.ShowHint(kCommandNotBuiltText);
             }},
    };
    count = sizeof(rows) / sizeof(rows[0]);
    return rows;
}

bool ViewController::RunViewToggle(EditorWindow& editor, int id)
{
    return editor.ToggleViewOption(id);
}
