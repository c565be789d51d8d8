// CustomBrushOptionsPanel ("Custom Brush Options", panel 4037): the custom brush tool's size (twice
// the stamp size, 5 to 500), smoothing and density, "Allow line editing" while strokes are selected,
// and the user's brush list: every stamp style the user made or took from the preset brushes, shown
// as square thumbnails. The list is read from the user's brush list file by a worker thread when the
// panel's controls are first made, and written back whole when a preset brush joins it. "Edit Brush
// Style" opens the custom brush editor over the list. A change applies to the selected strokes
// (notification 2) with only the setting that changed; density and held up-down arrows wait 300 ms.
#pragma once

#include "elements/brushes/CustomBrushProperties.h"
#include "foundation/threads/LQueuedNotifyDataHandler.h"
#include "panels/brushes/BrushFileLoadThread.h"
#include "panels/brushes/BrushOptionPanel.h"
#include "ui/mainwindow/LThumbnailList.h"

#include <memory>

class ColourPanelAccess;
class CustomBrushEditorDialog;
class StrokeEditTool;

constexpr int kCustomBrushPanelId = 4037;
// Controls.
constexpr int kBrushSizeRowLabel = 3000;
constexpr int kBrushSizeSpin = 3001; // its edit is 3002
constexpr int kBrushSizeEdit = 3002;
constexpr int kBrushLineEditCheck = 3003;
constexpr int kBrushSizeRowSlider = 3004; // expanded layout
constexpr int kBrushSmoothingLabel = 3005;
constexpr int kBrushSmoothingSlider = 3006;
constexpr int kBrushSmoothingValue = 3007;
constexpr int kBrushDensityLabel = 3009;
constexpr int kBrushDensitySlider = 3010;
constexpr int kBrushDensityValue = 3011;
constexpr int kBrushSmoothingSpin = 3013; // expanded layout; its edit is 3014
constexpr int kBrushSmoothingEdit = 3014;
constexpr int kBrushDensitySpin = 3015; // expanded layout; its edit is 3016
constexpr int kBrushDensityEdit = 3016;
constexpr int kBrushListWindow = 3017;
constexpr int kEditBrushStyleButton = 3018;
constexpr int kAddNewBrushButton = 3022; // made by the host
// Commands.
constexpr int kBrushSizeTyped = 1001;
constexpr int kBrushSizeLeft = 1002;
constexpr int kBrushSizeSliderMoved = 1003;
constexpr int kBrushSizeSliderEnded = 1004;
constexpr int kBrushSmoothingMoved = 1005;
constexpr int kBrushSmoothingEnded = 1006;
constexpr int kBrushSmoothingTyped = 1007;
constexpr int kBrushDensityMoved = 1008;
constexpr int kBrushDensityEnded = 1009;
constexpr int kBrushDensityTyped = 1010;
constexpr int kBrushListSelected = 1011;
constexpr int kSyncEditorSelection = 105;
// The stroke kind notification 58 names for the custom brush.
constexpr WPARAM kCustomBrushStrokeKind = 12;

// Runs the custom brush editor over a copy of the list: true after "Create Brush" with the list
// replaced and selected the chosen position (-1 for none); false after "Cancel", both unchanged.
using CustomBrushEditorRunner = bool (*)(HWND caller, CustomBrushStyle*& list, const StylePaint& paint, int& selected);

class CustomBrushOptionsPanel : public BrushOptionPanel {
public:
    // colour: the colour panel (may be null); notify: the host window.
    CustomBrushOptionsPanel(ColourPanelAccess* colour, HWND notify);
    ~CustomBrushOptionsPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The record of a new stroke (no source) or the source with the last changed setting.
    CustomBrushProperties GetProperties(const CustomBrushProperties* source) const;
    void LoadProperties(const CustomBrushProperties& record);
    // Clamps to 5 to 500; a size other than the field's is written there and applied as if typed.
    void SetStrokeSize(int size);
    void SetStrokeColour(COLORREF colour, uint8_t alpha);
    uint8_t GetDensityAlpha() const;
    void ExpandControls();
    // The selected stroke's edit tool takes the panel's line editing (off drops its selected point), the
    // stamp width rounded as its stroke width and handle size, the colour panel's stroke paint and the
    // selected brush's number.
    void ApplyToEditTool(StrokeEditTool& tool);
    void ApplyToEditTool(Tool* tool) override;
    // A preset brush (0 to 9): added to the list once, its position kept as "Preset_<n>".
    void ApplyPreset(const CustomBrushStyle& style, unsigned n);
    // Writes the working list to the brush list file; false when it was not written (the file is
    // then as it was).
    bool SaveBrushList();
    void EditBrushStyle(int command);
    void ApplySelectedBrush(int command);
    void SyncEditorSelection();
    // The loader's lists, once it has ended (it is given 1000 ms).
    void OnBrushListLoaded();
    // Thumbnails of the working list's brushes from the position on.
    void AddBrushThumbnails(int first);
    // The 300 ms deferred apply.
    void OnApplyTimer();

