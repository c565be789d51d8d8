// EditorWindow: the one editor object of the process, on the application frame. It owns the open
// documents and the current one, the canvas view (which fills the client area below the command bar
// until the canvas area exists), the selected-element set and the edit cycle with its background
// render thread. Every change to a project runs between BeginEdit and CommitEdit.
#pragma once

#include "editor/edit/EditCycle.h"
#include "editor/files/InsertedImagePlacement.h"
#include "foundation/geometry/LGeometry.h"
#include "editor/selection/SelectedElementSet.h"
#include "shell/AppMainWindow.h"
#include "shell/commands/CommandIds.h"
#include "shell/commands/CommandConditions.h"
#include "shell/ribbon/RibbonBuilder.h"
#include "shell/dialogs/SmallOperations.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BezierTool;
struct BannerSize;
class ElementPreset;
class ImageProperties;
class TabletStylusPlugin;
class CanvasAreaWindow;
class Element;
class PaintValue;
class LImage;
class LTaskContext;
class OptionsTabletInput;
struct OptionsProjectFigures;
class CanvasView;
class EditablePath;
class EditorController;
class EditorTools;
class Element;
class EditorWindow;
class ElementMultiSelectTool;
class ElementOptionsPopup;
class GalleryListView;
class Layer;
class PenProperties;
struct PixelCell;
class PresetGallerySource;
class PreviewDialog;
class Project;
class ProjectDocument;
class Element;
class LGdipPath;
class LImage;
class StartScreenDialog;
class Tool;
class UndoActionGroup;

// The frame timer that shows the start screen once the run's message loop is going (200 ms, again
// while the frame is not the active window or the welcome overlay is due).
constexpr UINT_PTR kStartScreenTimer = 0;
constexpr UINT kStartScreenDelay = 200;
// The canvas view's item id in the frame.
constexpr int kCanvasViewItemId = 1200;
// The frame timer that retries opening passed files while a modal window is open.
constexpr UINT_PTR kPendingPathsTimer = 1;
constexpr UINT kPendingPathsDelay = 250;
// Posted to the editor after a fill: the fill or wand widget that asked for it ends (wParam the widget).
constexpr UINT kMsgEndFilledWidget = WM_APP + 79;

// What the tool layer installs into the editor (each may be null: nothing happens).
struct EditorToolHooks {
    // An element from a finished drag (anchors in page pixels; the mirrored twin or null); true when
    // one was created. The paths stay the caller's unless the creator takes one over (it is then null).
    bool (*createFromDrag)(EditorWindow& editor, EditablePath*& path, EditablePath*& mirrored) = nullptr;
    // A tool command (the Select tool 2057, the Pen 2071, ...) picks its tool.
    void (*selectTool)(EditorWindow& editor, int command) = nullptr;
};
// Installs the hooks; the previous ones are answered.
EditorToolHooks SetEditorToolHooks(const EditorToolHooks& hooks);
const EditorToolHooks& GetEditorToolHooks();
// The canvas area's brush-size step of the stroke tools ("]" bigger, "[" smaller); null does nothing.
using BrushSizeStepHook = void (*)(EditorWindow& editor, bool bigger);
// Installs the step; the previous one is answered.
BrushSizeStepHook SetBrushSizeStepHook(BrushSizeStepHook hook);
// The tool edits text now (a rich text out of box mode, or a curved text): keys type instead of
// reaching the shortcuts.
bool IsEditingText(const Tool* tool);

class EditorWindow : public AppMainWindow, public FrameKeyboardHandler, public EditCycleHost {
    // The controllers act on the editor for their concern.
    friend class ToolController;
    friend class DocumentController;
    friend class ElementController;
    friend class ClipboardController;
    friend class ViewController;
    friend class CommandBarController;

public:
    EditorWindow();
    ~EditorWindow() override;

