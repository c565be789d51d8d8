#include "elements/brushes/CustomBrushStyleRecord.h"

#include "document/records/PaintValue.h"
#include "document/records/PropertyRecords.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "graphics/LGdipPath.h"
#include "imaging/LImage.h"
#include "imaging/brush/CustomBrushStyle.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

enum : uint16_t {
    kStyleTagStampPicture = 2022,
    kStyleTagOutline = 25,
    kStyleTagStampPaintHolder = 5,
    kStyleTagOutlineWidth = 1008,
    kStyleTagFlipVertically = 1010,
    kStyleTagFlipHorizontally = 1011,
    kStyleTagHardness = 1012,
    kStyleTagRotation = 1013,
    kStyleTagOldSize = 1017,
    kStyleTagSize = 1019,
    kStyleTagRoundness = 2057,
    kStyleTagSpacing = 2058,
    kStyleTagCount = 2059,
    kStyleTagCountFade = 2060,
    kStyleTagScatterDivisor = 2061,
    kStyleTagJitterScatter = 2062,
    kStyleTagScatterHorizontally = 2063,
    kStyleTagScatterVertically = 2064,
    kStyleTagJitterRotation = 2065,
    kStyleTagJitterCount = 2066,
    kStyleTagJitterSize = 2067,
    kStyleTagIgnored = 2068,
    kStyleTagUseImageColours = 2069,
    kStyleTagSeed = 2070,
    kStyleTagPressureFirst = 2071, // 2071 to 2077: the pressure flags
};

// Counts a stamp step may draw; a file's larger value would only stall the drawing.
constexpr int32_t kMaxCount = 1000;
// The largest stamp radius the drawing targets draw.
constexpr float kMaxStampRadius = 4096.0f;

PaintValue ToPaintValue(const StylePaint& paint)
{
    const COLORREF c = paint.GetColour();
    return PaintValue::FromRgba(GetRValue(c), GetGValue(c), GetBValue(c), paint.GetAlpha());
}

bool* PressureFlag(CustomBrushStyle& style, int index)
{
    bool* flags[] = {&style.sizeByPressure,    &style.countJitterByPressure, &style.sizeJitterByPressure,
                     &style.spacingByPressure, &style.countByPressure,       &style.scatterByPressure,
                     &style.angleByPressure};
    return index >= 0 && index < 7 ? flags[index] : nullptr;
}

bool ReadByteFlag(ChunkHeader& chunk, bool fallback)
{
    bool value = fallback;
    return chunk.ReadBool(value) ? value : fallback;
}

void ReadCount(ChunkHeader& chunk, int32_t& value)
{
    int32_t read = 0;
    if (chunk.ReadInt(read))
        value = read < 0 ? 0 : (read > kMaxCount ? kMaxCount : read);
}

} // namespace

int WriteCustomBrushStyleRecord(ChunkWriter& writer, LTaskContext* task, const CustomBrushStyle& source)
{
    CustomBrushStyle& style = const_cast<CustomBrushStyle&>(source);
    LImage* stamp = style.GetSourceStamp();
    if (!stamp && !style.HasOutline())
        return 2;
    writer.BeginContainer(kChunkCustomBrushStyle);
    if (stamp) {
        const int written = WriteImageRecord(writer, task, *stamp, kStyleTagStampPicture);
        if (written != 0)
            return written;
    } else {
        LGdipPath outline;
        Gdiplus::DllExports::GdipDeletePath(outline.path);
        outline.path = nullptr;
        Gdiplus::DllExports::GdipClonePath(style.GetSourceOutline(), &outline.path);
        WritePathRecord(writer, kStyleTagOutline, outline);
    }
    writer.WriteBool(kStyleTagFlipVertically, style.flipVertically);
    writer.WriteBool(kStyleTagFlipHorizontally, style.flipHorizontally);
    writer.WriteFloat(kStyleTagSize, style.size);
    writer.WriteFloat(kStyleTagRoundness, style.roundness);
    writer.WriteFloat(kStyleTagRotation, style.angle);
    writer.WriteFloat(kStyleTagHardness, style.hardness);
    writer.WriteFloat(kStyleTagSpacing, style.spacing);
    writer.WriteInt32(kStyleTagCount, style.count);
    writer.WriteInt32(kStyleTagCountFade, style.countFade);
    writer.WriteBool(kStyleTagUseImageColours, style.useImageColours);
    writer.WriteInt32(kStyleTagSeed, style.seed);
    writer.WriteInt32(kStyleTagScatterDivisor, style.scatterDivisor);
    writer.WriteFloat(kStyleTagJitterScatter, style.scatter);
    writer.WriteBool(kStyleTagScatterHorizontally, style.scatterX);
    writer.WriteBool(kStyleTagScatterVertically, style.scatterY);
    writer.WriteFloat(kStyleTagJitterRotation, style.angleJitter);
    writer.WriteFloat(kStyleTagJitterCount, style.countJitter);
    writer.WriteFloat(kStyleTagJitterSize, style.sizeJitter);
    for (int i = 0; i < 7; ++i)
        writer.WriteBool(static_cast<uint16_t>(kStyleTagPressureFirst + i), *PressureFlag(style, i));
    int written = WritePaintRecord(writer, task, ToPaintValue(style.GetSecondPaint()));
    if (written != 0)
        return written;
    writer.BeginContainer(kStyleTagStampPaintHolder);
    written = WritePaintRecord(writer, task, ToPaintValue(style.GetStampPaint()));
    if (written != 0)
        return written;
    writer.EndChunk();
    writer.WriteFloat(kStyleTagOutlineWidth, style.outlineWidth);
    writer.EndChunk();
    return writer.IsGood() ? 0 : 2;
}

