// TextOptionsPanel ("Text Options", panel 4006): the character settings of plain and rich text (font,
// size, bold, italic, underline, horizontal and vertical alignment, opacity, leading, kerning, tracking)
// and whether resizing the text box stretches the text. The text colour is the colour panel's stroke.
// A change is recorded as the last changed control and announced to the host (codes 2 and 35, 37 for
// the opacity); the editor then has the panel apply that one change to the text edit tool.
#pragma once

#include "panels/text/TextStyleButtons.h"
#include "text/elements/TextProperties.h"
#include "tools/ToolPanelAccess.h"
#include "ui/fonts/FontCombo.h"
#include "ui/panels/OptionPanel.h"

#include <windows.h>

#include <cstdint>
#include <memory>

class ColourPanelAccess;
class RichTextProperties;
class TextEditTool;
class ToolPanelHost;
struct TextCharFormat;

constexpr int kTextOptionsPanelId = 4006;
// Items of Text Options beside the shared ones.
constexpr int kTextAlignLeft = 3008;
constexpr int kTextAlignCentre = 3009;
constexpr int kTextAlignRight = 3010;
constexpr int kTextDistort = 3014;
constexpr int kTextResizeBounds = 3015;
constexpr int kTextAlignTop = 3020;
constexpr int kTextAlignMiddle = 3021;
constexpr int kTextAlignBottom = 3022;
constexpr int kTextLeadingLabel = 3023;
constexpr int kTextLeadingSlider = 3024;
constexpr int kTextLeadingValue = 3025;
constexpr int kTextKerningLabel = 3026;
constexpr int kTextKerningSlider = 3027;
constexpr int kTextKerningValue = 3028;
constexpr int kTextTrackingLabel = 3029;
constexpr int kTextTrackingSlider = 3030;
constexpr int kTextTrackingValue = 3031;
constexpr int kTextLeadingIcon = 3032;
constexpr int kTextKerningIcon = 3033;
constexpr int kTextTrackingIcon = 3034;
constexpr int kTextOpacityLabel = 3035;
constexpr int kTextOpacityValue = 3036;
constexpr int kTextOpacitySlider = 3037;
constexpr int kTextSpacingFrameTop = 3038;
constexpr int kTextSpacingFrameBottom = 3039;
// Commands of the sliders: moving, then released.
constexpr int kTextLeadingMoving = 1013;
constexpr int kTextLeadingReleased = 1014;
constexpr int kTextKerningMoving = 1015;
constexpr int kTextKerningReleased = 1016;
constexpr int kTextTrackingMoving = 1017;
constexpr int kTextTrackingReleased = 1018;
constexpr int kTextOpacityMoving = 1019;
constexpr int kTextOpacityReleased = 1020;

class TextOptionsPanel : public OptionPanel, public ToolPanelAccess {
public:
    // notify: the window that receives the notifications (the host); host: where the colour panel is
    // found (may be null).
    TextOptionsPanel(HWND notify, const ToolPanelHost* host);
    ~TextOptionsPanel() override;

    void PrepareContent() override;
    void LayoutContent(int x, int y, int width, int height) override;
    void OnCommand(WPARAM wparam, int notificationCode) override;

    // A default record, then the style flags, both alignments, size, the colour panel's stroke colour
    // with the opacity as its alpha, and the font face.
    void GetTextProperties(TextProperties& out) const;
    // Shows a character format: the style flags, both alignments, the size (half units in the record),
    // the font (the list's first entry when it is not there) and its colour as the colour panel's stroke;
    // "Resize Bounds" is chosen. Nothing is announced.
    void LoadFormat(const TextCharFormat& format);
    // Both alignments of the record, and "Resize Bounds".
    void LoadAlignment(const TextProperties& record);
    // The tool's current format (B, I, U, size = the tool's half units / 2, font, colour and opacity)
    // and its resize mode; with the spacing rows shown and a selection in rich text, its spacing.
    void LoadFromEditTool(TextEditTool& tool);
    // Applies only the last changed control to the tool (any other: the whole format), then code 7.
    void ApplyLastChange(TextEditTool& tool);
    void ApplyAllFormat(TextEditTool& tool);
    // round(height x 0.044444446), below 7 read as 6.
    void SetSizeFromHeight(float pixels) override;

    // What the panel holds.
    int32_t Size() const { return m_values.size; }
    const wchar_t* FaceName() const { return m_values.face; }
    bool Bold() const { return m_values.bold; }
    bool Italic() const { return m_values.italic; }
    bool Underline() const { return m_values.underline; }
    int32_t HorizontalAlign() const { return m_defaults.horizontalAlign; }
    int32_t VerticalAlign() const { return m_defaults.verticalAlign; }
    uint8_t ResizeMode() const { return m_resizeMode; }
    uint8_t OpacityPercent() const { return m_opacity; }
    int32_t LastChangedControl() const { return m_lastControl; }
    int32_t Leading() const { return m_leading; }
    int32_t Kerning() const { return m_kerning; }
    int32_t Tracking() const { return m_tracking; }
    bool SpacingRowsShown() const { return m_spacingShown; }
    bool VerticalRowShown() const { return m_verticalRowShown; }
    // The colour panel the panel reads and writes; the host's when not set.
    void SetColourPanel(ColourPanelAccess* colour) { m_colour = colour; }

    // ToolPanelAccess: the record of a new rich text, and the text tool taking the last change.
    bool BuildRichText(RichTextProperties& out) const override;
    bool ApplyToTool(Tool* tool) override;
    void LoadFromTool(Tool* tool) override;

private:
    ColourPanelAccess* ColourPanel() const;
    void Send(int code, WPARAM wparam, LPARAM lparam);
    void Announce();
    void ShowValues();
    void ShowAlignments();
    void ShowResizeMode();
    void ShowSpacingTexts();
    void TakeColourAsStroke(LColor colour);
    void OnAlignment(int item);
    void OnResizeMode(int item);
    int LayoutSpacingRows(int x, int y, int width);
    void FreeIcons();

    HWND m_notify;
    const ToolPanelHost* m_host;
    ColourPanelAccess* m_colour = nullptr;
    bool m_controlsCreated = false;
    uint8_t m_updating = 0;
    uint8_t m_resizeMode = 0; // 1 "Distort Text", 0 "Resize Bounds"
    bool m_spacingShown;
    bool m_verticalRowShown;
    TextStyleFonts m_fonts;
    TextProperties m_defaults; // keeps both alignments
    TextStyleValues m_values;
    int32_t m_lastControl = -1;
    int32_t m_leading = 0;
    int32_t m_kerning = 0;
    int32_t m_tracking = 0;
    uint8_t m_opacity = 100;
    HWND m_tooltips = nullptr;
    HBITMAP m_icons[3] = {};                    // the spacing rows' pictures
    std::unique_ptr<FontEnumLists> m_fontLists; // kept while the font list shows them
};
