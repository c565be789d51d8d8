// CanvasAreaWindow: the child panel of the editor window that holds everything around the canvas: the
// document tab strip (item 1005), the rulers (1001 horizontal, 1002 vertical) and their corner (1003),
// the canvas view (1000) and the column of the tool panel host on the right. It lays them out, passes
// the zoom on, and sits on the path of every child notification (WM_APP + 200 + code): it acts on some
// codes itself and passes every code on to its parent, the editor window.
#pragma once

#include "editor/canvas/CanvasNotify.h"
#include "editor/canvasarea/RulerWindow.h"
#include "foundation/geometry/LGeometry.h"
#include "ui/bars/LTabBar.h"
#include "ui/dialogs/LChildDialog.h"
#include "ui/panels/PanelStacking.h"

#include <memory>

class CanvasAreaPanels;
class ElementOptionsPopup;
enum class ToolPaintKind : int32_t;
class EditablePath;
class LImage;
class PaintValue;
class CanvasView;
class Element;
class Layer;
class LTaskContext;
class SelectedElementSet;
class Tool;
struct WandSettings;

// Items of the canvas area.
constexpr int kCanvasItemId = 1000;
constexpr int kHorizontalRulerId = 1001;
constexpr int kVerticalRulerId = 1002;
constexpr int kRulerCornerId = 1003;
constexpr int kCmdUpdateRulerOrigins = 1004;
constexpr int kDocumentTabsId = 1005;
// The tab strip's commands: a tab was selected, a tab's close button, the new-project button.
constexpr int kCmdTabSelected = 1006;
constexpr int kCmdTabClose = 1007;
constexpr int kCmdTabNewProject = 1008;

class CanvasAreaWindow : public LChildDialog {
public:
    // The canvas is the editor's; the area creates its window as item 1000.
    explicit CanvasAreaWindow(CanvasView* canvas);
    ~CanvasAreaWindow() override;

