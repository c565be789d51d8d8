#pragma once
// PenOptionsPanel ("Pen Options", 4014): the freehand family's rows for the pen, which also edits
// stars, bubbles, poly lines and shapes converted into paths, and below them the pen's own: a
// "Blend Mode:" list (once added, for a selected element that takes one), "Join Style" and "Pen Type"
// picture buttons (a converted shape, pen type 11, shows "Line Style" in place of "Pen Type"), each
// opening a menu of pictures. "Calligraphy 1" is pen type 2 and "Calligraphy 2" pen type 1.
#include "elements/freehand/PenProperties.h"
#include "panels/strokes/StrokeOptionsPanel.h"

constexpr int kPenPanelId = 4014;

// The pen's own controls and commands.
enum PenPanelItem : int {
    kPenBlendLabel = 3027,
    kPenBlendList = 3028,
    kPenJoinButton = 3029,
    kPenTypeButton = 3030,
    kPenLineStyleButton = 3031,
    kPenBlendChosen = 1012,
    // Menu items.
    kPenJoinMitered = 4000,
    kPenJoinRound = 4001,
    kPenJoinBeveled = 4002,
    kPenTypePlain = 4003,
    kPenTypeCalligraphy1 = 4004,
    kPenTypeCalligraphy2 = 4005,
    kPenLineSolid = 3015, // to 3019: solid, dash, dot, dash dot, dash dot dot
    kPenLineDashDotDot = 3019,
};

// The pictures of the buttons and menu items (bitmap resources).
int PenJoinPicture(int32_t joinStyle);
int PenTypePicture(int32_t penType);
int PenLineStylePicture(int32_t lineStyle);

class PenOptionsPanel final : public StrokeOptionsPanel {
public:
    PenOptionsPanel(HWND notify, ColourPanelAccess* colour);

    // With a source: a copy that takes over only the setting changed last. Without: width, pen type,
    // smoothing and join style from the panel, the colour panel's stroke paint at the density's alpha,
    // the line style only for pen type 11, the blend mode only while its row applies, and the colour
    // panel's fill unless it is fully transparent.
    PenProperties GetProperties(const PenProperties* source) const;
    // Shows the record, its fill in the colour panel (or the current fill colour at alpha 0) and its
    // pen type, join style and (pen type 11) line style on the buttons.
    void LoadProperties(const PenProperties& record);
    void CopyChangedSetting(PenProperties& record) const;
    // Also: shown for the tool while the pen type is 11, the last pen type chosen from the menu returns.
    void SetShownForSelection(bool shown) override;
    // A menu item or the blend list: stores the choice, names it as changed last, sends 2 (a pen type
    // also 58 with the type, after recording it as the last chosen).
    void Choose(int command);
    // The pen type as the menu sets it (and the last chosen one).
    void SetPenType(int32_t type);

    int32_t PenType() const override { return m_penType; }
    int32_t JoinStyle() const { return m_joinStyle; }
    int32_t LineStyle() const { return m_lineStyle; }
    int32_t BlendMode() const { return m_blendMode; }
    int32_t LastMenuPenType() const { return m_lastMenuPenType; }
    bool BlendRowShown() const;
    void AddBlendModeRow() override;
    void ApplyToEditTool(Tool* tool) override;
    bool BuildStrokeRecord(FreehandProperties& out, const FreehandProperties* current) const override;
    bool LoadStrokeRecord(const FreehandProperties& record) override;

protected:
    void PrepareExtraRows() override;
    void LayoutRowsAfterDensity(int x, int& y, int width) override;
    void LayoutRowsAfterCheckBox(int x, int& y, int width) override;
    int ExtraRowsHeight() const override;
    bool OnMemberCommand(int command) override;

private:
    void ShowPictures();
    void OpenMenu(int button);
    void CreateBlendRow();

    int32_t m_penType = kPenPlain;
    int32_t m_joinStyle = 2;
    int32_t m_lineStyle = 0;
    int32_t m_blendMode = 0;
    int32_t m_lastMenuPenType = kPenPlain;
    uint8_t m_blendRowAdded = 0;
    uint8_t m_blendApplies = 0;
};
