#include "foundation/fonts/TrueTypeTables.h"

#include "foundation/memory/LMemory.h"

TrueTypeHmtxTable::TrueTypeHmtxTable(uint16_t numGlyphs, uint16_t numberOfHMetrics) : TrueTypeTable(MakeFontTag("hmtx"))
{
    if (numberOfHMetrics) {
        metrics = static_cast<TrueTypeLongMetric*>(AllocateChecked(sizeof(TrueTypeLongMetric) * numberOfHMetrics));
        if (!metrics)
            return;
    }
    if (numberOfHMetrics < numGlyphs) {
        const uint16_t extra = static_cast<uint16_t>(numGlyphs - numberOfHMetrics);
        bearings = static_cast<int16_t*>(AllocateChecked(sizeof(int16_t) * extra));
        if (!bearings) {
            LFree(metrics);
            metrics = nullptr;
            return;
        }
        bearingCount = extra;
    }
    metricCount = numberOfHMetrics;
}

TrueTypeHmtxTable::~TrueTypeHmtxTable()
{
    LFree(metrics);
    LFree(bearings);
}

bool TrueTypeHmtxTable::Read(FontReadStream& stream, uint32_t length)
{
    FontReadStream in;
    if (!metrics || !stream.Slice(length, in))
        return false;
    for (uint16_t i = 0; i < metricCount; ++i)
        if (!in.ReadBigEndian16(metrics[i].advanceWidth) || !in.ReadBigEndian16(metrics[i].leftSideBearing))
            return false;
    if (in.Left() >= size_t(bearingCount) * 2) {
        for (uint16_t i = 0; i < bearingCount; ++i)
            in.ReadBigEndian16(bearings[i]);
    } else {
        for (uint16_t i = 0; i < bearingCount; ++i)
            bearings[i] = 0;
    }
    stream.Skip(in.Position());
    return true;
}

uint32_t TrueTypeHmtxTable::Write(FontWriteStream& s)
{
    bool ok = true;
    for (uint16_t i = 0; i < metricCount; ++i)
        ok = ok && s.WriteBigEndian16(metrics[i].advanceWidth) &&
             s.WriteBigEndian16(uint16_t(metrics[i].leftSideBearing));
    for (uint16_t i = 0; i < bearingCount; ++i)
        ok = ok && s.WriteBigEndian16(uint16_t(bearings[i]));
    const uint32_t length = 4u * metricCount + 2u * bearingCount;
    ok = ok && WritePadding(length, s);
    return ok ? length : 0;
}

TrueTypeLocaTable::TrueTypeLocaTable(bool isLong, uint16_t numGlyphs)
        : TrueTypeTable(MakeFontTag("loca")), longFormat(isLong)
{
    const uint32_t n = uint32_t(numGlyphs) + 1;
    offsets = static_cast<uint32_t*>(AllocateChecked(sizeof(uint32_t) * n));
    if (offsets) {
        count = n;
        for (uint32_t i = 0; i < n; ++i)
            offsets[i] = 0;
    }
}

TrueTypeLocaTable::~TrueTypeLocaTable()
{
    LFree(offsets);
}

bool TrueTypeLocaTable::Read(FontReadStream& stream, uint32_t length)
{
    FontReadStream in;
    if (!offsets || !stream.Slice(length, in))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        if (longFormat) {
            if (!in.ReadBigEndian32(offsets[i]))
                return false;
        } else {
            uint16_t half = 0;
            if (!in.ReadBigEndian16(half))
                return false;
            offsets[i] = uint32_t(half) * 2;
        }
    }
    stream.Skip(in.Position());
    return true;
}

uint32_t TrueTypeLocaTable::Write(FontWriteStream& s)
{
    bool ok = true;
    for (uint32_t i = 0; i < count; ++i)
        ok = ok && (longFormat ? s.WriteBigEndian32(offsets[i]) : s.WriteBigEndian16(uint16_t(offsets[i] / 2)));
    const uint32_t length = count * (longFormat ? 4u : 2u);
    ok = ok && WritePadding(length, s);
    return ok ? length : 0;
}
