#include "tools/ToolPanelTable.h"

namespace {

ToolPanelMaker g_maker = nullptr;

// id, slot, caption, closable, visible at start, layers column, made on first use
const ToolPanelRow kRows[] = {
        {4034, ToolPanel::Information, L"Information", false, true, false, false},
        {4032, ToolPanel::Colour, L"Color Picker", false, true, false, false},
        {4039, ToolPanel::CentreGuide, L"Mirror Tool", true, false, false, false},
        {4040, ToolPanel::Rotate, L"Rotate Tool", true, false, false, false},
        {4000, ToolPanel::Pencil, L"Pencil Options", false, false, false, false},
        {4001, ToolPanel::Rectangle, L"Rectangle Options", false, false, false, false},
        {4044, ToolPanel::RoundedRectangle, L"Rounded Rectangle Options", false, false, false, false},
        {4002, ToolPanel::Line, L"Line Options", false, false, false, false},
        {4003, ToolPanel::Polygon, L"Polygon Options", false, false, false, false},
        {4004, ToolPanel::Ellipse, L"Ellipse Options", false, false, false, false},
        {4005, ToolPanel::Triangle, L"Triangle Options", false, false, false, false},
        {4006, ToolPanel::Text, L"Text Options", false, false, false, false},
        {4024, ToolPanel::CurvedText, L"Curved Text Options", false, false, false, false},
        {4007, ToolPanel::Brush, L"Brush Options", false, false, false, false},
        {4010, ToolPanel::Eraser, L"Eraser Options", false, false, false, false},
        {4037, ToolPanel::CustomBrush, L"Custom Brush Options", false, false, false, false},
        {4038, ToolPanel::PixelBrush, L"Pixel Brush Options", false, false, false, false},
        {4011, ToolPanel::Spray, L"Spray Options", false, false, false, false},
        {4012, ToolPanel::Marker, L"Marker Options", false, false, false, false},
        {4014, ToolPanel::Pen, L"Pen Options", false, false, false, false},
        {4015, ToolPanel::Crayon, L"Crayon Options", false, false, false, false},
        {4016, ToolPanel::Image, L"Image Options", false, false, false, false},
        {4043, ToolPanel::SelectionBrush, L"Selection Brush Options", false, false, false, false},
        {4022, ToolPanel::Bezier, L"Bezier Tool", false, false, false, false},
        {4023, ToolPanel::Polyline, L"Poly Line Tool", false, false, false, false},
        {4025, ToolPanel::Star, L"Star Options", false, false, false, false},
        {4033, ToolPanel::Bubble, L"Bubble Options", false, false, false, false},
        {4035, ToolPanel::Frame, L"Frame Type", false, false, false, false},
        {4036, ToolPanel::Watermark, L"Watermark Options", false, false, false, false},
        {4027, ToolPanel::DropShadow, L"Drop Shadow", true, true, false, false},
        {4029, ToolPanel::InnerGlow, L"Inner Glow", true, true, false, false},
        {4030, ToolPanel::OuterGlow, L"Outer Glow", true, true, false, false},
        {4042, ToolPanel::Sketch, L"Sketch Effect", true, true, false, false},
        {4028, ToolPanel::BevelEmboss, L"Bevel/Emboss", true, true, false, false},
        {4031, ToolPanel::LayerList, L"Layer List", false, true, true, false},
        {4009, ToolPanel::Crop, L"Crop Options", false, false, false, true},
        {4021, ToolPanel::WandFill, L"Wand Options", false, false, false, true},
        {4045, ToolPanel::Colourise, L"Colorize Brush Panel", false, false, false, true},
};

} // namespace

const ToolPanelRow* ToolPanelRows(int32_t& count)
{
    count = static_cast<int32_t>(sizeof(kRows) / sizeof(kRows[0]));
    return kRows;
}

const ToolPanelRow* FindToolPanelRow(int32_t panelId)
{
    for (const ToolPanelRow& row : kRows)
        if (row.panelId == panelId)
            return &row;
    return nullptr;
}

const ToolPanelRow* FindToolPanelRow(ToolPanel slot)
{
    for (const ToolPanelRow& row : kRows)
        if (row.slot == slot)
            return &row;
    return nullptr;
}

ToolPanelMaker SetToolPanelMaker(ToolPanelMaker maker)
{
    const ToolPanelMaker previous = g_maker;
    g_maker = maker;
    return previous;
}

ToolPanelMaker GetToolPanelMaker()
{
    return g_maker;
}
