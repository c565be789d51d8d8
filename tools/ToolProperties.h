// Element property records from the tool settings: the record a new element of a kind takes, or the
// record of a selected element after a panel change. After a change in the colour panel a current
// record keeps everything but the paint the changed control concerns; otherwise the kind's option
// panel builds the record, or without that panel the kind's default record stands. The effects come
// from the effect panels when one of them changed last (a shown panel puts its setting in, a hidden
// one takes it out); lines take no effects.
#pragma once

#include "elements/EllipseProperties.h"
#include "elements/LineProperties.h"
#include "elements/PolygonProperties.h"
#include "elements/RectangleProperties.h"
#include "elements/TriangleElement.h"
#include "elements/brushes/CustomBrushProperties.h"
#include "elements/freehand/PaintedStrokeProperties.h"
#include "elements/freehand/PenProperties.h"
#include "tools/ToolPanelTable.h"

class CurvedTextProperties;
class RichTextProperties;
class ToolPanelHost;

// Each resets out to the kind's defaults, builds it as above and returns it. current: the selected
// element's record, or null.
LineProperties& BuildLineProperties(const ToolPanelHost& host, LineProperties& out, const LineProperties* current);
RectangleProperties& BuildRectangleProperties(const ToolPanelHost& host, RectangleProperties& out,
                                              const RectangleProperties* current);
RectangleProperties& BuildRoundedRectangleProperties(const ToolPanelHost& host, RectangleProperties& out,
                                                     const RectangleProperties* current);
EllipseProperties& BuildEllipseProperties(const ToolPanelHost& host, EllipseProperties& out,
                                          const EllipseProperties* current);
PolygonProperties& BuildPolygonProperties(const ToolPanelHost& host, PolygonProperties& out,
                                          const PolygonProperties* current);
TriangleProperties& BuildTriangleProperties(const ToolPanelHost& host, TriangleProperties& out,
                                            const TriangleProperties* current);
// The pen record (also of stars and bubbles): drop shadow and bevel as well as the glows.
PenProperties& BuildPenProperties(const ToolPanelHost& host, PenProperties& out, const PenProperties* current);

// A new star's or bubble's record (slot: ToolPanel::Star or ToolPanel::Bubble): the pen record with the
// stroke width of the kind's own panel when that panel exists.
PenProperties& BuildStarOrBubbleProperties(const ToolPanelHost& host, PenProperties& out, ToolPanel slot);

// The painted strokes' records: after a colour-panel change of the stroke a current record takes the
// stroke colour only, its alpha the kind's panel's opacity (an opacity of 0 gives 255, and the panel
// is given that paint so that it shows full opacity again); otherwise the kind's
// panel builds the record, or without that panel the defaults take the colour panel's stroke as it is.
// Then the glows.
PencilProperties& BuildPencilProperties(const ToolPanelHost& host, PencilProperties& out,
                                        const PencilProperties* current);
BrushProperties& BuildBrushProperties(const ToolPanelHost& host, BrushProperties& out, const BrushProperties* current);
SprayProperties& BuildSprayProperties(const ToolPanelHost& host, SprayProperties& out, const SprayProperties* current);
MarkerProperties& BuildMarkerProperties(const ToolPanelHost& host, MarkerProperties& out,
                                        const MarkerProperties* current);
CrayonProperties& BuildCrayonProperties(const ToolPanelHost& host, CrayonProperties& out,
                                        const CrayonProperties* current);

// The custom brush's record: after a colour-panel change a current record takes the stroke colour as its
// stamp paint (its alpha by the kind's panel's opacity, as above) and the fill as the style's second
// paint; otherwise the custom-brush panel builds it (BuildCustomBrushRecord), and without that panel it
// keeps the defaults. Then glows, drop shadow and bevel.
CustomBrushProperties& BuildCustomBrushProperties(const ToolPanelHost& host, CustomBrushProperties& out,
                                                  const CustomBrushProperties* current);

// The effects of the effect panels, when one of them changed last: the inner and outer glow, and the
// drop shadow with the bevel.
void TakeGlowEffectsFromPanels(GlowHolder& record, const ToolPanelHost& host);
void TakeShadowEffectsFromPanels(ShadowHolder& shadow, LOptionalValue& bevel, const ToolPanelHost& host);

// The text records of a new element: the kind's panel writes its values into the defaults (without the
// panel they stay), then the drop shadow and bevel of the shown Drop Shadow and Bevel/Emboss panels go in,
// each left out while its panel is hidden.
RichTextProperties& BuildRichTextProperties(const ToolPanelHost& host, RichTextProperties& out);
CurvedTextProperties& BuildCurvedTextProperties(const ToolPanelHost& host, CurvedTextProperties& out);