    void OnInitDialog() override;
    void OnDestroy() override;
    void Layout(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;
    // Shows or hides the rulers and their corner by the rulers-shown flag.
    void UpdateControls() override;

    // A child's notification: the area's own part, then the code is passed on to the editor window
    // (answered with the editor's result; 0 for codes the area keeps).
    LRESULT RouteNotification(int code, WPARAM wparam, LPARAM lparam);

    // --- operations of the editor ---
    // Negative: fit; otherwise the zoom (0.05 .. 32). The rulers follow.
    void SetZoom(float zoom);
    // The canvas's visible page rectangle moved so that it never starts left of or above the page's
    // origin (canvas units); empty without a canvas or before a zoom is set.
    LRectF GetVisibleArea() const;
    // The canvas places a point selection box at (x, y), canvas units (CanvasView::PlacePointBox).
    void PlacePointBox(float x, float y, bool reset);
    // Both rulers take the canvas's zoom, scroll offset and canvas size and repaint.
    void UpdateRulerOrigins();
    // Both rulers take the project's resolution and rebuild their grid lines; the panels take it with the
    // second value (their size fields convert at it).
    void SetResolution(float dotsPerInch, float secondValue);
    // The project's guides become the rulers' (x positions on the horizontal ruler, y on the vertical
    // one); the canvas snaps to them.
    void SetProjectGuides(const std::vector<float>& vertical, const std::vector<float>& horizontal);
    // The grid settings changed: both rulers rebuild their grid lines and the canvas repaints.
    void RefreshGrid();
    // The rulers-shown flag ("RulerDisplay" in section "Options", default 1); shown rulers take the
    // canvas's origins; then the layout, a full repaint and the canvas's scroll range.
    void ApplyRulerSetting();
    void ShowRulers(bool shown);
    bool RulersShown() const { return m_rulersShown; }
    // A tab for the project, selected; the tab size is set at the first.
    void AddProjectTab(const wchar_t* name, void* project);
    // Removes the project's tab and selects the other's; the canvas's tools go.
    void RemoveProjectTab(void* project, void* projectToSelect);
    void SelectProjectTab(void* project);

    // The column's width: 172 horizontal dialog units, or the width of "Restore" in the host's font
    // and 2 x 7 units when no panel is docked and visible.
    int ColumnWidth() const;

    CanvasView* Canvas() const { return m_canvas; }
    LTabBar& Tabs() { return m_tabs; }
    RulerWindow& HorizontalRuler() { return m_horizontalRuler; }
    RulerWindow& VerticalRuler() { return m_verticalRuler; }
    // The column the tool panel host fills with its panels.
    OptionPanelHost& PanelHost() { return m_panelHost; }
    // The side bar the editor gives the area in place of its own column (before the area's window is
    // made): the area makes its window, lays it out at the column and destroys it with its own.
    void SetSideBar(LChildDialog* sideBar) { m_sideBar = sideBar; }
    LChildDialog* SideBar() const { return m_sideBar; }
    // The box of the last tool bounds announced (notification 27), canvas units.
    const LRectF& LastToolBounds() const { return m_lastToolBounds; }

    // --- the centre guide (the mirror axis), on one ruler at a time (CanvasAreaRoutes.cpp) ---
    // On the vertical ruler (a horizontal line across the canvas) or the horizontal one; the other's is
    // hidden.
    void ShowCentreGuide(bool onVerticalRuler);
    void HideCentreGuide();
    // To the other ruler.
    void ToggleCentreGuide();
    // The shown one back to the centre.
    void RecentreCentreGuide();
    // 1 on the vertical ruler, 2 on the horizontal one, 0 none.
    int WhichCentreGuide() const;
    bool IsCentreGuideCentred() const;

    // --- what the area asks of the layers above (installed by the shell; not owned, may be null) ---
    void SetPanels(CanvasAreaPanels* panels) { m_panels = panels; }
    CanvasAreaPanels* Panels() const { return m_panels; }
    // The selected-element set of the current project (the editor's; not owned, may be null).
    void SetSelection(SelectedElementSet* selection) { m_selection = selection; }
    SelectedElementSet* Selection() const { return m_selection; }

    // --- the editor's operations on the canvas, its tools and the panels (CanvasAreaOperations.cpp) ---
    // The rendered project image (and the upper part above the live layer, or null) goes to the canvas;
    // the rulers follow.
    void SetProjectImage(LImage& image, LImage* upper);
    // Notification 46 with the current layer: its element list is filled again.
    void RefillCurrentLayer();
    // The element's row in the layers panel shows its display name.
    void ElementNameChanged(Element* element);
    // The option panel of the selected element or of the tool (null: of the tool key) loads its values;
    // the Information panel shows the tool's box.
    void ShowPanelForTool(Tool* tool);
    // Command 2178: the Information panel expands (on) or collapses; "EnableInfoPanel" (section
    // "Settings") keeps the choice. False when there is no Information panel (the choice is kept all the same).
    bool ShowInfoPanel(bool on);
    // With the tool key "fill" or "wand": that widget with the settings becomes the canvas's widget and
    // the canvas enters widget mode. False for other keys or when no widget was made.
    bool StartFillWidget(const WandSettings& settings);
    // The path the canvas kept after its last drag (the caller owns it); null when there is none.
    EditablePath* TakeFinishedPath();
    // With the tool key "crop": the crop panel runs its crop (WM_COMMAND 3002).
    void CropCommand();
    // Before a save: with a text tool that types into its text, or an image tool, current, the change the
    // canvas holds back until the typing rests is announced at once (notification 7).
    void ApplyPendingToolEdit();
    // The element type the panels serve (-1: by the tool key); the canvas shows its cursor again.
    void SetToolPanelForType(int32_t type);
    // The crop panel's crop and cancel buttons (items 1020 and 1021).
    void EnableCropButtons(bool on);
    // The rotate panel shows the selected element's rotation (on) or is hidden.
    void RotateCommand(bool on);
    // The pixel brush panel, while it is shown, takes the command.
    void PixelBrushCommand(int command);
    // The element tools of the canvas of the type whose elements are selected.
    int CountToolsOfType(int32_t type) const;
    // The current tool's stroke and fill paints, and the colours of its drop shadow and glow (what a
    // copy of its effects carries), as the tool settings would build them for its kind; false (out
    // untouched) without a tool or for a kind without that paint.
    bool GetToolStrokePaint(PaintValue& out) const;
    bool GetToolFillPaint(PaintValue& out) const;
    bool GetToolShadowPaint(PaintValue& out) const;
    bool GetToolGlowPaint(PaintValue& out) const;
    // The colour panel takes the paint; with apply the tool panel takes it too.
    void SetColourPanelPaint(const PaintValue& paint, bool apply);
    // The effect panels show whether the element has each effect.
    void ShowEffectPanels(Element* element);
    // The tool of the element becomes the canvas's current tool; false when the canvas has none for it.
    bool SelectElementTool(Element* element);
    // The Information panel shows the element's box.
    void ShowElementInfo(Element* element);
    // The layer becomes the current one of the set, with nothing selected; the change is announced.
    void SetCurrentLayer(Layer* layer);
    // The tool joins the canvas's element tools (scaled to the zoom, marked new) unless one for its element
    // is there already; false then (the caller keeps the tool).
    bool AddElementTool(Tool* tool);
    // True while a drag on the canvas would draw a shape or a path: the host is not busy, the canvas's mode
    // draws (line, box, circle, freehand, pixel brush, erase, click path), the current tool is none or a
    // path tool, and the tool key is not "pathtext".
    bool IsShapeDrawingMode() const;
    // With a multiple selection current: its member at the index edits alone as the current tool.
    void SelectGroupMember(int index);
    // True when the host is not busy and the current tool is an image's (which crops its picture).
    bool IsCropToolCurrent() const;
    // The host's crop command; with an image's tool current, notification 15 with that tool.
    void CropToolCommand();
    // Text tools that do not type into their text stop their caret blink.
    void StopTextTimers();
    // The text panel's height; 0: the canvas's page height on screen.
    void SetTextPanelHeight(int height);
    // The faded "Click to Add Text" follows the pointer in the text settings and the stroke paint.
    void PreviewClickToAddText();
    // Pen types (commands 2228 to 2230): value 0, 1 or 2 sends the pen panel WM_COMMAND 4003, 4005 or 4004.
    void SendPanelCommand(int value);
    // The layer's elements become the set's (the current layer only); with fillList the layers panel lists
    // them again; unless quiet, notification 109 re-lays the panels out.
    void SetLayerElements(Layer* layer, Element* elements, bool fillList, LTaskContext* task, bool quiet);
    // A flag of the canvas view; a change updates the canvas's scroll range.
    void SetCanvasFlag(bool value);

    // --- the operations that live with the tool registry (CanvasAreaToolRouting.cpp) ---
    // Whether the effect may be added to the active tool's element: false without an active tool or
    // while the effect's panel shows (the element has it already), else whether the tool takes it.
    bool CanUseDropShadow() const;
    bool CanUseBevelEmboss() const;
    bool CanUseInnerGlow() const;
    bool CanUseOuterGlow() const;
    // Select All within a visible current layer: every selectable element becomes selected, announced
    // with no sender.
    void SelectAllInLayer();
    // The tab's hover text: the full name when the tab's title does not fit its room, else none.
    void UpdateTabTooltip(TabBarTab* tab, const wchar_t* fullName);
    // The keyboard focus is the canvas window, or the floating tool window (or a window in it).
    bool IsCanvasFocused() const;
    // A key the editor forwards: with the canvas focused and free to pan, the canvas's key press
    // decides; Enter while the current layer's row is renaming finishes the rename (true); otherwise the
    // canvas takes the focus and its key press decides.
    bool OnKeyPress(int key);

    // --- the floating tool window (CanvasAreaFloatingTools.cpp) ---
    // The editor's object toolbar while the feature pair "QUORVELFloatingtoolsnewon" / "...off" is on
    // (not owned; null otherwise).
    void SetFloatingTools(ElementOptionsPopup* popup) { m_floatingTools = popup; }
    ElementOptionsPopup* FloatingTools() const { return m_floatingTools; }
    // Command 2211: with the floating tools on and an element tool current, the window takes that tool
    // and its close timer stops; true when the caller is to place it again.
    bool FloatingToolsCommand();
    // The area's window goes: the floating tool window handed over is deleted after the current message
    // of the loop window (its deferred deletions), and the area forgets it.
    void ReleaseFloatingTools(std::unique_ptr<ElementOptionsPopup> popup, LWindow& loopWindow);
    // Part 0 to 8 (the window's items) enabled or disabled; parts 0 and 1 (border and fill colour) also
    // enable or disable the colour panel's stroke or fill swatch. Other parts do nothing.
    void EnableFloatingTools(int part, bool enable);

private:
    bool ReadToolPaint(ToolPaintKind kind, PaintValue& out) const;
    // Notification 34: the rulers take the point; both blocks are freed.
    // Notification 70: a balloon with the text over the canvas, at the canvas point packed in at (x in
    // the low word, y in the high word) or at the canvas's centre when at is 0. Only a notification
    // sent from this thread is shown (its text is the sender's).
    void ShowCanvasBalloon(const wchar_t* text, LPARAM at);
    void TakePointerReport(WPARAM wparam, LPARAM lparam);
    // The rows the area acts on alone (CanvasAreaRoutes.cpp); true when the code stays here.
    bool RouteOwnRow(int code, WPARAM wparam, LPARAM lparam);
    // Notification 2 (a panel applied a setting) without a tool or widget on the canvas: the text key's
    // "Click to Add Text" follows the text settings ("Yx5c"), and an open burst of strokes ends.
    void PanelSettingApplied();
    // Notifications 106 and 114: the canvas keeps a floating window's area (its window rectangle, or
    // the screen rectangle given) out of its hit testing.
    void AddFloatingHintArea(const RECT* screen, HWND window);
    // Notifications 150 and 151: a text tool that types into its text shows its caret and selection
    // again, the caret blinking.
    void RefreshTextEditing();
    // Notification 154: the balloon "Click here to change the font color" at the colour panel's text
    // colour button, while that button shows.
    void ShowFontColourTip();
    // Notification 25: the canvas's current tool goes; with hand-over its bounds reach the editor as a
    // block of the canvas's ledger.
    void ClearCanvasTool(bool handOver);
    // Notification 58: the canvas's live stroke takes a built-in stroke kind (the custom brush's stamp
    // comes through the editor, which checks it against its panel).
    void TakeStrokeKind(WPARAM kind);
    // Notifications 102 and 103: a pending change of the current tool is applied, then with rotate the
    // tool takes the rotation and its element is told (command 14 for a path-editing tool, else
    // notification 7).
    void GiveToolRotation(float degrees, bool rotate);
    // Notification 109: the area and the panels are laid out again (with showOpen every open panel is
    // shown again); a 109 the panels send meanwhile stays here.
    void RelayPanels(bool showOpen);
    // A centre guide went: the panel follows (with updatePanel), the editor hears 92 (0, 0), the rulers
    // and the canvas follow.
    void CentreGuideRemoved(bool updatePanel);
    // The canvas's mirror axis, the Center Guide panel and the scroll range follow the centre guide.
    void CentreGuideMoved();
    void UpdateCentreGuidePanel();

    CanvasView* m_canvas;
    LTabBar m_tabs;
    RulerWindow m_horizontalRuler{true};
    RulerWindow m_verticalRuler{false};
    RulerCornerWindow m_corner;
    OptionPanelHost m_panelHost{nullptr};
    LChildDialog* m_sideBar = nullptr; // not owned
    bool m_rulersShown = true;
    bool m_tabSizeSet = false;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    LRectF m_lastToolBounds = {0, 0, 0, 0};
    CanvasAreaPanels* m_panels = nullptr;           // not owned
    SelectedElementSet* m_selection = nullptr;      // not owned
    ElementOptionsPopup* m_floatingTools = nullptr; // not owned
    bool m_relayingPanels = false;
};
