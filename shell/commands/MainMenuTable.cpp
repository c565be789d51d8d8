// The main menu's rows, popup by popup.
#include "shell/commands/CommandIds.h"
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
    POPUP(L"Launch"), ITEM(kCmdLaunchLumora, kLumoraName), ITEM(kCmdLaunchTessella, kTessellaName),                    \
            ITEM(kCmdLaunchCadenza, kCadenzaName), ITEM(kCmdLaunchParcelio, kParcelioName),                            \
            ITEM(kCmdLaunchVelmora, kVelmoraName), ITEM(kCmdLaunchLedgerly, kLedgerlyName),                            \
            ITEM(kCmdLaunchDiorama, kDioramaName), ITEM(kCmdLaunchKilnburn, kKilnburnName),                            \
            ITEM(kCmdLaunchLectern, kLecternName), ITEM(kCmdLaunchGlyphary, kGlypharyName),                            \
            ITEM(kCmdLaunchInkwell, kInkwellName), END_POPUP

#define SUITE_ENTRIES                                                                                                  \
    POPUP(L"Suite"), ITEM(kCmdLaunchLumora, kLumoraName), ITEM(kCmdLaunchVelmora, kVelmoraName),                       \
            ITEM(kCmdLaunchParcelio, kParcelioName), ITEM(kCmdLaunchTessella, kTessellaName),                          \
            ITEM(kCmdLaunchGlyphary, kGlypharyName), ITEM(kCmdLaunchInkwell, kInkwellName),                            \
            ITEM(kCmdLaunchWeblume, kWeblumeName), END_POPUP

