// CurvedTextOptionsPanel ("Curved Text Options", panel 4024): the settings of text on a path: font,
// size, bold, italic, underline, outline width, rotation (with the feature "E0xb") and the curve type of
// the baseline. The glyphs' colour is the colour panel's stroke, their fill its fill. A change is
// announced to the host (codes 2 and 35; 73 for a curve type, 102 for a typed rotation), after which the
// editor has the panel apply itself to the curved text's edit tool.
#pragma once

#include "panels/text/TextStyleButtons.h"
#include "tools/ToolPanelAccess.h"
#include "ui/fonts/FontCombo.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class ColourPanelAccess;
class CurvedTextEditTool;
class CurvedTextProperties;
class Element;
class ToolPanelHost;

constexpr int kCurvedTextOptionsPanelId = 4024;
constexpr int kCurvedOutlineLabel = 3016;
constexpr int kCurvedOutlineSpin = 3017; // its edit is 3018
constexpr int kCurvedOutlineEdit = 3018;
constexpr int kCurvedCurveLabel = 3019;
constexpr int kCurvedRotationSpin = 3041; // its edit is 3042
constexpr int kCurvedRotationEdit = 3042;
constexpr int kCurvedCurveCombo = 3043;
constexpr int kCurvedRotationLabel = 3044;
// Commands beside the shared ones.
constexpr int kCurvedOutlineTyped = 1006;
constexpr int kCurvedOutlineEntered = 1012;
constexpr int kCurvedRotationTyped = 1021;
constexpr int kCurvedCurveChosen = 1022;
constexpr int kCurvedOutlineLeft = 1025;
constexpr int kCurvedMenuArc = 1007;
constexpr int kCurvedMenuSquare = 1008;
constexpr int kCurvedMenuTriangle = 1009;
constexpr int kCurvedMenuCircle = 1010;

constexpr const wchar_t* kCurvedRotationRangeMessage = L"Valid rotation value range is -360 to 360.";
constexpr const wchar_t* kCurvedRotationNumberMessage = L"You can only type a number here.";

class CurvedTextOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    CurvedTextOptionsPanel(HWND notify, const ToolPanelHost* host);
    ~CurvedTextOptionsPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // The curve type; without runs the record's size (at least 1); with runs the first run's styles,
    // size, outline width, font and colour (the stroke) and paint (the fill), and the rotation when shown.
    void LoadFromProperties(const CurvedTextProperties& record);
    // Applies the panel's values to the tool; when a change was pending, code 7 follows.
    void ApplyToEditTool(CurvedTextEditTool& tool);
    // The element's rotation, rounded, in the rotation field when it is shown.
    void LoadRotation(float degrees);

    int32_t Size() const { return m_values.size; }
    int32_t OutlineWidth() const { return m_outline; }
    float Rotation() const { return m_rotation; }
    int32_t CurveType() const { return m_curveType; }
    const wchar_t* FaceName() const { return m_values.face; }
    bool Bold() const { return m_values.bold; }
    bool Italic() const { return m_values.italic; }
    bool Underline() const { return m_values.underline; }
    bool RotationShown() const { return m_rotationShown; }
    bool ChangePending() const { return m_pending; }
    void SetColourPanel(ColourPanelAccess* colour) { m_colour = colour; }

    // ToolPanelAccess.
    bool BuildCurvedText(CurvedTextProperties& out) const override;
    bool ApplyToTool(Tool* tool) override;
    int32_t CurveChoice() const override { return m_curveType; }
    void SetCurveChoice(int32_t choice) override;

private:
    ColourPanelAccess* ColourPanel() const;
    void Send(int code, WPARAM wparam, LPARAM lparam);
    void Announce();
    void ShowValues();
    void OnRotationTyped();
    void OnCurveChosen();
    void ShowPresetMenu();

    HWND m_notify;
    const ToolPanelHost* m_host;
    ColourPanelAccess* m_colour = nullptr;
    bool m_controlsCreated = false;
    uint8_t m_updating = 0;
    bool m_rotationShown;
    bool m_outlineLabel;
    TextStyleFonts m_fonts;
    float m_rotation = 0.0f;
    int32_t m_outline = 1;
    int32_t m_curveType = 0;
    TextStyleValues m_values;
    bool m_pending = false;
    HWND m_tooltips = nullptr;
    HBITMAP m_presetPictures[4] = {};
    std::unique_ptr<FontEnumLists> m_fontLists;
};
