#include "document/records/PropertyRecords.h"

#include "foundation/memory/LOptionalValue.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/geometry/LNumeric.h"
#include "imaging/LImage.h"
#include "graphics/LGdipPath.h"

#include <cmath>

namespace {

// A crafted stop count must not make the reader allocate without bound.
constexpr uint32_t kMaxGradientStops = 65536;

// Calls visit for every chunk inside a container chunk, then leaves the input at the chunk's end.
// A chunk that is not a container visits nothing.
template <typename Visit>
void ForEachChild(ChunkReader& reader, ChunkHeader& header, Visit visit)
{
    ChunkCursor cursor;
    if (header.valueType == kChunkContainer && cursor.OpenChild(reader, header)) {
        do {
            visit(cursor.Current());
        } while (cursor.Next());
    }
    header.SkipPayload();
}

uint8_t LowByte(int32_t value)
{
    return static_cast<uint8_t>(value & 0xFF);
}

uint32_t Colorref(uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<uint32_t>(red) | static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue) << 16;
}

// The four colour values of a colour or paint record, each kept when absent.
struct ColourValues {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 255;

    // True when the chunk was one of the four.
    bool Take(ChunkHeader& chunk)
    {
        uint8_t* slot = chunk.tag == kTagRed     ? &red
                        : chunk.tag == kTagGreen ? &green
                        : chunk.tag == kTagBlue  ? &blue
                        : chunk.tag == kTagAlpha ? &alpha
                                                 : nullptr;
        if (!slot)
            return false;
        int32_t value = 0;
        if (chunk.ReadInt(value))
            *slot = LowByte(value);
        return true;
    }
};

void WriteColourValues(ChunkWriter& writer, uint32_t colour, uint8_t alpha)
{
    writer.WriteInt32(kTagRed, static_cast<int32_t>(colour & 0xFF));
    writer.WriteInt32(kTagGreen, static_cast<int32_t>((colour >> 8) & 0xFF));
    writer.WriteInt32(kTagBlue, static_cast<int32_t>((colour >> 16) & 0xFF));
    writer.WriteInt32(kTagAlpha, alpha);
}

void WriteXY(ChunkWriter& writer, LPointF point)
{
    writer.WriteFloat(kTagX, point.x);
    writer.WriteFloat(kTagY, point.y);
}

// The points of a path chunk: each 1010 fills the x of the next point, each 1011 its y.
void ReadPathPoints(ChunkReader& reader, ChunkHeader& header, LPointF* points, int count)
{
    for (int i = 0; i < count; ++i)
        points[i] = {0, 0};
    int xs = 0;
    int ys = 0;
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        if (chunk.tag == kTagX && xs < count)
            ReadBoundedFloat(chunk, points[xs++].x);
        else if (chunk.tag == kTagY && ys < count)
            ReadBoundedFloat(chunk, points[ys++].y);
    });
}

int32_t BoundRecordInt(int32_t value)
{
    const int32_t limit = static_cast<int32_t>(kMaxRecordMagnitude);
    return value < -limit ? -limit : value > limit ? limit : value;
}

} // namespace

bool ReadBoundedFloat(ChunkHeader& chunk, float& value, float low, float high)
{
    float read = 0.0f;
    if (!chunk.ReadFloat(read) || !std::isfinite(read))
        return false;
    value = read < low ? low : read > high ? high : read;
    return true;
}

float BoundRecordValue(float value, float fallback)
{
    if (!std::isfinite(value))
        return fallback;
    return ClampFloat(value, -kMaxRecordMagnitude, kMaxRecordMagnitude);
}

void WriteColourRecord(ChunkWriter& writer, uint32_t colour, uint8_t alpha)
{
    writer.BeginContainer(kRecordColour);
    WriteColourValues(writer, colour, alpha);
    writer.EndChunk();
}

void WriteRectRecord(ChunkWriter& writer, const LRectF& rect)
{
    writer.BeginContainer(kRecordRect);
    writer.WriteFloat(kTagRectLeft, rect.left);
    writer.WriteFloat(kTagRectTop, rect.top);
    writer.WriteFloat(kTagRectRight, rect.right);
    writer.WriteFloat(kTagRectBottom, rect.bottom);
    writer.EndChunk();
}

void WritePointRecord(ChunkWriter& writer, float x, float y)
{
    writer.BeginContainer(kRecordPoint);
    WriteXY(writer, {x, y});
    writer.EndChunk();
}