    // The frame's window operations: creation (menus, command bar, canvas), destruction (the canvas
    // goes and the swap files of the user data folder are deleted), after-show, may-close, command
    // states, commands and activation of the program.
    void OnInitDialog() override;
    void OnDestroy() override;
    void OnAfterShow() override;
    bool OnCancel() override;
    void UpdateControls() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void OnApplicationActivated() override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The argument handler of the frame: OpenPassedFiles, result 0.
    int32_t HandleArguments(int count, const wchar_t* const* arguments, wchar_t* reply) override;
    // Opens the files of a command line or of another instance: while a modal window is open they
    // wait for the 250 ms retry timer; "-animate" and a plain file name opens that file of the user
    // data folder; otherwise each path is opened in turn. Paths of another machine (UNC) and device
    // paths are refused.
    void OpenPassedFiles(int count, const wchar_t* const* paths, int32_t* result);
    // Opens a file as a new current document (shell/documents/EditorOpenFile.cpp): a project file is
    // read under "Loading File", an SVG file imported, any other picture becomes a project of its size
    // holding it as one image element (no undo step). A missing file or an empty path ends quietly; a
    // file that fails says so and adds no document. With addToRecent the path goes first in the
    // recent-file list (not for ".pdf" and ".eps"). True when a document was added.
    bool OpenFile(const wchar_t* path, bool addToRecent, bool fromRecovery, bool quiet);
    // A failure of a document command's long work, with the title "Error" (the loading task's report).
    void ShowDocumentMessageFor(HWND owner, const wchar_t* text);
    // Open (2001, 2101): the Open dialog, then OpenFile with the chosen path.
    void OpenFileFromDialog();
    // The editor's recent-file entry of the command (3501 to 3510: the n-th entry the editor opens).
    void OpenEditorRecentFile(int command);
    // Add Image (2006): one image element per file on the current layer (the dialog asks when paths is
    // empty), each its own "%s Creation" step; with selectTool the Select tool becomes current first
    // (shell/documents/EditorInsertImages.cpp).
    void InsertImages(const std::vector<std::wstring>& paths, bool selectTool);
    // Add Watermark (2148 asks for the picture; 2150 to 2159 take a recent file): a watermark on a new
    // layer, one "Watermark" step (EditorInsertCommands.cpp).
    void InsertWatermark(const wchar_t* path);
    // Insert Frame (2141): the frame picture at the canvas size on a new layer, one "Insert Frame" step.
    void InsertFrame();
    // The colorize brush (2291): a transparent picture of the canvas size on a new layer, one "Colorize"
    // step, for the brush to paint.
    void StartColorizeBrush();
    // Insert Clipart (2020): the chooser's file placed like one inserted picture, or an SVG's elements
    // added to the current layer as one step.
    void InsertClipArt();
    // A new project from the clipboard (2108 without prompts): its picture at its size on a white
    // ground, else the double view size with copied elements pasted. The document is taken over (and
    // deleted on failure). NewProjectWithPrompt asks first (EditorClipboardProjects.cpp).
    ProjectDocument* NewProjectFromClipboard(ProjectDocument* document, bool withoutPrompts);
    ProjectDocument* NewProjectWithPrompt();
    // A pixel-art project (2162): zoom 1600 %, the Pixel Brush current.
    ProjectDocument* NewPixelArtProject();
    // Save (2002) and Save As (2003): the current document through the save dispatch; on success it
    // takes the path and name, is unchanged and goes first in the recent files (EditorSave.cpp).
    bool SaveProject(bool saveAs);
    // Resize Canvas (2040), Resize Image (2039) and the aspect ratios (3800 to 3811, index 0 to 11)
    // (EditorCanvasSize.cpp). Each is one "Resize" step.
    void ResizeCanvasCommand();
    void ResizeImageCommand();
    void ChangeAspectRatio(int index);
    // The canvas-size change reaches the tools that keep the canvas's size.
    void RecreateCurrentTool();
    // A document made current: the wand and fill sample it again, the path and area tools start again
    // on it, the eraser gives way to Select on an empty layer and the pixel brush to the Pencil.
    void FollowCurrentToolToProject();
    // The visible part of the canvas in canvas units (the whole canvas when nothing is shown yet).
    LRectF VisibleCanvasArea() const;
    const LShortcut* RecentFilesShortcuts(int& count) const override;
    // WM_KEYDOWN and WM_SYSKEYDOWN: the virtual key with 0x20000 for Ctrl, 0x10000 for Alt and 0x40000
    // for Shift, routed by HandleEditorKey; true when the key was consumed. WM_KEYUP and WM_SYSKEYUP go
    // to HandleEditorKeyUp and on to their window (false).
    bool TranslateKey(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;

    // --- the edit cycle ---
    ProjectDocument* BeginEdit(std::unique_ptr<EditGuard>& slot);
    void CommitEdit();
    EditCycle* Cycle() const { return m_cycle.get(); }

    // --- documents ---
    // A new blank project of twice the view less 5 character widths, made current.
    ProjectDocument* NewBlankProject();
    // A new project of the size, resolution and background (alpha, red, green, blue) with its first
    // layer, in front of the open ones and current (EditorNewProject.cpp).
    ProjectDocument* AddNewProject(const wchar_t* name, int width, int height, int resolution, uint32_t background);
    // "Create New Image"; OK makes the project it describes (EditorNewProject.cpp).
    void RunNewImageDialog();
    // The name of the next unsaved new project into out (260 characters): the typed name, else
    // FormatNewProjectName with " %lu" and the count of new projects after the first.
    void NextNewProjectName(const wchar_t* typed, wchar_t* out);
    // With change: "Select Background" for the current project (2176, 2284); without: "Create New
    // Banner Ad", whose OK makes a banner project (2167, 2174). A picture, gradient or pattern becomes
    // the layer "Background Image", a colour the background colour (EditorBackground.cpp).
    void ChangeBackground(bool change);
    // The start screen over the frame, shown again at the new size while the frame is resized; its
    // chosen command runs afterwards (EditorNewProject.cpp).
    void ShowStartScreen();
    StartScreenDialog* StartScreen() const { return m_startScreen.get(); }

    // --- preset galleries (EditorGalleries.cpp) ---
    // Opens the command's gallery under its ribbon button, closing an open one first; false (with the
    // hint that the presets are not in this build) when the presets are missing.
    bool OpenGallery(int command);
    // --- preset commands (documents/EditorPresets.cpp) ---
    // The numbered preset ranges (watermark pictures 2150-2159, preset lists 3001-3027, 3101-3108,
    // 3201-3220 and 3601-3620, banner sizes 3301-3325, preset brushes 3401-3410, recent files 3501-3510,
    // aspect ratios 3800-3811); true when the command was one of them.
    bool RunPresetCommand(int id);
    // The preset's elements centred in the visible area: several on a new layer "<name>_<n>" in a group
    // of their own ("Add <name>"), one on the current layer ("Create Element"), a rich text scaled by
    // scale (-1: not scaled), a pen in the colour panel's paints with recolour; then Select.
    void AddPreset(const ElementPreset& preset, float scale, bool recolour);
    // A new project "<name>-<n>" of the banner's size holding copies of the current project's layers
    // laid out for it; an image or gradient background is laid again at the new size.
    void CopyToBannerSize(const BannerSize& size);
    // Preset brush 0..9: the Custom Brush becomes the drawing tool (with its switch, once the Drawing
    // tab is complete and unless it is checked already); the preset's stamp becomes the custom brush
    // panel's brush (listed there once) and the canvas's. Nothing more while the presets are not loaded.
    void UsePresetBrush(int index);
    // The element style of the index (commands 3700 to 3710: the blend modes "None" to "Dodge", then
    // the plain mix) for the selected element on the current layer, as one undo step; the option
    // panels then show the element. False when nothing changed (no element, the element cannot blend
    // or has that mode already, a locked layer).
    bool ApplyElementStyle(int index);
    // The template wizard (2021, 2102, 2175): its document joins the open ones and becomes current.
    void RunTemplateWizard();
    // "Select Element Fill" from the colour panel's fill; the chosen paint becomes the fill and applies.
    void ChoosePaint();
    GalleryListView* Gallery() const { return m_gallery.get(); }
    void SetPresetGallerySource(std::unique_ptr<PresetGallerySource> source);
    // Timer 0: the start screen once the frame is active, not minimised and the welcome overlay is done.
    void OnStartScreenTimer();
    // The frame was resized: an open start screen closes and shows again at the new size.
    void OnStartScreenFrameResized();
    // Makes the document current: the old one keeps its zoom and scroll position, the new one is
    // shown (fitted the first time) and rendered.
    void ActivateProject(ProjectDocument* document);
    // The rulers take the current project's resolution and guides.
    void ShowProjectGuides();
    // The rulers and the tool panels' size fields take the current project's resolution.
    void ShowProjectResolution();
    // A ruler's guides (the horizontal ruler's with horizontalRuler set, the x of vertical guides)
    // become the current project's.
    void StoreRulerGuides(bool horizontalRuler);

    // --- elements on the canvas (EditorElementMenus.cpp, EditorElementChanges.cpp) ---
    // The canvas's context menu for the active tool (null: no element) at the cursor; the chosen
    // entry arrives as WM_COMMAND.
    void ShowElementMenu(Tool* tool);
    // The context menu of a layer-panel element row (null: the panel's empty space). "Select All
    // Similar Elements" there selects in the row's list; the other entries arrive as WM_COMMAND.
    void ShowLayerElementMenu(Element* element);
    // Rename (2235) and Hide/Show (2236) of an element row go to the current element list as its
    // commands 2018 and 2019.
    void ForwardToElementList(int command);
    // The entries of the last canvas menu's "Edit" submenu (commands 3400 and up).
    int EditMemberEntryCount() const { return m_editMemberEntries; }
    // Records what an edit tool changed in its element (every member of a multiple selection in one
    // "Multiple Selection modification" step); with commit the change is rendered.
    void ApplyToolChange(Tool* tool, bool commit);
    // A text tool's typing that its last apply left out of the document (set when the apply of a text or
    // curved-text tool changed nothing, cleared when it changed the text or a new text box is made).
    bool HasPendingText() const { return m_pendingText; }
    void ClearPendingText() { m_pendingText = false; }
    // The element's record goes into its kind's option panel (tool widgets load nothing).
    void TakeSettingsFromElement(Tool* tool);
    // --- tool states the panels follow (EditorToolStates.cpp) ---
    // Notification 98 from the canvas: a stroke edit tool's press shows its panel's Apply and Cancel
    // while a point is dragged; a pixel brush tool's changed cell selection reaches its panel.
    void OnToolStateNotice(Tool* tool);
    void OnPixelBrushSelectionChanged(Tool* tool);
    // The option panels' settings are applied to the tool's element (in the group when given); a
    // multiple selection applies them to every member as one step.
    void ApplySettingsToElement(Tool* tool, UndoActionGroup* group);
    // The settings applied to every member's element in one "Multiple Selection modification" step,
    // committed once; nothing is recorded when no member changed.
    void ApplyToMultiSelection(ElementMultiSelectTool* multi);
    // Notification 96: the kept previous tool widget is retired (deleted with the editor), the focus
    // comes back to the editor unless one of its child windows holds it, and the editor lays itself
    // out again (with a document or without the start screen) or goes back to the Select tool.
    void RetireToolWidget();
    // The tool widget the editor keeps until the next RetireToolWidget (taken over; null clears).
    void KeepToolWidget(Tool* widget);
    Tool* KeptToolWidget() const { return m_keptWidget.get(); }
    size_t RetiredWidgetCount() const { return m_retiredWidgets.size(); }
    // --- the object toolbar (EditorObjectToolbar.cpp) ---
    // Made with the frame while the feature pair "QUORVELFloatingtoolsnewon" / "...off" is on.
    void CreateObjectToolbar();
    ElementOptionsPopup* ObjectToolbar() const { return m_objectToolbar.get(); }
    // After a tool change (codes 7 and 77) and command 2211: the toolbar goes beside the selected
    // element (six character widths left of it, level with its top, inside the canvas). Nothing without
    // a selected element the toolbar serves, while dragging or on a locked layer.
    void PlaceObjectToolbar();
    // Notification 121 while the toolbar is on screen: refresh gives its actions the active tool where
    // it stands (closing it when no tool is left for it), otherwise it is placed again.
    void FollowToolsWithObjectToolbar(bool refresh);
    // "Open Object Toolbar" is offered for the tool: the toolbar closed by itself while shown for it.
    bool OffersObjectToolbar(const Tool* tool) const;
    // Notification 115: the action of the item (0 to 8) on the selected element, or for -1 the message
    // of a greyed item in a box titled "Disabled Option" while the toolbar is disabled.
    void OnObjectToolbarAction(WPARAM wparam, LPARAM lparam);
    // The element moves to the front-most or back-most place of its layer ("Bring to Front", "Send to
    // Back"), one undo step.
    void ArrangeElement(Element* element, Layer* layer, bool toFront);
    // The element moves to that place of its layer counted from the front, one undo step of the name;
    // nothing on a locked layer. True when it moved.
    bool PlaceElementInLayer(Element* element, Layer* layer, int32_t positionFromFront, const wchar_t* step);
    // Notification 116: the selected element one place forward or back in its layer ("Element Reordering").
    void MoveSelectedElementOnePlace(bool forward);
    // Notification 118: the selected element is hidden ("Element visibility update"); not for a multiple
    // selection.
    void HideSelectedElement();
    // Notification 119: a copy of the selected element, 4 pixels (at the display's resolution) right of and
    // below it, added with its creation step and selected; not for a multiple selection.
    void DuplicateSelectedElement();
    // The layers panel's element rows follow the project: every layer but the current one refills its
    // rows; then the panel is laid out again (relayout), or the current layer is refreshed with its
    // elements selectable (the panel's host told when notify is set). Nothing without a project.
    void RelayoutLayerRows(bool notify, bool relayout);
    // The end of a burst of strokes without erasing: the element tools are rebuilt, the current layer's
    // cached drawing is given up, and the edit ends without a render.
    void EndStrokeBurst();
    // Takes in the strokes of an open burst before another tool or a settings change: the canvas closes
    // the burst, and its notice commits an erasing burst or ends a drawing one. Nothing without one.
    void FlushStrokeBurst();
    // The tool takes the box (canvas units) and its change is recorded.
    void SetToolBounds(Tool* tool, const LRectF& box);
    // Flips the element's visibility ("Element visibility update").
    void ToggleElementVisibility(Element* element);
    // Commands 2183 and 2184: a selected stroke's edit tool mirrors its points itself; a selected image
    // takes its record with the flip flag inverted ("Image Element Modification"). Other elements stay.
    // True when something was flipped.
    bool FlipElement(bool horizontal);
    // The element menu's Fill with a Color, a Gradient or a Pattern (the command's id): the colour panel
    // fills the selected element as for a fill picked there (its colour made opaque, its gradient
    // editor's gradient, the pattern browser's pattern). False without a selected element that takes a
    // fill.
    bool FillSelectedElement(int command);
    // The selected picture alone takes its record with the flip flag inverted (notification 117).
    bool FlipImageElement(bool horizontal);
    // Renames the element ("Change element display name"); the same name records nothing.
    void RenameElement(Element* element, const wchar_t* text);
    ProjectDocument* CurrentDocument() override { return m_current; }
    ProjectDocument* Documents() const { return m_documents; }
    // The Options sheet for the current project (command 2000), which first keeps the view's zoom;
    // afterwards the grid lines, rulers and canvas follow the settings and the project's resolution.
    void ShowOptions();
    // The zoom operation: a factor, or -1 to fit the canvas into the view.
    void ZoomBy(float factor);
    // 2 x (canvas client size - 5 character widths).
    void GetDoubleViewSize(int& width, int& height) const;
    // View Fullscreen (2138, F11, the canvas's full-screen button): the current project's flattened
    // image over the whole monitor. A valid flattened image shows at once when no render runs;
    // otherwise one flatten request is made and committed, and the view opens when its render is done
    // (a second command while it renders does nothing). Without a project the message bar says so.
    void ShowFullScreenPreview();
    PreviewDialog* Preview() const { return m_preview.get(); }

    CanvasView* Canvas() const { return m_canvas.get(); }
    // The panel around the canvas (tabs, rulers, canvas, panel column); null when it could not be made.
    CanvasAreaWindow* CanvasArea() const { return m_canvasArea.get(); }

    // --- notifications of the canvas area and its children (EditorNotifications.cpp) ---
    // The codes the editor takes; any other code is left alone.
    static bool IsCanvasNotificationCode(int code);
    // Acts on one code; the command states are refreshed after every code that did something.
    void OnCanvasNotification(int code, WPARAM wparam, LPARAM lparam);
    // Closes the open document (shell/documents/EditorClose.cpp). A changed one asks "Save changes to
    // "%s" before closing?" first: "Save" saves it (Save As when it was never saved to a file) and a
    // save that fails or is cancelled keeps it open, as "Cancel" does. False when it stays open.
    bool CloseDocument(ProjectDocument* document);
    // Closes every document in turn, the current one first; false (the rest stay open) at the first
    // one the user keeps.
    bool CloseAllDocuments();
    // The projects of the "Recovery" folder (shell/documents/EditorRecovery.cpp), once per run: the
    // question "File Recovery"; "Recover My Projects" opens each ".qvl" copy as a recovered document
    // and deletes the copies that opened, "Don't Recover" deletes them all. Copies that did not open
    // stay and are named in a message. True when at least one project was opened.
    bool RecoverUnsavedProjects(HWND owner);
    // The wheel zoom from the zoom shown and the notches.
    void WheelZoom(int notches);
    SelectedElementSet& Selection() { return m_selection; }
    // Paths the editor was asked to open, in order of arrival.
    const std::vector<std::wstring>& ReceivedPaths() const { return m_receivedPaths; }
    int AnimationHandBacks() const { return m_animationHandBacks; }
    int CommandStateRefreshes() const { return m_refreshes; }

    // --- what the edit cycle asks ---
    // Renders are split at the current layer only while a transform drag leaves its elements out of the
    // view (CanvasView::WantedLiveLayer): otherwise the canvas would draw the whole current layer again
    // at every zoom and scroll step (hundreds of milliseconds for a one-layer project of a few hundred
    // shapes).
    Layer* LiveLayer() override;
    void ShowRender(LImage& lower, LImage* upper, Layer* splitLayer) override;
    void RunViewAction(int32_t action) override;
    void OnFlattenDone(int32_t mode, LImage& image) override;
    void ShowProgress(double fraction) override { SetProgress(fraction); }
    void RefreshCommandStates() override { UpdateControls(); }

    // --- the drawing tools (EditorTools.cpp) ---
    // The tool panel host, the tool registry and the drag creation, made on first use.
    EditorTools* Tools();
    // A tool command (the Tools menu, the tool keys): the command's tool key becomes current; the
    // select command (2057) returns to the Select state.
    void SelectTool(int command);
    // The command-busy flag: while it is raised no tool is chosen; notification 64 lowers it and runs the
    // command it carries.
    bool IsCommandBusy() const { return m_commandBusy; }
    void SetCommandBusy(bool busy) { m_commandBusy = busy; }
    const wchar_t* CurrentToolKey();
    // The element of the current tool key from a finished drag (page pixels), on the current layer as one
    // undo step, selected. The paths stay the caller's unless a creator took one over (then null). True
    // when the document must be committed now.
    bool CreateElementFromDrag(EditablePath*& path, EditablePath*& mirroredPath);
    // Notification 59: the Bezier or poly-line tool hands its path of two or more anchors over (the tool
    // is left empty) to OnBezierPathFinished, and with a mirror shown its mirrored outline to
    // OnBezierOutline. Nothing for fewer anchors, an unknown kind or a locked layer.
    void FinishPathTool(const wchar_t* kind);
    // The canvas's active tool when it is the Bezier or the poly-line tool, else null.
    BezierTool* CurrentPathTool();
    // Undo or Redo inside the current tool when it keeps steps of its own (the path tools, the curved
    // text on the path widget, the pixel brush); true when the command ends there.
    bool StepToolHistory(bool redo);
    // The given layer, else the current one, may be changed: false without a layer, and false after the
    // message "The current layer is locked and cannot be modified." for a locked one.
    bool CheckLayerUnlocked(Layer* layer);
    // The selection takes the current layer's elements again and the canvas's element tools become one
    // edit tool per visible element of that layer (none while it is hidden).
    void RefreshSelectionState();
    // The test of Combine, Subtract and Intersect: with a visible, unlocked current layer and exactly two
    // path-capable elements in the multi-selection, their closed outlines become the two operands when
    // they cross or one lies inside the other (containedOnly then set). False, operands freed, otherwise.
    bool PreparePathCombination(bool& containedOnly);
    // The knife (EditorKnife.cpp): the selected shapes the path (page pixels at the project's size)
    // runs across are replaced by pen strokes of their pieces, one undo step "Split elements with knife".
    // A path over a non-shape says "Knife tool can only be used in cutting shapes." (once per run); a
    // path that does not cross a shape says "Knife path should be drawn across the shape.".
    void CutWithKnife(EditablePath& path);
    // Distort (2182), Skew (2114) or Perspective (2115) on the selected element (EditorTransform.cpp):
    // a glow it has goes after a question ("Yes" or "Cancel"), the element becomes a pen path in its
    // place, one undo step, selected, and its edit tool starts the warp; an image warps in its own tool.
    void StartTransform(int command);
    // Element to Path (2088): the selected element, or every member of a multiple selection as one
    // undo step "Replace Element", becomes a pen path of its outline and style.
    void ConvertSelectionToPaths();
    // The tool's element is replaced by a pen path of its outline and style. Alone (no multiple
    // selection) it is one "Replace Element" step and the path is selected; as a member of a multiple
    // selection its steps go into the group given. False for a locked layer or an element without an
    // outline.
    bool ConvertElementToPath(Tool* tool, bool ofMultiSelection = false, UndoActionGroup* group = nullptr);
    // The pen record of the source tool's element on the current layer (its style as a pen path).
    void ConvertStyleToPen(Tool* source, PenProperties& pen);
    // The Bezier and poly-line tools' paths (EditorStrokeCreation.cpp): a finished path becomes an element
    // of the kind (a tool key text); while mirroring, or on a new layer, its group waits for the outline
    // that continues it.
    void OnBezierPathFinished(const EditablePath& path, const wchar_t* kindText);
    void OnBezierOutline(const LGdipPath& outline, const wchar_t* kindText);
    // The pixel brush (notifications 1 and 11): a pixel-art element of the cells (copied; value 0 keeps
    // the default) on the current layer, selected and committed; a layer that has one keeps it and its
    // tool becomes current.
    void CreatePixelArtElement(const PixelCell* cells, int32_t value);
    // The brush panels' values reach the canvas's live brush (EditorBrushPanelValues.cpp): the size
    // (36), the density (37), the custom brush's stamp style (58 with kind 12) and the colorize brush's
    // settings (156).
    void OnBrushPanelValue(int code, WPARAM wparam, LPARAM lparam);
    // Preset curved text of the type (1 arch, 2 oval, 3 triangle, 4 rectangle) for the selection or anew.
    void ApplyPresetCurvedText(int32_t type);
    // A stroke whose commit waited is committed now.
    void CommitDeferredStroke();
    // A new layer "Layer %d" on top (its creation step into the group when given), made current.
    Layer* AddLayer(UndoActionGroup* group);
    // The current project's layers to the selection and the layers panel (emptied without a project);
    // the tools of the project shown before go and the current layer's elements get theirs.
    void ShowProjectLayers();
    // The layers panel's notifications (EditorLayerNotifications.cpp): not a layer code, done (the command
    // states follow), or done without a refresh.
    enum class LayerNoteResult { NotMine, Refresh, Quiet };
    LayerNoteResult OnLayerNotification(int code, WPARAM wparam, LPARAM lparam);
    // The canvas's notifications the editor answers on its own (EditorCanvasActions.cpp): the pen input
    // (38; 40 with the zoom control), the input method's candidate window (85), the Rotate button (103,
    // 104), the selected element's place, flip, visibility, copy and deletion (116 to 120), a new banner
    // (122), the pending current layer (126), element renders (129, 145),
    // the feature search (132 to 134), a tool's undo action (136) and the background paint (139).
    LayerNoteResult OnCanvasActionNotification(int code, WPARAM wparam, LPARAM lparam);
    // The rest of the codes by concern: the drawing tools', the tool panels', the selected elements', the view's and the
    // documents' (EditorNotifications.cpp).
    LayerNoteResult OnToolNotification(int code, WPARAM wparam, LPARAM lparam);
    LayerNoteResult OnToolPanelNotification(int code, WPARAM wparam, LPARAM lparam);
    LayerNoteResult OnElementNotification(int code, WPARAM wparam, LPARAM lparam);
    LayerNoteResult OnViewNotification(int code, WPARAM wparam, LPARAM lparam);
    LayerNoteResult OnDocumentNotification(int code, WPARAM wparam, LPARAM lparam);
    // The layer the canvas area makes current at the next notification 126 (null: none).
    void SetPendingCurrentLayer(Layer* layer) { m_pendingCurrentLayer = layer; }
    Layer* PendingCurrentLayer() const { return m_pendingCurrentLayer; }
    // The stored background paint (the Change Background command's), or null.
    const PaintValue* BackgroundPaint() const override { return m_backgroundPaint.get(); }
    // Whether the backdrop of the last render holds a background paint; a change repaints the canvas.
    void SetBackdropPainted(bool painted) override;
    bool IsBackdropPainted() const { return m_backdropPainted; }
    // The layers panel shows the current project's layers with the given current layer (the one the
    // selection holds when not given); the document takes the current layer.
    void ShowLayerPanelRows();
    void ShowLayerPanelRows(Layer* current);
    // Merge Layer Down (50): the current layer into the one below, one "Merge Layers" step; a hidden one
    // of the two asks first whether every layer may be shown.
    void MergeCurrentLayerDown();

    // --- commands, their availability and the tool buttons (shell/commands/) ---
    // True when the command bar holds, on any tab, an item with the id that is neither hidden nor
    // disabled; false without a bar.
    bool IsCommandEnabled(int id) const;
    // Explains in a balloon why the command cannot run: the first condition of its set that fires, its
    // tab shown first (nothing while the start screen shows, nothing when no condition fires). The flags
    // are evaluated at the first explanation after a state refresh and kept until the next refresh.
    void ExplainUnavailableCommand(int id, const wchar_t* usageName, bool toolFlag);
    // The last explanation given (condition -1 when none was found), for the balloon's callers and tests.
    const CommandExplanation& LastExplanation() const { return m_lastExplanation; }
    // The start screen's flag: while set, every command but 97 is ignored, states are not refreshed and
    // nothing is explained. The start screen sets it when it shows.
    void SetStartScreenShown(bool shown) { m_startScreenShown = shown; }
    bool IsStartScreenShown() const { return m_startScreenShown; }
    // Checks the tool buttons of the command (-1: the current tool key's command) and clears the others.
    void UpdateToolButtons(int command);
    // The tip of a tool just chosen: the straight-line hint on the first ten choices of a line or
    // freehand tool ("StraightDrawInfo"), the shape-drawing and knife tips.
    void ShowToolTip(int command);
    // The shape tip: once per run, with "QUORVELShapedrawtip4on", while "ShapeDrawingInfo" is below 5.
    void ShowShapeTip(int command);
    // The knife tip ("KnifeToolTip" up to 5): the glow warning once per run when the current layer has a
    // glow (with the straight-line tip unless that was shown), else the straight-line tip once per run.
    void ShowKnifeTip();
    // Expand Selection (2078) and Contract or Shrink Selection (2077): with the selection widget current
    // and a project open, the amount is asked (an expand that would cross the canvas edge says so
    // instead) and the selection grows or shrinks by it.
    void AdjustSelectionCommand(bool expand);
    // Select All (2076): with an unlocked current layer, the Select tool and every visible element of the
    // layer selected. Select None (2079): the canvas's selection is dropped.
    void SelectAllElements();
    void SelectNoElement();
    // Undo and Redo (2036, 2037): the document's step, then the canvas area follows the project.
    void UndoCommand();
    void RedoCommand();
    // Text (2056, and 2252 without "Skyh"): the text tool becomes current and, with "Yx5c" off, a text
    // box of min(600, 0.8 x visible width) by min(300, 0.8 x visible height) canvas units is made at
    // once in the middle of the visible canvas (with "Coil", of a crop frame), committed, and the canvas
    // takes the keyboard focus.
    void TextCommand();
    // A feature-search result: the command goes the way its menu or button sends it; for a menu entry
    // the hint line names the menu ("Use %s from %s.", "Easily use %s again from %s." once it was
    // searched before), for an available button a balloon at it says "Click here to use %s." ("Click on
    // dropdown to use %s again." for a button that opens a menu).
    void RunSearchResult(int command, const wchar_t* name, const wchar_t* place) override;
    // Mirror Horizontal (2164) or Vertical (2165): the pencil is chosen unless the canvas already draws
    // mirrored, the rulers' centre guide shows the axis (horizontal: on the vertical ruler) and the
    // Mirror button is checked. Nothing without a document.
    void MirrorCommand(bool horizontal);
    // The hint line's last text (a tool tip, a stub's notice).
    const wchar_t* LastHint() const { return m_lastHint; }

    // The canvas's tooltip (notifications 146 and 147): the text at the screen point, or hidden.
    void ShowCanvasTip(const wchar_t* text, const POINT* at);
    bool IsCanvasTipShown() const { return m_canvasTipShown; }

    // --- the command bar, the menus and the key routing (EditorRibbon.cpp, EditorDropDowns.cpp,
    // EditorRecentFiles.cpp, EditorKeyRouting.cpp) ---
    // Creates the command bar with the switched items of the installation, sets the check marks of the
    // View and Tools menus from the settings and adds "Video Tutorials" (9021) to the Help menu. False
    // (and no bar) when the bar could not be made.
    bool CreateRibbon();
    // The items of a tab shown for the first time (tab commands 7102 to 7106); once per tab and process.
    void CompleteRibbonTab(int tabCommand);
    const RibbonCompletion& RibbonTabsCompleted() const { return m_ribbonTabs; }
    // While the Select tab shows the Hand button: enabled only with a project the canvas can scroll;
    // hand mode ends when the canvas cannot be scrolled any more.
    void RefreshHandButton();
    // The stroke command the Home tab's pen stands for (checked in the drawing-tools drop-down).
    int LastStrokeCommand() const { return m_lastStrokeCommand; }
    void SetLastStrokeCommand(int command) { m_lastStrokeCommand = command; }
    // The drop-down menu of a command (2117, 2261, 2213, 2290, 2264, 2251, 2089, 2149, 2163, 2267, 2271,
    // 2272, 2134, 2277, 2278, 2042, 2288, 2270): switches the bar to the tab of its button and tracks
    // the menu there; the chosen entry arrives as WM_COMMAND. False when the command has no drop-down or
    // nothing to offer (the Effects menu without a supported effect): the caller explains it.
    bool ShowDropDownMenu(int id);
    // The editor's recent-files submenu (3501, 3502, ... or a greyed "No Recent Files") in place of the
    // frame's while the switch pair "QUORVELSysrecentson"/"QUORVELSysrecentsoff" is on.
    bool ReplaceFrameSubmenu(int command, HMENU popup) override;
    // The key routing before the canvas: true when the key (virtual key with 0x20000 Ctrl, 0x40000
    // Shift, 0x10000 Alt) was consumed.
    bool HandleEditorKey(uint32_t key);
    // A released key (the plain virtual key) for the canvas's current tool, unless an edit box has
    // the focus; true when the canvas swallowed it or the tool took it.
    bool HandleEditorKeyUp(uint32_t key);

    // --- the element clipboard (shell/documents/EditorClipboard.cpp) ---
    // Copy (2032; 2223 all layers): the selected elements as "QuorvelElement" with their picture, or
    // without a selection the whole project's picture. True when the copy reached the clipboard.
    bool Copy(bool allLayers);
    // Cut (2031; 2222 all layers): Copy, then, only when the copy reached the clipboard, the copied
    // elements go as one undo step.
    void Cut(bool allLayers);
    // Paste (2034): elements, else a bitmap as an image element, else text as a rich text element.
    void Paste();
    // The elements of a "QuorvelElement" stream onto the current layer (a new one when it is hidden),
    // selected, as one undo step; false (nothing added) when the stream does not read whole.
    bool PasteElements(const uint8_t* bytes, uint64_t size);
    // A bitmap from the clipboard as an image element, centred in the visible area when it fits.
    void PastePicture(LImage& picture);
    // Clipboard text as a new rich text element in the middle third of the visible area.
    void PasteText();
    // While a text is edited the clipboard's text goes into it; false when none is edited.
    bool PasteIntoEditedText();
    // Delete (2038) of the selected elements; an area selection's pixels go through DeleteSelection.
    void DeleteElements();
    // The pixels of the active area selection (kinds 23 and 33), cropped to its outline's bounds and
    // transparent white outside it: from the whole project's rendering with allLayers, else from the
    // current layer's. False (output untouched) without a selected area or when the rendering failed.
    bool CopySelectionImage(LImage& output, bool allLayers);
    // Erases the active area selection from the current layer, or from every layer with allLayers, as
    // one "Delete Selection" step; false (nothing recorded) when no layer changed.
    bool DeleteSelection(bool allLayers);
    // Copy Effects (2033): the drop shadow, bevel size and glows of the tool's element.
    void CopyEffects(Tool* tool);
    // Paste Effects (2035): the settings of "QuorvelEffects" that the selected element's kind takes
    // replace its own, as one "%s Modification" step; a setting the data lacks stays as it was.
    void PasteEffects();
    // The layers panel's layer copy, kept by the editor, and its pasting after a layer.
    void CopyLayer(Layer* layer);
    void PasteLayer(Layer* layer);
    Layer* KeptLayer() const { return m_keptLayer.get(); }

    // --- document commands (shell/documents/) ---
    // The close, sharing and tracing commands; false for any other id.
    bool RunDocumentCommand(int id);
    // Sharing the project rendered as a JPEG (2120, 2122, 2123): the progress window, the service's
    // sign-in ("Authorization Failed"), the picture ("Processing Image Failed."), the upload ("Upload
    // Successful." or "Upload Failed"); the temporary picture is deleted in either case.
    void ShareToPhotoService();
    void UploadToDropbox();
    void UploadToGoogleDrive();
    // "Send by Email..." (2017): the e-mail dialog, the project saved as a JPEG attachment (when the
    // dialog asks for one) under the progress window "Sending Email...", the sending by the settings'
    // route, then "Email sent successfully." or "Sending process failed..."; the temporary picture is
    // deleted in either case.
    void EmailProject();
    // "Trace" (2192) on a selected image element: its picture as shown is traced into path elements on
    // a new layer, one undo step "Image Tracing Elements Creation".
    void AutoTrace();
    // The fill and wand tools' area as a filled path with the colour panel's fill, one undo step;
    // false when nothing was added.
    bool FillSelectedArea(const LGdipPath* outline);
    // Notification 61: the fill tool's area becomes a filled path (FillSelectedArea) and the layers
    // panel shows it; false when nothing was added.
    bool ApplyFillOrWand(Tool* widget);
    // Posted by ApplyFillOrWand: the widget that filled is ended when it is still the canvas's.
    void EndFilledWidget(Tool* widget);
    // The record's picture traced into vector paths kept in the record: a picture over 1000 pixels a
    // side may first be shrunk ("Auto Resize"), a large one at a high detail asks first. False when
    // cancelled or the tracing failed; the record keeps its paths otherwise (EditorVectorize.cpp).
    bool VectorizeImageElement(ImageProperties& record);
    // The crop tool's rectangle (canvas units), clipped to the canvas, as one "Crop" step; false when
    // nothing was cropped.
    bool CropToRectangle(float left, float top, float right, float bottom);
    // WM_DROPFILES: with a project open the files are inserted as one insert, else each opens as a
    // document. Names are read whole, whatever their length.
    void OnFilesDropped(HDROP drop);

protected:
    // Tracks a drop-down menu at a point of the screen (a seam for tests); the chosen command is sent.
    virtual void TrackDropDown(HMENU menu, int x, int y);
    // The document commands' windows (seams for tests): a message with its title over the frame (or
    // the owner given), the Open and Add Image dialogs (false on Cancel), the canvas-size dialog (size
    // and anchor button) and the resize dialog (size and resolution); false on Cancel.
    virtual void ShowDocumentMessage(HWND owner, const wchar_t* text, const wchar_t* title);
    virtual bool BrowseOpenPath(wchar_t* path, wchar_t* folder);
    virtual bool BrowseInsertPaths(std::vector<std::wstring>& paths, wchar_t* folder);
    virtual bool AskCanvasSize(int32_t& width, int32_t& height, int& anchor);
    virtual bool AskImageSize(int32_t& width, int32_t& height, int32_t& resolution);
    // The Options sheet over the frame with the project's figures; true on OK.
    virtual bool AskOptions(OptionsTabletInput* tablet, const OptionsProjectFigures& figures);
    virtual bool BrowseWatermarkPath(wchar_t* path, wchar_t* folder);
    // The pixel-amount dialog with its title, prompt and largest amount (amount in and out); false on Cancel.
    virtual bool AskPixelAmount(const wchar_t* title, const wchar_t* prompt, int32_t maximum, int32_t& amount);
    // A question of two answers (true for yes), with a check box when checkText is given.
    virtual bool AskDocumentQuestion(const wchar_t* text, const wchar_t* title, const wchar_t* yes, const wchar_t* no,
                                     const wchar_t* checkText, bool* checked);

private:
    // --- commands (shell/commands/) ---
    // Runs a command once its test passed (or it has none).
    void RunCommand(int id, int source);
    // The command's test as its usage row says; false when it must be explained instead.
    bool PassesCommandTest(int id, int source);
    // The tool of a command becomes current, its buttons checked and its tip shown (no test).
    void ChooseTool(int command);
    // Hand (2240): hand mode starts (the current tool ends, the tool key becomes "pan") or, when it is
    // on, ends and the Select tool returns.
    void ToggleHandMode();
    // Hand mode ends: the canvas no longer pans on a press, the capture and the cursor are given back.
    void EndHandMode();
    void EvaluateCommandConditions(CommandConditionFlags& flags);
    // The condition an explanation of the refused command would give now (-1 when none fires), the
    // whole explanation into out when given; the flags are evaluated as for the explanation and kept.
    int RefusalCondition(int id, const wchar_t* usageName, CommandExplanation* out = nullptr);
    // The effect commands (2186 to 2189, EffectCommands.cpp). Available: the effect's panel shows and
    // the selected element takes the panels' settings with it. Refused for any reason but a missing
    // tool, with a project, the Edit tab completed and the Effects tab not shown: when the element has
    // the effect already, its panel is hidden and the element follows the panels without it; true then
    // (nothing is explained).
    void AddEffectToElement(int id);
    bool TryEffectPanel(int id, const wchar_t* usageName);
    // One step of the current project's history inside an edit, with the follow-ups of the tool key.
    void StepHistory(bool redo);
    // After an undo or redo step: the layers, the selectable elements and the tools follow the project.
    void ShowHistoryStep();
    // The caption of Undo or Redo: the menu entry's text (its shortcut kept) and the button's tip.
    void SetCommandCaption(int command, const wchar_t* caption);
    void ShowHint(const wchar_t* text);
    void OpenWebLink(int id);
    // Grid lines (2118) and the snapping toggles (2168 to 2170); false for any other command.
    bool ToggleViewOption(int id);
    // The panels' record written into the tool's element (in the group when given) inside an edit;
    // true when the element took it.
    bool WriteSettingsToElement(Project& project, Tool* tool, UndoActionGroup* group);
    // The active tool when the toolbar serves it, with its element and the current layer; else null.
    Tool* ObjectToolbarTool(Element*& element, Layer*& layer) const;
    void LayoutCanvas();
    // The element creation of a finished drag (notifications 1 and 159): the paths are deleted.
    void CreateFromDrag(EditablePath* path, EditablePath* mirrored, bool sent);
    void RetryPendingPaths();
    void ShowProjectName();
    Project* CurrentProjectOrNull() const;
    void DropPendingCreationGroup();
    // OpenFile's picture road: under the progress window "Loading File" (0.4 while the picture loads,
    // 0.5 once its project is made, 0.75 once it is an open document, 1.0 once it is current) the
    // picture becomes a new current document, which is returned; null when none was made.
    ProjectDocument* OpenPictureFile(const wchar_t* path);
    // OpenFile's SVG road; the document (not yet among the open ones) when one was made.
    ProjectDocument* OpenSvgFile(const wchar_t* path);
    // Adds the document in front of the open ones and makes it current.
    void AddOpenDocument(ProjectDocument* document);
    // InsertImages' picture of one file: 0 loaded, 1 cancelled, 2 failed (message shown).
    int LoadInsertedPicture(LTaskContext* task, const wchar_t* path, LImage& picture);
    // The element on a new layer "Layer %d", both in one undo group of that name; the element is taken
    // over (deleted when the layer cannot be added). True when added.
    bool AddElementOnNewLayer(Element* element, const wchar_t* groupName);
    // The edit tool of an element just added becomes current with its element selected (deleted
    // without the tool layer); null does nothing.
    void SelectCreatedElement(Tool* tool);
    // The next new-project name ("%s %lu" once the counter is not zero); the counter grows.
    void NextNewProjectName(wchar_t* name);
    // Save or Save As of the document (the current one finishes its edit in progress first); on success
    // it takes the path and name, is unchanged and goes first in the recent files.
    bool SaveDocument(ProjectDocument* document, bool saveAs);
    // --- the element clipboard ---
    bool CopyProjectPicture();
    // The whole project over its background colour at the canvas size; false when the rendering
    // failed or was stopped.
    bool RenderProjectPicture(LImage& output, LTaskContext* progress);
    void ShareProject(int service);
    void RemoveToolElements(Tool* tool);
    // The chain (linked through next, taken over) onto the current layer, or a new one when it is hidden:
    // one element as its creation step, several as one "Add New Elements" step; selected. False (the
    // chain deleted) without a layer.
    bool AddPastedElements(Element* chain);

    // --- the state (members in the order they are made) ---
    // A tool widget kept after it was replaced, and the retired ones (deleted with the editor).
    struct RetiredWidgetNode {
        std::unique_ptr<Tool> widget;
    };
    std::unique_ptr<ElementOptionsPopup> m_objectToolbar;
    std::unique_ptr<Tool> m_keptWidget;
    std::vector<RetiredWidgetNode> m_retiredWidgets;
    int m_editMemberEntries = 0;
    CommandConditionFlags m_conditions;
    bool m_conditionsEvaluated = false;
    bool m_pendingText = false;
    bool m_commandBusy = false;
    // The operands of a path combination, from its last availability test.
    std::unique_ptr<EditablePath> m_combineFirst;
    std::unique_ptr<EditablePath> m_combineSecond;
    CommandExplanation m_lastExplanation;
    bool m_startScreenShown = false;
    bool m_quietOpen = false; // an open whose failures its caller reports
    const wchar_t* m_lastHint = nullptr;
    wchar_t m_hintText[260] = {}; // the last hint's copy (hints may be formatted into the caller's buffer)
    int m_lastAreaSelectCommand = kCmdRectangular; // "Select Area" runs the area selection chosen last
    std::vector<int> m_searchedCommands;           // the commands chosen in the feature search this run
    bool m_shapeTipShown = false;
    bool m_knifeGlowWarned = false;
    bool m_knifeLineTipShown = false;
    std::unique_ptr<EditCycle> m_cycle;
    SelectedElementSet m_selection;
    std::unique_ptr<TabletStylusPlugin> m_tablet; // the pen input; made before the canvas over it
    std::unique_ptr<CanvasView> m_canvas;
    std::unique_ptr<CanvasAreaWindow> m_canvasArea;
    std::unique_ptr<PreviewDialog> m_preview;
    HWND m_canvasTip = nullptr;
    bool m_canvasTipShown = false;
    ProjectDocument* m_documents = nullptr; // newest first, owned
    ProjectDocument* m_current = nullptr;
    std::vector<std::wstring> m_pendingPaths;
    std::vector<std::wstring> m_receivedPaths;
    std::unique_ptr<EditorTools> m_tools;
    // The group of a Bezier path under construction, until its outline continues it (not owned once
    // the history holds it).
    UndoActionGroup* m_pendingCreationGroup = nullptr;
    std::unique_ptr<StartScreenDialog> m_startScreen;
    std::unique_ptr<GalleryListView> m_gallery;
    std::unique_ptr<PresetGallerySource> m_presetSource;
    bool m_startScreenReopen = false;
    int m_newProjectCounter = 0;
    unsigned long m_bannerCopyCounter = 1;      // the number of the next copy at a banner size
    PhotoSharingCredentials m_photoCredentials; // handed to the sharing services' sign-in and upload
    ImagePlacementState m_placement;            // where the next inserted picture goes, for the whole run
    // The change of a canvas command inside an edit of the project (when it is still current), then the
    // selection, the render and the tools follow.
    void ChangeCanvas(Project* project, const std::function<void(Project&)>& change);
    int m_animationHandBacks = 0;
    int m_refreshes = 0;
    RibbonCompletion m_ribbonTabs;
    std::unique_ptr<Layer> m_keptLayer;
    // The element moves of the layers panel, one "Element Reordering" step once the layer's list is filled
    // again (notification 46).
    std::unique_ptr<UndoActionGroup> m_pendingReorderGroup;
    Layer* m_pendingCurrentLayer = nullptr; // used only while the current project holds it
    std::unique_ptr<PaintValue> m_backgroundPaint;
    bool m_backdropPainted = false;
    bool m_recoveryAsked = false;
    int m_lastStrokeCommand =
            kCmdPencil; // the Home tab's Pen runs the stroke tool chosen last (2215 once the bar is made)
    // One controller per concern; RunCommand looks a command up in their tables.
    std::vector<std::unique_ptr<EditorController>> m_controllers;
};

// The name of a new unsaved project into a 260-character buffer: "Untitled"; with the feature "HAgb"
// on and the Windows user name known, the local date ("%.4d-%.2d-%.2d") and the user name joined
// by " - ".
// The knife's "only shapes" warning may be given again (it is given once per run).
void ResetKnifeWarningForTesting();
void FormatNewProjectName(wchar_t* out);
// The template wizard the project-creation layer installs: the new document, or null when cancelled.
// Without one the template commands say they are not in this build.
using TemplateWizardRunner = ProjectDocument* (*)(HWND owner);
TemplateWizardRunner SetTemplateWizardRunner(TemplateWizardRunner runner);
// The clip-art library dialog the installation layer installs: the chosen file into path (260
// characters); false on Cancel. Without one, Insert Clipart says it is not available.
using ClipArtChooser = bool (*)(HWND owner, wchar_t* path);
ClipArtChooser SetClipArtChooser(ClipArtChooser chooser);
// A passed path the editor takes: not empty, not of another machine (UNC) and not a device path.
bool IsLocalPassedPath(const wchar_t* path);
// "-animate"'s file name: a plain name without any of the characters :*?"<>|\/.
bool IsPlainFileName(const wchar_t* name);
// Deletes the ".dat" files (the swap files of rendered elements) directly in the folder; every other
// file stays. Answers the number deleted.
int DeleteSwapFiles(const wchar_t* folder);
