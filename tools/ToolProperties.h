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
#include "elements/freehand/PenProperties.h"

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

// The effects of the effect panels, when one of them changed last: the inner and outer glow, and the
// drop shadow with the bevel.
void TakeGlowEffectsFromPanels(GlowHolder& record, const ToolPanelHost& host);
void TakeShadowEffectsFromPanels(ShadowHolder& shadow, LOptionalValue& bevel, const ToolPanelHost& host);