    const CustomBrushProperties& Settings() const { return m_settings; }
    const CustomBrushStyle* WorkingList() const { return m_working; }
    const CustomBrushStyle* LoadedList() const { return m_loaded; }
    int SelectedBrush() const { return m_selectedBrush; }
    int LastChanged() const { return m_lastChanged; }
    bool AllowLineEditing() const { return m_allowLineEditing != 0; }
    bool ApplyTimerArmed() const { return m_timerArmed; }
    LThumbnailList& BrushList() { return m_brushList; }
    BrushFileLoadThread& Loader() { return m_loader; }

    // ToolPanelAccess.
    float ToolSize() const override { return m_settings.GetStampWidth(); }
    void SetToolSize(float size) override;
    uint8_t Opacity() const override { return GetDensityAlpha(); }
    void TakeStrokePaint(uint32_t colour, uint8_t alpha) override { SetStrokeColour(colour, alpha); }
    const CustomBrushStyle* BrushStyle() const override { return &m_settings.style; }
    void SetSelectionMark(bool mark, bool circle) override;
    void RefreshLineEditing() override { EnableLineEditGroup(); }
    // A selected stroke's edit tool: while the panel follows the selected element, its point-editing
    // flags take the tool's click point mode and whether an anchor is selected; the panel is drawn and
    // laid out again.
    void ShowEditToolState(Tool* tool) override;
    bool PointModeClick() const { return m_pointModeClick != 0; }
    bool PointSelected() const { return m_pointSelected != 0; }
    void UseSliderLayout() override { ExpandControls(); }
    void BuildCustomBrushRecord(CustomBrushProperties& out, const CustomBrushProperties* source) const override
    {
        out = GetProperties(source);
    }
    void LoadCustomBrushRecord(const CustomBrushProperties& record) override { LoadProperties(record); }

    // Test seams: the brush list file (null restores the user's file), the editor's runner (null
    // restores the dialog) and whether the left button counts as held.
    static void SetBrushListPathForTesting(const wchar_t* path);
    static void SetEditorRunnerForTesting(CustomBrushEditorRunner runner);
    static void SetButtonHeldForTesting(int held);

private:
    class LoadedNotify : public LQueuedNotifyDataHandler {
    public:
        explicit LoadedNotify(CustomBrushOptionsPanel& panel) : m_panel(panel) {}
        void OnNotify(WPARAM code, void*, LPARAM) override
        {
            if (code == kBrushListLoadedCode)
                m_panel.OnBrushListLoaded();
        }

    private:
        CustomBrushOptionsPanel& m_panel;
    };

    void OnSizeTyped();
    void OnSizeLeft();
    void OnDensityMoved(int percent);
    void ApplyOrDefer();
    void ArmTimer();
    void KillTimer();
    void SendStyleChanged();
    void ShowSize();
    void ShowSmoothing();
    void ShowDensity(int percent);
    void EnableLineEditGroup();
    void UpdateContentHeight();
    void CopyChangedSetting(CustomBrushProperties& record) const;
    int ThumbnailIndexOf(int position) const;
    CustomBrushStyle* WorkingAt(int position) const;
    StylePaint StrokeStylePaint() const;
    static void BrushListPath(wchar_t* path);

    ColourPanelAccess* m_colour;
    CustomBrushProperties m_settings;
    CustomBrushStyle* m_working = nullptr;
    CustomBrushStyle* m_loaded = nullptr;
    LThumbnailList m_brushList;
    int m_selectedBrush = 0;
    bool m_editorOpen = false;
    std::unique_ptr<CustomBrushEditorDialog> m_editor;
    std::unique_ptr<LoadedNotify> m_loadedNotify;
    BrushFileLoadThread m_loader;
    uint8_t m_controlsCreated = 0;
    uint8_t m_shownForSelection = 0;
    uint8_t m_allowLineEditing = 0;
    uint8_t m_pointModeClick = 0;
    uint8_t m_pointSelected = 0;
    uint8_t m_expanded = 0;
    int m_densityPercent = 100;
    int m_lastChanged = -1;
    bool m_timerArmed = false;
};
