#pragma once
// The shapes of the general SVG reader turned into project elements: circles and ellipses, lines,
// polylines, polygons and paths as pen strokes, rectangles, images and texts. Geometry, stroke colour
// and width, solid and gradient fills and text are kept; stroke gradients, patterns, opacity groups
// and clipping are dropped.
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"

class Element;
class LImage;
class LPaint;
class SvgItem;
struct LMatrix4;
struct SvgImportRequest;

// Builds the element (or, for text, the elements) of one shape and adds them to the first layer of the
// request's project without an undo record (while the request is batching, to its pending chain); the request's view origin is subtracted from every
// position. A shape whose element cannot be built, an unknown kind or a project without a layer adds
// nothing. The number of elements added.
int ConvertSvgShape(const SvgItem& shape, SvgImportRequest& request);

// The gradient of a linear or radial fill over the element's bounds: points become fractions of the
// bounds (user-space points are taken through the gradient and shape transforms first), the end stops
// take the paint's stops at 0 and 1, stops between are inserted in order, and a radial gradient runs
// from its outer stop inwards (positions p becoming 1 - p).
GradientStyle BuildGradientFromSvgPaint(const LPaint& paint, int32_t unitsFlag, const LMatrix4& shapeTransform,
                                        const LRectF& bounds);

// Adds the element to the first layer of the request's project without an undo record, or to the
// pending chain while batching; false (the element deleted) without a project or a layer.
bool AddSvgElementToFirstLayer(SvgImportRequest& request, Element* element);
// Joins the pending chain to the end of the first layer in one step.
void FlushSvgElements(SvgImportRequest& request);

// Inserts a stop at its place among the stops in use (positions kept rising); a position at or below
// 0 becomes 0.01 and one at or above 1 becomes 0.99, so the end stops stay the only ones at the ends.
// False when the stop arrays cannot grow.
bool InsertGradientStop(GradientStyle& gradient, float position, LColor colour);

// Makes the element of a decoded SVG image placed in the box (canvas coordinates). The default makes an
// image element (MakeSvgImageElement); a null maker makes images add nothing.
using SvgImageElementMaker = Element* (*)(LImage& picture, const LRectF& box);
// Installs the maker and answers the previous one.
SvgImageElementMaker SetSvgImageElementMaker(SvgImageElementMaker maker);

// The pixel count a PNG's header declares; 0 when the bytes do not begin with a PNG signature and IHDR.
uint64_t DeclaredPngPixels(const uint8_t* bytes, uint64_t size);
// Images declaring more pixels than this are skipped undecoded.
constexpr uint64_t kSvgImportMaxImagePixels = 150000000;