int WritePaintRecord(ChunkWriter& writer, LTaskContext* progress, PaintValue paint)
{
    writer.BeginContainer(kRecordPaint);
    if (paint.pattern) {
        const int result = WriteImageRecord(writer, progress, *paint.pattern, kTagPatternImage);
        if (result != 0)
            return result;
    } else {
        WriteColourValues(writer, paint.colour, paint.alpha);
    }
    writer.EndChunk();
    return 0;
}

void WriteGradientRecord(ChunkWriter& writer, const GradientStyle& gradient)
{
    uint32_t stops = gradient.stopCount;
    if (stops > gradient.stopColours.count)
        stops = gradient.stopColours.count;
    if (stops > gradient.stopPositions.count)
        stops = gradient.stopPositions.count;
    writer.WriteBool(kTagGradientRadial, gradient.radial != 0);
    writer.WriteInt32(kTagStopCount, static_cast<int32_t>(stops));
    writer.WriteInt32(kTagGradientAlpha, gradient.alpha);
    WritePointRecord(writer, gradient.start.x, gradient.start.y);
    if (gradient.radial) {
        writer.WriteFloat(kTagRadialWidth, gradient.radialWidthFactor);
        writer.WriteFloat(kTagRadialHeight, gradient.radialHeightFactor);
    } else {
        WritePointRecord(writer, gradient.end.x, gradient.end.y);
    }
    if (stops == 0)
        return;
    writer.BeginContainer(kRecordGradientStops);
    for (uint32_t i = 0; i < stops; ++i) {
        WriteColourRecord(writer, gradient.stopColours[i].colour, gradient.stopColours[i].alpha);
        writer.WriteFloat(kTagStopPosition, gradient.stopPositions[i]);
    }
    writer.EndChunk();
}

void WriteShadowRecord(ChunkWriter& writer, const ShadowStyle& shadow)
{
    writer.BeginContainer(kRecordShadow);
    writer.WriteInt32(kTagShadowSize, shadow.size);
    writer.WriteInt32(kTagX, shadow.offsetX);
    writer.WriteInt32(kTagY, shadow.offsetY);
    writer.WriteInt32(kTagShadowBlur, static_cast<int32_t>(shadow.blur));
    WriteColourRecord(writer, shadow.colour, shadow.alpha);
    writer.EndChunk();
}

void WriteBevelSizeRecord(ChunkWriter& writer, float size)
{
    writer.BeginContainer(kRecordBevelSize);
    writer.WriteFloat(kTagBevelSize, size);
    writer.EndChunk();
}

void WriteGlowRecord(ChunkWriter& writer, const GlowStyle& glow, bool inner)
{
    writer.BeginContainer(inner ? kRecordInnerGlow : kRecordOuterGlow);
    writer.WriteFloat(kTagGlowSize, glow.size);
    WriteColourRecord(writer, glow.colour, glow.alpha);
    writer.EndChunk();
}

void WritePathRecord(ChunkWriter& writer, uint16_t tag, const LGdipPath& path)
{
    writer.BeginContainer(tag);
    for (LGdipPathIterator step(&path); !step.AtEnd(); step.Next()) {
        const int segment = step.GetSegmentType();
        const int kind = step.GetDrawKind();
        const LPointF* points = step.CurrentPoints();
        if (segment == 0 && kind == 1) {
            writer.BeginContainer(kTagPathStart);
            WriteXY(writer, points[0]);
            writer.EndChunk();
        } else if (segment == LGdipPathIterator::TypeLine && (kind == 1 || kind == 3)) {
            writer.BeginContainer(kTagPathLine);
            WriteXY(writer, points[0]);
            writer.EndChunk();
        } else if (segment == LGdipPathIterator::TypeBezier && kind == 3) {
            writer.BeginContainer(kTagPathBezier);
            for (int i = 0; i < 3; ++i)
                WriteXY(writer, points[i]);
            writer.EndChunk();
        } else if (segment == LGdipPathIterator::CloseBit) {
            writer.WriteBool(kTagFigureClosed, true);
        }
    }
    writer.EndChunk();
}

LColor ReadColourRecord(ChunkReader& reader, ChunkHeader& header)
{
    ColourValues values;
    ForEachChild(reader, header, [&](ChunkHeader& chunk) { values.Take(chunk); });
    return LColor{Colorref(values.red, values.green, values.blue), values.alpha};
}

