// The declared tabs of the command bar and their buttons. Icons are PNG raw-data resources (negative).
#include "ui/bars/LTabbedToolBar.h"

namespace {

constexpr uint8_t T = kDeclToggle;
constexpr uint8_t S = kDeclSplit;
constexpr uint8_t D = kDeclDropDown;

constexpr ToolBarItemDecl Sep(uint16_t anchor = 0)
{
    return {anchor, 0, nullptr, nullptr, kDeclSeparator, 0};
}

// The last three entries are filled by the editor before the bar is created.
ToolBarItemDecl g_home[] = {
        {2005, -2032, L"New", L"Create a new project", S, 0},
        {2001, -2033, L"Open", L"Open an existing file", 0, 0},
        {2004, -2036, L"Print", L"Print current project", 0, 0},
        Sep(),
        {2036, -2037, L"Undo", L"Undo the last action", 0, 0},
        {2037, -2038, L"Redo", L"Redo the last undone action", 0, 0},
        Sep(),
        {2031, -2039, L"Cut", L"Cut the selected element", 0, 0},
        {2032, -2040, L"Copy", L"Copy the selected element", 0, 0},
        {2034, -2041, L"Paste", L"Paste an image from the clipboard", 0, 0},
        Sep(),
        {2057, -2042, L"Select", L"Select any element", T, 0},
        {2212, -2050, L"Pen", nullptr, 0, 0},
        {},
        {},
        {},
};

const ToolBarItemDecl g_drawing[] = {
        {2067, -2043, L"Pencil", L"Draw a free-form shape with the pencil", T, 0},
        {2068, -2098, L"Brush", L"Draw a free-form shape with the paint brush", T, 0},
        {2070, -2049, L"Marker", L"Draw a free-form shape with the marker", T, 0},
        {2069, -2051, L"Spray Paint", L"Draw a free-form shape with spray paint", T, 0},
        {2072, -2099, L"Crayon", L"Draw a free-form shape with the crayon", T, 0},
        {2052, -2048, L"Eraser", L"Use the eraser tool to erase things", T, 0},
        Sep(2274),
        {2242, -2112, L"Custom Shapes", L"Select from list of preset shapes", T | D, 0},
        {2063, -2104, L"Ellipse", L"Draw an ellipse", T, 0},
        {2111, -2105, L"Circle", L"Draw a circle", T, 0},
        {2064, -2106, L"Polygon", L"Draw a polygon", T, 0},
        {2065, -2107, L"Triangle", L"Draw a triangle", T, 0},
        {2112, -2108, L"Star", L"Create a star shape", T, 0},
        {2113, -2111, L"Bubble", L"Create a speech bubble", T, 0},
        {2054, -2109, L"Line", L"Draw a line", T, 0},
        {2066, -2110, L"Poly Line", L"Draw a free-form poly line", T, 0},
};

const ToolBarItemDecl g_select[] = {
        {2225, -2042, L"Select", L"Select any element", T, 0},
        Sep(),
        {2058, -2087, L"Rectangular", L"Create a rectangular selection area", T, 0},
        {2059, -2088, L"Elliptical", L"Create an elliptical selection area", T, 0},
        {2060, -2089, L"Lasso", L"Create a free-form selection area", T, 0},
        {2061, -2090, L"Magic Wand", L"Select an area that's a similar color", T, 0},
        Sep(),
        {2076, -2091, L"Select All", L"Select all elements in the current layer", 0, 0},
        {2135, -2092, L"Select Inverse", L"Invert current selection", T, 0},
        Sep(2241),
        {2031, -2039, L"Cut", L"Cut the selected element", 0, 0},
        {2032, -2040, L"Copy", L"Copy the selected element", 0, 0},
        {2034, -2041, L"Paste", L"Paste an image from the clipboard", 0, 0},
        {2038, -2047, L"Delete", L"Delete the selected element", 0, 0},
        Sep(2246),
};

const ToolBarItemDecl g_banner[] = {
        {2174, -2118, L"New", L"Create new banner project", 0, 0},
        {2176, -2117, L"Background", L"Change project background", 0, 0},
        {2171, -2114, L"Button", L"Select from preset CTA buttons", D, 0},
        {2172, -2115, L"Text", L"Select from preset texts", D, 0},
        {2173, -2116, L"Shape Button", L"Select from preset shapes button", D, 0},
        {2177, -2120, L"Resize Banner", L"Convert your current banner to other preset sizes", D, 0},
        Sep(),
};

const ToolBarItemDecl g_edit[] = {
        {2053, -2060, L"Crop", L"Crop the current image", T, 0},
        {2148, -2055, L"Watermark", L"Add Watermark to the Current Project", S, 0},
        {2284, -2117, L"Background", L"Change project background", 0, 0},
        Sep(2279),
        {2270, -2125, L"Align", L"Align all selected items", D, 0},
        Sep(),
        {2089, -2126, L"Path Type", L"Convert this path into another path style (brush to crayon, for example)", D, 0},
        {2088, -2127, L"Element to Path", L"Convert the selected element to a path (drawing element)", 0, 0},
        Sep(),
        {2192, -2129, L"Trace", L"Auto trace image", 0, 0},
        Sep(),
        {2000, -2068, L"Options", L"Open the Options dialog", 0, 0},
};

const ToolBarItemDecl g_effects[] = {
        {2182, -2130, L"Distort", L"Distort the selected element", 0, 0},
        {2183, -2131, L"Flip Horizontal", L"Flip the selected element horizontally", 0, 0},
        {2184, -2132, L"Flip Vertical", L"Flip the selected element vertically", 0, 0},
        {2185, -2123, L"Rotate", L"Rotate current widget", T, 0},
        Sep(),
        {2186, -2064, L"Drop Shadow", L"Add a drop shadow to an element", 0, 0},
        {2187, -2065, L"Bevel/Emboss", L"Add a bevel/emboss effect to an element", 0, 0},
        {2188, -2133, L"Inner Glow", L"Adds a glow to the interior of an element", 0, 0},
        {2189, -2134, L"Outer Glow", L"Adds a glow outside of an element", 0, 0},
        Sep(),
        {2000, -2068, L"Options", L"Open the Options dialog", 0, 0},
};

const ToolBarItemDecl g_help[] = {
        {2099, -2069, L"Tutorial", L"Watch getting started video tutorials for Quorvel Graphic Design Software", 0, 0},
        {2097, -2070, L"Help", L"Online Help Manual", 0, 0},
        {2238, -2071, L"Forum", L"Quorvel Community Forum", 0, 0},
        {2239, -2072, L"FAQ", L"Quorvel FAQ Page", 0, 0},
        Sep(),
};

template <size_t N>
constexpr int Count(const ToolBarItemDecl (&)[N])
{
    return static_cast<int>(N);
}

ToolBarTabDecl g_tabs[] = {
        {7101, L"Home", g_home, Count(g_home)},       {7103, L"Drawing", g_drawing, Count(g_drawing)},
        {7102, L"Select", g_select, Count(g_select)}, {7104, L"Banner", g_banner, Count(g_banner)},
        {7105, L"Edit", g_edit, Count(g_edit)},       {7106, L"Effects", g_effects, Count(g_effects)},
        {7107, L"Help", g_help, Count(g_help)},       {0, nullptr, nullptr, 0},
};

} // namespace

ToolBarTabDecl* LTabbedToolBar::DeclaredTabs()
{
    return g_tabs;
}

ToolBarItemDecl* LTabbedToolBar::HomeItems(int& count)
{
    count = Count(g_home);
    return g_home;
}