const LMenuTableEntry kMainMenu[] = {
        POPUP(L"&File"),
        ITEM(kCmdNewProject, L"New Project"),
        ITEM(kCmdAdvancedProject, L"Advanced Project..."),
        ITEM(kCmdNewProjectFromClipboard, L"New Project from Clipboard"),
        ITEM(kCmdOpen, L"Open..."),
        ITEM(kCmdSave, L"Save"),
        ITEM(kCmdSaveAs, L"Save As..."),
        ITEM(kCmdOpenTemplateWizard, L"Open Template Wizard..."),
        ITEM(kCmdSaveProjectAsTemplate, L"Save Project as Template"),
        ITEM(kCmdNewBanner, L"New Banner Ad"),
        SEPARATOR,
        ITEM(kCmdInsertImage, L"Insert Image..."),
        ITEM(kCmdInsertClipart, L"Insert Clipart Image..."),
        LAUNCH_ENTRIES,
        SEPARATOR,
        ITEM(kCmdPrint, L"Print..."),
        POPUP(L"Share Project"),
        PICTURE_ITEM(kCmdUploadToFlickr, L"Upload to Flickr...", 2339),
        PICTURE_ITEM(kCmdSendByEmail, L"Send by Email...", 2341),
        PICTURE_ITEM(kCmdSaveToDropbox, L"Save to Dropbox...", 2342),
        PICTURE_ITEM(kCmdSaveToGoogleDrive, L"Save to Google Drive...", 2343),
        END_POPUP,
        END_POPUP,

        POPUP(L"Edit"),
        ITEM(kCmdCut, L"Cut"),
        ITEM(kCmdCopy, L"Copy"),
        ITEM(kCmdCopyEffects, L"Copy Effects"),
        ITEM(kCmdPaste, L"Paste"),
        ITEM(kCmdPasteEffects, L"Paste Effects"),
        SEPARATOR,
        ITEM(kCmdCrop, L"Crop"),
        POPUP(L"Background"),
        ITEM(kCmdAddWatermark, L"Add Watermark"),
        SEPARATOR,
        ITEM(kCmdChangeColor, L"Change Color"),
        ITEM(kCmdTransparentBackground, L"Transparent Background"),
        ITEM(kCmdBlackBackground, L"Black Background"),
        ITEM(kCmdWhiteBackground, L"White Background"),
        END_POPUP,
        ITEM(kCmdChangePathType, L"Change Path Type"),
        ITEM(kCmdElementToPath, L"Element to Path"),
        SEPARATOR,
        ITEM(kCmdUndo, L"Undo"),
        ITEM(kCmdRedo, L"Redo"),
        SEPARATOR,
        ITEM(kCmdDelete, L"Delete"),
        SEPARATOR,
        ITEM(kCmdResizeImage, L"Resize Image..."),
        ITEM(kCmdResizeCanvas, L"Resize Canvas..."),
        END_POPUP,

        POPUP(L"View"),
        ITEM(kCmdEnableRulers, L"Enable Rulers"),
        ITEM(kCmdDisplayGridLines, L"Display Grid Lines"),
        ITEM(kCmdEnableSnappingToGridLines, L"Enable Snapping To Grid Lines"),
        ITEM(kCmdEnableSnappingToOtherElements, L"Enable Snapping To Other Elements"),
        ITEM(kCmdEnableRotationSnapping, L"Enable Rotation Snapping"),
        SEPARATOR,
        ITEM(kCmdZoomFit, L"Zoom Fit"),
        ITEM(kCmdZoomActualSize, L"Zoom Actual Size"),
        SEPARATOR,
        ITEM(kCmdZoom10, L"Zoom 10%"),
        ITEM(kCmdZoom25, L"Zoom 25%"),
        ITEM(kCmdZoom50, L"Zoom 50%"),
        ITEM(kCmdZoom75, L"Zoom 75%"),
        ITEM(kCmdZoom100, L"Zoom 100%"),
        ITEM(kCmdZoom200, L"Zoom 200%"),
        ITEM(kCmdZoom400, L"Zoom 400%"),
        SEPARATOR,
        ITEM(kCmdZoomIn, L"Zoom In"),
        ITEM(kCmdZoomOut, L"Zoom Out"),
        ITEM(kCmdViewFullscreen, L"View Fullscreen"),
        END_POPUP,

        POPUP(L"Select"),
        ITEM(kCmdSelectTool, L"Select"),
        ITEM(kCmdSelectAll, L"Select All"),
        ITEM(kCmdSelectNone, L"Select None"),
        SEPARATOR,
        POPUP(L"Area Selection Tools"),
        ITEM(kCmdRectangular, L"Rectangular"),
        ITEM(kCmdElliptical, L"Elliptical"),
        ITEM(kCmdLasso, L"Lasso"),
        ITEM(kCmdSelectionBrush, L"Selection Brush"),
        ITEM(kCmdMagicWand, L"Magic Wand"),
        END_POPUP,
        ITEM(kCmdSelectInverse, L"Select Inverse"),
        ITEM(kCmdContractSelection, L"Contract Selection..."),
        ITEM(kCmdExpandSelection, L"Expand Selection..."),
        SEPARATOR,
        POPUP(L"Align Horizontally"),
        ITEM(kCmdAlignByTopEdge, L"Align by top edge"),
        ITEM(kCmdAlignByMiddle, L"Align by center"),
        ITEM(kCmdAlignByBottomEdge, L"Align by bottom edge"),
        END_POPUP,
        POPUP(L"Align Vertically"),
        ITEM(kCmdAlignByLeftEdge, L"Align by left edge"),
        ITEM(kCmdAlignByCenter, L"Align by center"),
        ITEM(kCmdAlignByRightEdge, L"Align by right edge"),
        END_POPUP,
        SEPARATOR,
        ITEM(kCmdElementToPath, L"Element to Path"),
        POPUP(L"Change Path Type"),
        ITEM(kCmdPathTypePen, L"Pen"),
        ITEM(kCmdPathTypePencil, L"Pencil"),
        ITEM(kCmdPathTypeMarker, L"Marker"),
        ITEM(kCmdPathTypeCrayon, L"Crayon"),
        ITEM(kCmdPathTypeBrush, L"Brush"),
        ITEM(kCmdPathTypeSpray, L"Spray"),
        ITEM(kCmdPathTypeCustomBrush, L"Custom Brush"),
        END_POPUP,
        END_POPUP,

        POPUP(L"&Tools"),
        POPUP(L"Draw"),
        ITEM(kCmdPencil, L"Pencil"),
        ITEM(kCmdBrush, L"Brush"),
        ITEM(kCmdMarker, L"Marker"),
        ITEM(kCmdPenTool, L"Pen"),
        ITEM(kCmdSprayPaint, L"Spray Paint"),
        ITEM(kCmdCrayon, L"Crayon"),
        ITEM(kCmdPixelBrush, L"Pixel Brush"),
        END_POPUP,
        POPUP(L"Shapes"),
        ITEM(kCmdRectangle, L"Rectangle"),
        ITEM(kCmdRoundedRectangle, L"Rounded Rectangle"),
        ITEM(kCmdEllipse, L"Ellipse"),
        ITEM(kCmdCircle, L"Circle"),
        ITEM(kCmdPolygon, L"Polygon"),
        ITEM(kCmdTriangle, L"Triangle"),
        ITEM(kCmdStar, L"Star"),
        ITEM(kCmdBubble, L"Bubble"),
        END_POPUP,
        SEPARATOR,
        ITEM(kCmdLine, L"Line"),
        ITEM(kCmdPolyLine, L"Poly Line"),
        ITEM(kCmdBezierCurve, L"Bezier Curve"),
        SEPARATOR,
        ITEM(kCmdEraser, L"Eraser"),
        SEPARATOR,
        ITEM(kCmdText, L"Text"),
        POPUP(L"Curved Text"),
        ITEM(kCmdCreatePath, L"Create Path"),
        ITEM(kCmdCurvedTextArc, L"Arc"),
        ITEM(kCmdCurvedTextCircle, L"Circle"),
        ITEM(kCmdCurvedTextSquare, L"Square"),
        ITEM(kCmdCurvedTextTriangle, L"Triangle"),
        END_POPUP,
        SEPARATOR,
        POPUP(L"Layer"),
        ITEM(kCmdNewLayer, L"New Layer"),
        ITEM(kCmdDeleteLayer, L"Delete Layer"),
        ITEM(kCmdDuplicateLayer, L"Duplicate Layer"),
        ITEM(kCmdMergeLayerDown, L"Merge Layer Down"),
        SEPARATOR,
        ITEM(kCmdLockLayer, L"Lock Layer"),
        ITEM(kCmdLayerVisibility, L"Layer Visibility"),
        END_POPUP,
        SEPARATOR,
        ITEM(kCmdOptions, L"&Options..."),
        ITEM(kCmdDisplayInfoPanel, L"Display Info Panel"),
        END_POPUP,

        POPUP(L"Banner"),
        ITEM(kCmdChangeBackground, L"Background"),
        ITEM(kCmdBannerButton, L"Button"),
        ITEM(kCmdBannerText, L"Text"),
        ITEM(kCmdShapeButton, L"Shape Button"),
        END_POPUP,

        POPUP(L"Effects"),
        ITEM(kCmdDistort, L"Distort"),
        ITEM(kCmdFlipHorizontal, L"Flip Horizontal"),
        ITEM(kCmdFlipVertical, L"Flip Vertical"),
        ITEM(kCmdDropShadow, L"Drop Shadow"),
        ITEM(kCmdBevelEmboss, L"Bevel/Emboss"),
        ITEM(kCmdInnerGlow, L"Inner Glow"),
        ITEM(kCmdOuterGlow, L"Outer Glow"),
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