uint32_t ReadColourAsPixel(ChunkReader& reader, ChunkHeader& header)
{
    ColourValues values;
    ForEachChild(reader, header, [&](ChunkHeader& chunk) { values.Take(chunk); });
    return static_cast<uint32_t>(values.alpha) << 24 | static_cast<uint32_t>(values.red) << 16 |
           static_cast<uint32_t>(values.green) << 8 | values.blue;
}

LRectF ReadRectRecord(ChunkReader& reader, ChunkHeader& header)
{
    LRectF rect = {0, 0, 0, 0};
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        switch (chunk.tag) {
        case kTagRectLeft:
            ReadBoundedFloat(chunk, rect.left);
            break;
        case kTagRectTop:
            ReadBoundedFloat(chunk, rect.top);
            break;
        case kTagRectRight:
            ReadBoundedFloat(chunk, rect.right);
            break;
        case kTagRectBottom:
            ReadBoundedFloat(chunk, rect.bottom);
            break;
        default:
            break;
        }
    });
    return rect;
}

LPointF ReadPointRecord(ChunkReader& reader, ChunkHeader& header)
{
    LPointF point = {0, 0};
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        if (chunk.tag == kTagX)
            ReadBoundedFloat(chunk, point.x);
        else if (chunk.tag == kTagY)
            ReadBoundedFloat(chunk, point.y);
    });
    return point;
}

LPointF ReadDoublePointRecord(ChunkReader& reader, ChunkHeader& header)
{
    LPointF point = {0, 0};
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        double value = 0;
        if ((chunk.tag == kTagX || chunk.tag == kTagY) && chunk.ReadBytes(&value, sizeof(value)) &&
            std::isfinite(value)) {
            const double limit = kMaxRecordMagnitude;
            (chunk.tag == kTagX ? point.x : point.y) = static_cast<float>(value < -limit  ? -limit
                                                                          : value > limit ? limit
                                                                                          : value);
        }
    });
    return point;
}

PaintValue ReadPaintRecord(ChunkReader& reader, ChunkHeader& header)
{
    ColourValues values;
    values.alpha = 0;
    LImage* image = nullptr;
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        if (values.Take(chunk) || chunk.tag != kTagPatternImage)
            return;
        LImage* decoded = ReadImageRecord(reader, chunk);
        if (decoded) {
            delete image;
            image = decoded;
        }
    });
    if (image) {
        PaintValue paint = PaintValue::FromPattern(*image);
        delete image;
        return paint;
    }
    return PaintValue::FromRgba(values.red, values.green, values.blue, values.alpha);
}

void ReadGradientRecord(ChunkReader& reader, ChunkHeader& header, GradientStyle& gradient)
{
    gradient.Init({0, 0}, {0, 0}, LColor{0, 255}, LColor{0, 255});
    uint32_t stopsRead = 2;
    bool startSeen = false;
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        switch (chunk.tag) {
        case kTagGradientRadial: {
            bool radial = false;
            if (chunk.ReadBool(radial))
                gradient.radial = radial ? 1 : 0;
            break;
        }
        case kTagGradientAlpha: {
            int32_t value = 0;
            if (chunk.ReadInt(value))
                gradient.alpha = LowByte(value);
            break;
        }
        case kTagStopCount: {
            int32_t value = 0;
            if (chunk.ReadInt(value))
                stopsRead = value < 0 ? 0 : static_cast<uint32_t>(value);
            if (stopsRead > kMaxGradientStops)
                stopsRead = kMaxGradientStops;
            break;
        }
        case kTagRadialWidth:
            ReadBoundedFloat(chunk, gradient.radialWidthFactor);
            break;
        case kTagRadialHeight:
            ReadBoundedFloat(chunk, gradient.radialHeightFactor);
            break;
        case kRecordPoint: {
            const LPointF point = ReadPointRecord(reader, chunk);
            if (gradient.radial || !startSeen)
                gradient.start = point;
            else
                gradient.end = point;
            startSeen = true;
            break;
        }
        case kRecordGradientStops: {
            gradient.ResizeStops(stopsRead);
            gradient.stopCount = gradient.stopColours.count;
            uint32_t stop = 0;
            ForEachChild(reader, chunk, [&](ChunkHeader& item) {
                if (stop >= gradient.stopCount)
                    return;
                if (item.tag == kRecordColour) {
                    gradient.stopColours[stop] = ReadColourRecord(reader, item);
                } else if (item.tag == kTagStopPosition) {
                    ReadBoundedFloat(item, gradient.stopPositions[stop]);
                    ++stop;
                }
            });
            break;
        }
        default:
            break;
        }
    });
}

