// The main menu's rows, popup by popup.
#include "shell/commands/CommandTables.h"
#include "shell/commands/MakerPrograms.h"

namespace {

constexpr int32_t kNoBitmap = -1;

#define ITEM(id, text)                                                                                                 \
    {                                                                                                                  \
        id, text, kNoBitmap                                                                                            \
    }
#define PICTURE_ITEM(id, text, picture)                                                                                \
    {                                                                                                                  \
        id, text, picture                                                                                              \
    }
#define POPUP(text)                                                                                                    \
    {                                                                                                                  \
        -1, text, kNoBitmap                                                                                            \
    }
#define END_POPUP                                                                                                      \
    {                                                                                                                  \
        -1, nullptr, kNoBitmap                                                                                         \
    }
#define SEPARATOR                                                                                                      \
    {                                                                                                                  \
        0, nullptr, kNoBitmap                                                                                          \
    }

// The maker's other programs: the "Launch" popup inside "&File" and the "Suite" popup at the end of the bar.
#define LAUNCH_ENTRIES                                                                                                 \
    POPUP(L"Launch"), ITEM(2022, kLumoraName), ITEM(2023, kTessellaName), ITEM(2024, kCadenzaName),                    \
            ITEM(2025, kParcelioName), ITEM(2026, kVelmoraName), ITEM(2027, kLedgerlyName), ITEM(2028, kDioramaName),  \
            ITEM(2029, kKilnburnName), ITEM(2030, kLecternName), ITEM(2190, kGlypharyName), ITEM(2191, kInkwellName),  \
            END_POPUP

#define SUITE_ENTRIES                                                                                                  \
    POPUP(L"Suite"), ITEM(2022, kLumoraName), ITEM(2026, kVelmoraName), ITEM(2025, kParcelioName),                     \
            ITEM(2023, kTessellaName), ITEM(2190, kGlypharyName), ITEM(2191, kInkwellName), ITEM(2110, kWeblumeName),  \
            END_POPUP

const LMenuTableEntry kMainMenu[] = {
        POPUP(L"&File"),
        ITEM(2005, L"New Project"),
        ITEM(2104, L"Advanced Project..."),
        ITEM(2108, L"New Project from Clipboard"),
        ITEM(2001, L"Open..."),
        ITEM(2002, L"Save"),
        ITEM(2003, L"Save As..."),
        ITEM(2021, L"Open Template Wizard..."),
        ITEM(2139, L"Save Project as Template"),
        ITEM(2167, L"New Banner Ad"),
        SEPARATOR,
        ITEM(2006, L"Insert Image..."),
        ITEM(2020, L"Insert Clipart Image..."),
        LAUNCH_ENTRIES,
        SEPARATOR,
        ITEM(2004, L"Print..."),
        POPUP(L"Share Project"),
        PICTURE_ITEM(2120, L"Upload to Flickr...", 2339),
        PICTURE_ITEM(2017, L"Send by Email...", 2341),
        PICTURE_ITEM(2122, L"Save to Dropbox...", 2342),
        PICTURE_ITEM(2123, L"Save to Google Drive...", 2343),
        END_POPUP,
        END_POPUP,

        POPUP(L"Edit"),
        ITEM(2031, L"Cut"),
        ITEM(2032, L"Copy"),
        ITEM(2033, L"Copy Effects"),
        ITEM(2034, L"Paste"),
        ITEM(2035, L"Paste Effects"),
        SEPARATOR,
        ITEM(2053, L"Crop"),
        POPUP(L"Background"),
        ITEM(2148, L"Add Watermark"),
        SEPARATOR,
        ITEM(2193, L"Change Color"),
        ITEM(2194, L"Transparent Background"),
        ITEM(2195, L"Black Background"),
        ITEM(2196, L"White Background"),
        END_POPUP,
        ITEM(2089, L"Change Path Type"),
        ITEM(2088, L"Element to Path"),
        SEPARATOR,
        ITEM(2036, L"Undo"),
        ITEM(2037, L"Redo"),
        SEPARATOR,
        ITEM(2038, L"Delete"),
        SEPARATOR,
        ITEM(2039, L"Resize Image..."),
        ITEM(2040, L"Resize Canvas..."),
        END_POPUP,

        POPUP(L"View"),
        ITEM(2075, L"Enable Rulers"),
        ITEM(2118, L"Display Grid Lines"),
        ITEM(2169, L"Enable Snapping To Grid Lines"),
        ITEM(2168, L"Enable Snapping To Other Elements"),
        ITEM(2170, L"Enable Rotation Snapping"),
        SEPARATOR,
        ITEM(2008, L"Zoom Fit"),
        ITEM(2016, L"Zoom Actual Size"),
        SEPARATOR,
        ITEM(2009, L"Zoom 10%"),
        ITEM(2010, L"Zoom 25%"),
        ITEM(2011, L"Zoom 50%"),
        ITEM(2012, L"Zoom 75%"),
        ITEM(2013, L"Zoom 100%"),
        ITEM(2014, L"Zoom 200%"),
        ITEM(2015, L"Zoom 400%"),
        SEPARATOR,
        ITEM(2018, L"Zoom In"),
        ITEM(2019, L"Zoom Out"),
        ITEM(2138, L"View Fullscreen"),
        END_POPUP,

        POPUP(L"Select"),
        ITEM(2057, L"Select"),
        ITEM(2076, L"Select All"),
        ITEM(2079, L"Select None"),
        SEPARATOR,
        POPUP(L"Area Selection Tools"),
        ITEM(2058, L"Rectangular"),
        ITEM(2059, L"Elliptical"),
        ITEM(2060, L"Lasso"),
        ITEM(2286, L"Selection Brush"),
        ITEM(2061, L"Magic Wand"),
        END_POPUP,
        ITEM(2135, L"Select Inverse"),
        ITEM(2077, L"Contract Selection..."),
        ITEM(2078, L"Expand Selection..."),
        SEPARATOR,
        POPUP(L"Align Horizontally"),
        ITEM(2081, L"Align by top edge"),
        ITEM(2082, L"Align by center"),
        ITEM(2083, L"Align by bottom edge"),
        END_POPUP,
        POPUP(L"Align Vertically"),
        ITEM(2085, L"Align by left edge"),
        ITEM(2086, L"Align by center"),
        ITEM(2087, L"Align by right edge"),
        END_POPUP,
        SEPARATOR,
        ITEM(2088, L"Element to Path"),
        POPUP(L"Change Path Type"),
        ITEM(2090, L"Pen"),
        ITEM(2091, L"Pencil"),
        ITEM(2092, L"Marker"),
        ITEM(2093, L"Crayon"),
        ITEM(2094, L"Brush"),
        ITEM(2095, L"Spray"),
        ITEM(2266, L"Custom Brush"),
        END_POPUP,
        END_POPUP,

        POPUP(L"&Tools"),
        POPUP(L"Draw"),
        ITEM(2067, L"Pencil"),
        ITEM(2068, L"Brush"),
        ITEM(2070, L"Marker"),
        ITEM(2071, L"Pen"),
        ITEM(2069, L"Spray Paint"),
        ITEM(2072, L"Crayon"),
        ITEM(2161, L"Pixel Brush"),
        END_POPUP,
        POPUP(L"Shapes"),
        ITEM(2289, L"Rectangle"),
        ITEM(2287, L"Rounded Rectangle"),
        ITEM(2063, L"Ellipse"),
        ITEM(2111, L"Circle"),
        ITEM(2064, L"Polygon"),
        ITEM(2065, L"Triangle"),
        ITEM(2112, L"Star"),
        ITEM(2113, L"Bubble"),
        END_POPUP,
        SEPARATOR,
        ITEM(2054, L"Line"),
        ITEM(2066, L"Poly Line"),
        ITEM(2073, L"Bezier Curve"),
        SEPARATOR,
        ITEM(2052, L"Eraser"),
        SEPARATOR,
        ITEM(2056, L"Text"),
        POPUP(L"Curved Text"),
        ITEM(2264, L"Create Path"),
        ITEM(2197, L"Arc"),
        ITEM(2198, L"Circle"),
        ITEM(2200, L"Square"),
        ITEM(2199, L"Triangle"),
        END_POPUP,
        SEPARATOR,
        POPUP(L"Layer"),
        ITEM(2201, L"New Layer"),
        ITEM(2202, L"Delete Layer"),
        ITEM(2203, L"Duplicate Layer"),
        ITEM(2204, L"Merge Layer Down"),
        SEPARATOR,
        ITEM(2205, L"Lock Layer"),
        ITEM(2206, L"Layer Visibility"),
        END_POPUP,
        SEPARATOR,
        ITEM(2000, L"&Options..."),
        ITEM(2178, L"Display Info Panel"),
        END_POPUP,

        POPUP(L"Banner"),
        ITEM(2176, L"Background"),
        ITEM(2171, L"Button"),
        ITEM(2172, L"Text"),
        ITEM(2173, L"Shape Button"),
        END_POPUP,

        POPUP(L"Effects"),
        ITEM(2182, L"Distort"),
        ITEM(2183, L"Flip Horizontal"),
        ITEM(2184, L"Flip Vertical"),
        ITEM(2186, L"Drop Shadow"),
        ITEM(2187, L"Bevel/Emboss"),
        ITEM(2188, L"Inner Glow"),
        ITEM(2189, L"Outer Glow"),
        END_POPUP,

        SUITE_ENTRIES,
};

#undef ITEM
#undef PICTURE_ITEM
#undef POPUP
#undef END_POPUP
#undef SEPARATOR
#undef LAUNCH_ENTRIES
#undef SUITE_ENTRIES

static_assert(sizeof(kMainMenu) / sizeof(kMainMenu[0]) == kMainMenuTableRows);

} // namespace

const LMenuTableEntry* GetMainMenuTable()
{
    return kMainMenu;
}