bool ReadCustomBrushStyleRecord(ChunkReader& reader, ChunkHeader& header, CustomBrushStyle& out)
{
    CustomBrushStyle style;
    ChunkCursor cursor;
    if (!cursor.OpenChild(reader, header))
        return false;
    do {
        ChunkHeader& chunk = cursor.Current();
        float value = 0.0f;
        switch (chunk.tag) {
        case kStyleTagStampPicture: {
            std::unique_ptr<LImage> picture(ReadImageRecord(reader, chunk));
            if (!picture || !style.SetStampImage(*picture))
                return false;
            break;
        }
        case kStyleTagOutline: {
            LGdipPath path;
            ReadPathRecord(reader, chunk, path);
            if (path.HasPoints())
                style.SetOutlinePath(path.path);
            break;
        }
        case kStyleTagFlipVertically:
            style.SetFlip(ReadByteFlag(chunk, style.flipVertically), style.flipHorizontally);
            break;
        case kStyleTagFlipHorizontally:
            style.SetFlip(style.flipVertically, ReadByteFlag(chunk, style.flipHorizontally));
            break;
        case kStyleTagOldSize:
        case kStyleTagSize: {
            // Older files hold the size as a whole number.
            int32_t whole = 0;
            bool have = false;
            if (chunk.valueType == kChunkInt32) {
                have = chunk.ReadInt(whole);
                value = static_cast<float>(whole);
            } else {
                have = chunk.ReadFloat(value) && std::isfinite(value);
            }
            if (have)
                style.SetSize(std::clamp(value, 0.0f, kMaxStampRadius));
            break;
        }
        case kStyleTagRoundness:
            if (ReadBoundedFloat(chunk, value, 0.0f, 1.0f))
                style.SetRoundness(value);
            break;
        case kStyleTagUseImageColours:
            style.SetUseColorFlag(ReadByteFlag(chunk, style.useImageColours));
            break;
        case kStyleTagSeed: {
            int32_t seed = 0;
            if (style.seed == -1 && chunk.ReadInt(seed))
                style.seed = seed;
            break;
        }
        case kStyleTagIgnored:
            break;
        case kRecordPaint: {
            const PaintValue paint = ReadPaintRecord(reader, chunk);
            style.SetStrokePaint(StylePaint(paint.colour, paint.alpha));
            break;
        }
        case kStyleTagStampPaintHolder: {
            ChunkCursor inner;
            if (inner.OpenChild(reader, chunk)) {
                do {
                    if (inner.Current().tag == kRecordPaint) {
                        const PaintValue paint = ReadPaintRecord(reader, inner.Current());
                        style.SetStampPaint(StylePaint(paint.colour, paint.alpha));
                    }
                } while (inner.Next());
            }
            break;
        }
        case kStyleTagRotation:
            ReadBoundedFloat(chunk, style.angle);
            break;
        case kStyleTagHardness:
            ReadBoundedFloat(chunk, style.hardness, 0.0f, 1.0f);
            break;
        case kStyleTagSpacing:
            ReadBoundedFloat(chunk, style.spacing, 0.0f, 100.0f);
            break;
        case kStyleTagCount:
            ReadCount(chunk, style.count);
            break;
        case kStyleTagCountFade:
            ReadCount(chunk, style.countFade);
            break;
        case kStyleTagScatterDivisor:
            ReadCount(chunk, style.scatterDivisor);
            break;
        case kStyleTagJitterScatter:
            ReadBoundedFloat(chunk, style.scatter, 0.0f, 100.0f);
            break;
        case kStyleTagScatterHorizontally:
            style.scatterX = ReadByteFlag(chunk, style.scatterX);
            break;
        case kStyleTagScatterVertically:
            style.scatterY = ReadByteFlag(chunk, style.scatterY);
            break;
        case kStyleTagJitterRotation:
            ReadBoundedFloat(chunk, style.angleJitter, -360.0f, 360.0f);
            break;
        case kStyleTagJitterCount:
            ReadBoundedFloat(chunk, style.countJitter, 0.0f, 1.0f);
            break;
        case kStyleTagJitterSize:
            ReadBoundedFloat(chunk, style.sizeJitter, 0.0f, 100.0f);
            break;
        case kStyleTagOutlineWidth:
            ReadBoundedFloat(chunk, style.outlineWidth, 0.0f, 4096.0f);
            break;
        default:
            if (bool* flag = PressureFlag(style, chunk.tag - kStyleTagPressureFirst))
                *flag = ReadByteFlag(chunk, *flag);
            break;
        }
    } while (cursor.Next());
    out = style;
    return true;
}