void ReadShadowRecord(ChunkReader& reader, ChunkHeader& header, ShadowStyle& shadow)
{
    shadow = ShadowStyle();
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        int32_t value = 0;
        switch (chunk.tag) {
        case kTagShadowSize:
            if (chunk.ReadInt(value))
                shadow.size = BoundRecordInt(value);
            break;
        case kTagX:
            if (chunk.ReadInt(value))
                shadow.offsetX = BoundRecordInt(value);
            break;
        case kTagY:
            if (chunk.ReadInt(value))
                shadow.offsetY = BoundRecordInt(value);
            break;
        case kTagShadowBlur:
            // Written from an unsigned count: a negative value read back is a damaged one.
            if (chunk.ReadInt(value))
                shadow.blur = static_cast<uint32_t>(value < 0 ? 0 : BoundRecordInt(value));
            break;
        case kRecordColour: {
            const LColor colour = ReadColourRecord(reader, chunk);
            shadow.colour = colour.colour;
            shadow.alpha = colour.alpha;
            break;
        }
        default:
            break;
        }
    });
}

float ReadBevelSizeRecord(ChunkReader& reader, ChunkHeader& header)
{
    float size = kDefaultBevelSize;
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        if (chunk.tag == kTagBevelSize) {
            float value = 0;
            // A value that is negative or not finite keeps the default.
            size = chunk.ReadFloat(value) && value >= 0.0f && std::isfinite(value)
                           ? MinFloat(value, kMaxRecordMagnitude)
                           : kDefaultBevelSize;
        } else if (chunk.tag == kTagBevelSizeInt) {
            int32_t value = 0;
            size = chunk.ReadInt(value) && value >= 0 ? static_cast<float>(BoundRecordInt(value)) : kDefaultBevelSize;
        }
    });
    return size;
}

bool ReadShadowOrBevelRecord(ChunkReader& reader, ChunkHeader& header, ShadowHolder& shadow, LOptionalValue& bevel)
{
    if (header.tag == kRecordShadow) {
        ShadowStyle style;
        ReadShadowRecord(reader, header, style);
        shadow.Set(&style);
        return true;
    }
    if (header.tag == kRecordBevelSize) {
        bevel.Set(ReadBevelSizeRecord(reader, header));
        return true;
    }
    return false;
}

void ReadGlowRecord(ChunkReader& reader, ChunkHeader& header, GlowStyle& glow)
{
    glow = GlowStyle();
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        if (chunk.tag == kTagGlowSize) {
            ReadBoundedFloat(chunk, glow.size);
        } else if (chunk.tag == kRecordColour) {
            const LColor colour = ReadColourRecord(reader, chunk);
            glow.colour = colour.colour;
            glow.alpha = colour.alpha;
        }
    });
}

void ReadPathRecord(ChunkReader& reader, ChunkHeader& header, LGdipPath& path)
{
    path.Reset();
    LPointF start = {0, 0};
    bool pendingStart = false;
    ForEachChild(reader, header, [&](ChunkHeader& chunk) {
        LPointF points[3];
        switch (chunk.tag) {
        case kTagPathStart:
            ReadPathPoints(reader, chunk, points, 1);
            start = points[0];
            pendingStart = true;
            break;
        case kTagPathLine:
            ReadPathPoints(reader, chunk, points, 1);
            if (pendingStart) {
                path.StartFigure();
                path.AddLineBetween(start, points[0]);
                pendingStart = false;
            } else {
                path.LineTo(points[0]);
            }
            break;
        case kTagPathBezier:
            ReadPathPoints(reader, chunk, points, 3);
            if (pendingStart) {
                path.StartFigure();
                path.AddBezier(start, points[0], points[1], points[2]);
                pendingStart = false;
            } else {
                path.BezierTo(points[0], points[1], points[2]);
            }
            break;
        case kTagFigureClosed:
            path.CloseFigure();
            break;
        default:
            break;
        }
    });
}
