// The settings side of the custom brush editor: the brush list as thumbnails and the selected brush's
// stamp settings in three collapsible sections ("Brush", "Stamp Options" and "Pressure Sensitivity
// Options"). The panel edits a copy of the selected brush and copies it back after every change; it
// tells its parent about changes with WM_APP_NOTIFY_BASE + a code.
#pragma once

#include "imaging/brush/CustomBrushStyle.h"
#include "panels/brushes/StampPreviewSurface.h"
#include "ui/dialogs/LChildDialog.h"
#include "ui/mainwindow/LThumbnailList.h"

#include <vector>

class LTaskContext;

// Notifications to the parent.
constexpr int kBrushStyleChangedNotify = 91;
constexpr int kResetStockBrushNotify = 105; // wparam: the stock brush's position
constexpr int kBrushPresetNotify = 153;

// Section headers.
constexpr int kBrushSectionHeader = 1045;
constexpr int kStampSectionHeader = 1046;
constexpr int kPressureSectionHeader = 1048;

// Controls (label, slider or up-down, value text or buddy edit).
enum StampOptionId : int {
    kBrushSizeLabel = 1001,
    kBrushSizeText = 1002,
    kBrushSizeSlider = 1004,
    kRoundnessLabel = 1005,
    kRoundnessText = 1006,
    kRoundnessSlider = 1008,
    kHardnessLabel = 1009,
    kHardnessText = 1010,
    kHardnessSlider = 1012,
    kSpacingLabel = 1013,
    kSpacingText = 1014,
    kSpacingSlider = 1016,
    kRotationLabel = 1017,
    kRotationSpin = 1018, // its edit is 1019
    kRotationEdit = 1019,
    kFlipVerticalCheck = 1020,
    kFlipHorizontalCheck = 1021,
    kCountLabel = 1022,
    kCountSpin = 1023,
    kCountEdit = 1024,
    kCountFadeLabel = 1025,
    kCountFadeSpin = 1026,
    kCountFadeEdit = 1027,
    kJitterScatterLabel = 1028,
    kJitterScatterText = 1029,
    kJitterScatterSlider = 1031,
    kJitterSizeSlider = 1032,
    kScatterHorizontalRadio = 1033,
    kScatterVerticalRadio = 1034,
    kScatterAllRadio = 1035,
    kPressureRadiusCheck = 1037,
    kPressureCountJitterCheck = 1038,
    kPressureSizeJitterCheck = 1039,
    kPressureScatterJitterCheck = 1040,
    kPressureRotationJitterCheck = 1041,
    kPressureSpacingCheck = 1042,
    kPressureCountCheck = 1043,
    kJitterRotationSlider = 1056,
    kJitterCountLabel = 1057,
    kJitterCountText = 1058,
    kJitterCountSlider = 1060,
    kJitterSizeLabel = 1061,
    kJitterSizeText = 1062,
    kJitterRotationLabel = 1064,
    kJitterRotationText = 1065,
    kLoadCustomImageButton = 1066,
    kUseStrokeColourCheck = 1068,
    kLoadBrushPackButton = 1069,
    kResetBrushButton = 1070,
    kBrushThumbnailList = 1071,
    kBrushThumbnailCommand = 1072, // sent by the list when the user picks a thumbnail
};

// Asks the user for a file to open: true with the chosen path in path (260 characters).
using StampFileChooser = bool (*)(HWND owner, wchar_t* path, const wchar_t* title, const wchar_t* filter,
                                  const wchar_t* extension);
// Replaces the open-file dialog of "Load Custom Image" and "Load Brush Pack" (null restores it).
void SetStampFileChooserForTesting(StampFileChooser chooser);

class StampOptionsPanel : public LChildDialog {
public:
    StampOptionsPanel();
    ~StampOptionsPanel() override;

    // Takes over the list (linked through next); the caller's head ends null. Call before Create.
    void SetStockBrushes(CustomBrushStyle*& list);
    // The colour the stamps are tinted with when they do not use their own colours.
    void SetStrokePaint(const StylePaint& paint) { m_strokePaint = paint; }
    void SetPenInput(bool available) { m_penInput = available; }

    void OnInitDialog() override;
    void Layout(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int code) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // Fills the controls from the style without reacting to them.
    void ShowStyle(const CustomBrushStyle& style);
    // Enables the scatter radios while the jitter scatter is above 0.
    void UpdateScatterRadios();
    // Copies the edited style into the selected brush.
    void StoreStyle();
    // Makes the brush the selected one and shows a copy of it tinted with the stroke colour.
    void SelectBrush(CustomBrushStyle* brush);
    // Selects the n-th stock brush (nothing for a position outside the list).
    void SelectStockBrush(int index);
    void ResetSelectedBrush();
    // The selected brush becomes a copy of the style (tinted with the stroke colour) and is shown.
    void ReplaceSelectedStyle(const CustomBrushStyle& style);
    // Adds a brush whose stamp is the picture at the path; false when the picture does not load.
    bool LoadStampPicture(const wchar_t* path);
    // Adds the brushes of an .abr file, reporting to the task: 0 added, 1 stopped, 2 failed.
    int LoadBrushPack(const wchar_t* path, LTaskContext* task);
    // Writes the stock then the added brushes to the brush list file (selected brush as edited) and
    // records the selected brush's position. 0 saved, otherwise the writer's result.
    int WriteBrushList(const wchar_t* path);
    // Hands every brush to the caller: stock then added, as one list; the panel's lists end empty.
    CustomBrushStyle* TakeBrushLists();

    const CustomBrushStyle& EditedStyle() const { return m_edited; }
    const CustomBrushStyle* SelectedBrush() const { return m_selected; }
    int SelectedIndex() const { return m_selectedIndex; }
    const CustomBrushStyle* StockBrushes() const { return m_stock; }
    const CustomBrushStyle* AddedBrushes() const { return m_added; }
    LThumbnailList& Thumbnails() { return m_thumbnails; }
    bool IsSectionExpanded(int section) const;
    // The content height the sections need at the current width.
    int ContentHeightNeeded() const { return m_neededHeight; }

private:
    void CreateControls();
    void CreateSliderRow(int label, const wchar_t* text, int slider, int valueText, int minimum, int maximum,
                         const wchar_t* tip);
    void CreateSpinRow(int label, const wchar_t* text, int spin, int minimum, int maximum, const wchar_t* tip);
    void AddThumbnail(CustomBrushStyle* brush);
    void ToggleSection(int header);
    void ReapplyLayout();
    void PlaceSections(int x, int y, int width);

    void OnSliderMoved(int slider);
    void OnSpinEdited(int edit);
    void OnCheckChanged(int id);
    void ChangedStyle();
    void BrowseStampPicture();
    void BrowseBrushPack();
    int PositionOf(const CustomBrushStyle* brush) const;

    CustomBrushStyle* m_stock = nullptr;
    CustomBrushStyle* m_added = nullptr;
    CustomBrushStyle* m_selected = nullptr;
    int m_selectedIndex = -1;
    CustomBrushStyle m_edited;
    StylePaint m_strokePaint{0, 255};
    bool m_updating = false;
    bool m_penInput = false;
    LThumbnailList m_thumbnails;
    std::vector<CustomBrushStyle*> m_thumbnailBrushes; // by thumbnail value
    StampPreviewSurface m_headers[3];
    HWND m_tooltip = nullptr;
    int m_neededHeight = 0;
    int m_laying = 0;
};
