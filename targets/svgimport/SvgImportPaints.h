#pragma once
// Paints of the program's own SVG files read back: rgb fills, gradients and patterns found beside the
// element that uses them, and embedded PNG images.
class LImage;
class LXmlNode;
class PaintValue;
struct SvgImportRequest;

// The first direct child of parent whose "id" equals id exactly; null when none.
const LXmlNode* FindChildById(const LXmlNode& parent, const wchar_t* id);

// The PNG of a "data:image/png;base64," value of "xlink:href" decoded into image. False for any other
// value, for data that does not decode, and for a PNG declaring more than 150,000,000 pixels (left
// undecoded).
bool DecodeImageHref(const LXmlNode& element, LImage& image);
// The picture "xlink:href" names: an embedded PNG as DecodeImageHref reads it, or a plain file name in
// the SVG file's folder (a name with a folder, drive, server or ".." is not opened). False when absent
// or unreadable.
bool LoadImageHref(const LXmlNode& element, const SvgImportRequest& request, LImage& image);

// A new paint (freed with DeletePaintValue) or null. "fill" (or, when it is absent or "none",
// "qib:penfill") as an rgb colour, its opaque alpha replaced by "fill-opacity"; or a url reference to
// a pattern ("Pattern" in its id) or a gradient ("grad") among the group's children.
PaintValue* ReadFillPaint(const SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group);
// The gradient a "stroke" url reference names, when its id holds "Grad"; null otherwise.
PaintValue* ReadStrokeGradientPaint(const LXmlNode& element, const LXmlNode* group);
// The same, looking the definition up through the request's index when it has one.
PaintValue* ReadStrokeGradientPaint(const SvgImportRequest* request, const LXmlNode& element, const LXmlNode* group);
// A linearGradient or radialGradient definition as a new gradient paint; null for other elements.
// Coordinates and offsets are whole percentages; a stop without "stop-opacity" is transparent; a
// radial gradient comes back with its stops in reverse (positions p becoming 1 - p).
PaintValue* ReadGradientPaint(const LXmlNode& gradient);
// The first image of a pattern definition as a new pattern paint: an embedded PNG, or a plain file
// name beside the SVG file (nothing else is opened). Null when there is no image or it cannot be read.
PaintValue* ReadPatternPaint(const LXmlNode& pattern, const SvgImportRequest& request);
