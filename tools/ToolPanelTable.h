// The option panels of the tool panel host: one row per panel in creation order, and the table through
// which the option panels' library makes them. A row without a maker stays empty: the host then has no
// such panel and skips it everywhere.
#pragma once

#include <cstdint>

class OptionPanel;
class ToolPanelHost;

// The host's panels (one slot each).
enum class ToolPanel : int32_t {
    Line,
    Pencil,
    Rectangle,
    RoundedRectangle,
    Ellipse, // also the circle
    Polygon,
    Triangle,
    Brush,
    Text,
    CurvedText,
    Crop,
    Eraser,
    CustomBrush,
    PixelBrush,
    Spray,
    Marker,
    Pen, // also star, bubble and the poly-line element
    Crayon,
    Image,
    WandFill,
    SelectionBrush,
    Bezier,
    Polyline,
    Star,
    Bubble,
    DropShadow,
    BevelEmboss,
    Frame,
    Watermark,
    InnerGlow,
    Sketch,
    Colourise,
    OuterGlow,
    CentreGuide,
    Rotate,
    LayerList,
    Colour,
    Information,
    None, // no panel
};
constexpr int32_t kToolPanelCount = static_cast<int32_t>(ToolPanel::None);

// Panel identifiers of the panels the host handles by name.
constexpr int32_t kInformationPanelId = 4034;
constexpr int32_t kColourPanelId = 4032;
constexpr int32_t kCentreGuidePanelId = 4039;
constexpr int32_t kRotatePanelId = 4040;
constexpr int32_t kDropShadowPanelId = 4027;
constexpr int32_t kBevelEmbossPanelId = 4028;
constexpr int32_t kInnerGlowPanelId = 4029;
constexpr int32_t kOuterGlowPanelId = 4030;
constexpr int32_t kSketchPanelId = 4042;
constexpr int32_t kLayerListPanelId = 4031;

struct ToolPanelRow {
    int32_t panelId;
    ToolPanel slot;
    const wchar_t* caption;
    bool closable;
    bool visibleAtStart;
    bool layersColumn;
    bool lazy; // made on first use, not at start
};

// The rows in creation order (38).
const ToolPanelRow* ToolPanelRows(int32_t& count);
const ToolPanelRow* FindToolPanelRow(int32_t panelId);
const ToolPanelRow* FindToolPanelRow(ToolPanel slot);

// Makes the panel of a row (its identifier and caption given), or null when that panel is not built.
using ToolPanelMaker = OptionPanel* (*)(const ToolPanelRow& row, ToolPanelHost& host);
// Installs the maker the host calls for every row; answers the previous one (tests restore it).
ToolPanelMaker SetToolPanelMaker(ToolPanelMaker maker);
ToolPanelMaker GetToolPanelMaker();
