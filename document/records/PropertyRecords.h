#pragma once
// The pieces that element property records share inside a tagged-chunk stream: colours, rectangles,
// points, paints, gradients, drop shadows, bevel sizes, glows, paths and embedded images.
//
// Writers stop silently once the writer has failed. Readers take the header of the chunk to read,
// take the values they know, skip everything else, leave the input at the end of the chunk and never
// fail: whatever is missing or unreadable keeps its default.
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "foundation/geometry/LGeometry.h"
#include "graphics/LColor.h"

#include <cstdint>

class ChunkHeader;
class ChunkReader;
class ChunkWriter;
class LGdipPath;
class LImage;
class LOptionalValue;
class LTaskContext;

// Outer tags of the shared records.
enum : uint16_t {
    kRecordColour = 5,
    kRecordRect = 6,
    kRecordPaint = 7,
    kRecordPoint = 9,
    kRecordGradientStops = 10,
    kRecordShadow = 11,
    kRecordDoublePoint = 14,
    kRecordBevelSize = 15,
    kRecordInnerGlow = 17,
    kRecordOuterGlow = 18,
};

// Tags inside the records.
enum : uint16_t {
    kTagRed = 1004,
    kTagGreen = 1005,
    kTagBlue = 1006,
    kTagAlpha = 1007,
    kTagGradientAlpha = 1009,
    kTagX = 1010,
    kTagY = 1011,
    kTagShadowBlur = 1012,
    kTagGlowSize = 1014,
    kTagRectLeft = 2002,
    kTagRectTop = 2003,
    kTagRectRight = 2004,
    kTagRectBottom = 2005,
    kTagGradientRadial = 2007,
    kTagRadialWidth = 2008,
    kTagRadialHeight = 2009,
    kTagStopCount = 2010,
    kTagStopPosition = 2011,
    kTagShadowSize = 2014,
    kTagPatternImage = 2022,
    kTagBevelSizeInt = 2024,
    kTagFigureClosed = 2042,
    kTagBevelSize = 2045,
    kTagLayerBitmap = 2081,
    kTagPathBezier = 26,
    kTagPathLine = 27,
    kTagPathStart = 28,
};

constexpr float kDefaultBevelSize = 2.0f;
// The largest magnitude of a coordinate, size or transform entry a record reader takes: far beyond
// any drawing, and small enough that path geometry stays exact to a fraction of a unit.
constexpr float kMaxRecordMagnitude = 1.0e6f;

void WriteColourRecord(ChunkWriter& writer, uint32_t colour, uint8_t alpha);
void WriteRectRecord(ChunkWriter& writer, const LRectF& rect);
void WritePointRecord(ChunkWriter& writer, float x, float y);
// 0 written; the image record's failure (1 stopped, 2 failed) leaves chunk 7 open for the caller to
// abandon the save.
int WritePaintRecord(ChunkWriter& writer, LTaskContext* progress, PaintValue paint);
// Into the container the caller has open (the caller closes it); opens and closes only chunk 10.
void WriteGradientRecord(ChunkWriter& writer, const GradientStyle& gradient);
void WriteShadowRecord(ChunkWriter& writer, const ShadowStyle& shadow);
void WriteBevelSizeRecord(ChunkWriter& writer, float size);
// Chunk 17 for the inner glow, 18 for the outer glow.
void WriteGlowRecord(ChunkWriter& writer, const GlowStyle& glow, bool inner);
void WritePathRecord(ChunkWriter& writer, uint16_t tag, const LGdipPath& path);
// The image as PNG bytes in one raw chunk: 0 written, 1 stopped (before or after encoding or right
// after writing), 2 no pixels or encoding failed.
int WriteImageRecord(ChunkWriter& writer, LTaskContext* progress, LImage& image, uint16_t tag);

// Reads a float value chunk into value when it is finite, held within low..high; a missing or
// non-finite value leaves value unchanged. True when value was set.
bool ReadBoundedFloat(ChunkHeader& chunk, float& value, float low = -kMaxRecordMagnitude,
                      float high = kMaxRecordMagnitude);
// The value held within -kMaxRecordMagnitude..kMaxRecordMagnitude, or fallback when not finite.
float BoundRecordValue(float value, float fallback);
LColor ReadColourRecord(ChunkReader& reader, ChunkHeader& header);
// 0xAARRGGBB: bytes blue, green, red, alpha.
uint32_t ReadColourAsPixel(ChunkReader& reader, ChunkHeader& header);
LRectF ReadRectRecord(ChunkReader& reader, ChunkHeader& header);
LPointF ReadPointRecord(ChunkReader& reader, ChunkHeader& header);
// A point whose 1010 and 1011 hold 8-byte floating-point numbers.
LPointF ReadDoublePointRecord(ChunkReader& reader, ChunkHeader& header);
// A pattern when an embedded image decodes (the pattern wins), else the colour read (alpha 0 when
// absent).
PaintValue ReadPaintRecord(ChunkReader& reader, ChunkHeader& header);
// Reads the values of the container header gives into the gradient.
void ReadGradientRecord(ChunkReader& reader, ChunkHeader& header, GradientStyle& gradient);
void ReadShadowRecord(ChunkReader& reader, ChunkHeader& header, ShadowStyle& shadow);
float ReadBevelSizeRecord(ChunkReader& reader, ChunkHeader& header);
// The drop shadow (record 11) and the bevel size (record 15) that the records of many kinds carry:
// reads the chunk into the holders and answers true when it is one of the two; false, nothing read,
// for any other chunk.
bool ReadShadowOrBevelRecord(ChunkReader& reader, ChunkHeader& header, ShadowHolder& shadow, LOptionalValue& bevel);
void ReadGlowRecord(ChunkReader& reader, ChunkHeader& header, GlowStyle& glow);
// Empties the path and fills it from the record.
void ReadPathRecord(ChunkReader& reader, ChunkHeader& header, LGdipPath& path);
// A new image decoded from the chunk's PNG bytes, or null.
LImage* ReadImageRecord(ChunkReader& reader, ChunkHeader& header);
