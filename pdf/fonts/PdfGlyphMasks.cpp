#include "pdf/fonts/PdfGlyphMasks.h"

#include "pdf/fonts/PdfFreeType.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace {

// Coverage is kept in blocks of this size (a larger mask gets a block of its own).
constexpr size_t kBlockBytes = 256 * 1024;
// Past this many coverage bytes every mask is dropped and rendered again when next shown.
constexpr size_t kMaxKeptBytes = 64u * 1024 * 1024;
// Glyph indexes at or above this are not kept (the key holds the index and the sub-pixel steps).
constexpr uint32_t kMaxIndex = 1u << 26;

uint32_t Hash(uint32_t key)
{
    key ^= key >> 16;
    key *= 0x7FEB352Du;
    key ^= key >> 15;
    return key;
}

} // namespace

bool PdfGlyphMasks::SelectStrike(void* face, const double matrix[4])
{
    m_current = nullptr;
    if (!face)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!std::isfinite(matrix[i]))
            return false;
    const double side = std::max(std::hypot(matrix[0], matrix[1]), std::hypot(matrix[2], matrix[3]));
    if (!(side <= kMaxEmPixels) || matrix[0] * matrix[3] - matrix[1] * matrix[2] == 0)
        return false;
    // Strings of one strike follow each other: the last one found is tried first.
    for (auto it = m_strikes.rbegin(); it != m_strikes.rend(); ++it) {
        Strike& strike = **it;
        if (strike.face == face && std::memcmp(strike.matrix, matrix, sizeof(strike.matrix)) == 0) {
            m_current = &strike;
            return true;
        }
    }
    auto strike = std::make_unique<Strike>();
    strike->face = face;
    std::memcpy(strike->matrix, matrix, sizeof(strike->matrix));
    strike->table.resize(64);
    m_current = strike.get();
    m_strikes.push_back(std::move(strike));
    return true;
}

PdfGlyphMasks::Entry& PdfGlyphMasks::Slot(Strike& strike, uint32_t key)
{
    const size_t mask = strike.table.size() - 1;
    size_t at = Hash(key) & mask;
    while (strike.table[at].key != 0 && strike.table[at].key != key)
        at = (at + 1) & mask;
    return strike.table[at];
}

const uint8_t* PdfGlyphMasks::Keep(const uint8_t* rows, int32_t pitch, uint32_t width, uint32_t height)
{
    const size_t bytes = size_t(width) * height;
    if (bytes > m_blockSize - m_blockUsed) {
        const size_t size = std::max(kBlockBytes, bytes);
        std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[size]);
        if (!block)
            return nullptr;
        m_blocks.push_back(std::move(block));
        m_blockSize = size;
        m_blockUsed = 0;
    }
    uint8_t* out = m_blocks.back().get() + m_blockUsed;
    for (uint32_t y = 0; y < height; ++y)
        std::memcpy(out + size_t(y) * width, rows + size_t(y) * size_t(pitch), width);
    m_blockUsed += bytes;
    m_keptBytes += bytes;
    return out;
}

const PdfGlyphMask* PdfGlyphMasks::Find(uint32_t index, double x, double y, int32_t& wholeX, int32_t& wholeY)
{
    if (!m_current || index == 0 || index >= kMaxIndex || !(std::fabs(x) < 1e9) || !(std::fabs(y) < 1e9))
        return nullptr;
    // The origin rounded to the nearest step; a step of a whole pixel moves to the next pixel.
    const double floorX = std::floor(x), floorY = std::floor(y);
    int stepX = static_cast<int>(std::lround((x - floorX) * kSubpixelSteps));
    int stepY = static_cast<int>(std::lround((y - floorY) * kSubpixelSteps));
    wholeX = static_cast<int32_t>(floorX) + stepX / kSubpixelSteps;
    wholeY = static_cast<int32_t>(floorY) + stepY / kSubpixelSteps;
    stepX %= kSubpixelSteps;
    stepY %= kSubpixelSteps;
    const uint32_t key = ((index * kSubpixelSteps + uint32_t(stepY)) * kSubpixelSteps + uint32_t(stepX)) + 1;
    Strike& strike = *m_current;
    Entry* entry = &Slot(strike, key);
    if (entry->key == key)
        return entry->rendered ? &entry->mask : nullptr;
    PdfGlyphCoverage coverage;
    const bool rendered = RenderGlyphCoverage(strike.face, index, strike.matrix, double(stepX) / kSubpixelSteps,
                                              double(stepY) / kSubpixelSteps, coverage);
    if (rendered && m_keptBytes + size_t(coverage.width) * coverage.height > kMaxKeptBytes) {
        // Far more glyphs than a page holds: start again rather than grow without end.
        for (auto& kept : m_strikes) {
            kept->table.assign(64, Entry());
            kept->count = 0;
        }
        m_blocks.clear();
        m_blockUsed = m_blockSize = m_keptBytes = 0;
        entry = &Slot(strike, key);
    }
    if ((strike.count + 1) * 2 > strike.table.size()) {
        std::vector<Entry> old(strike.table.size() * 2);
        old.swap(strike.table);
        for (const Entry& e : old)
            if (e.key != 0)
                Slot(strike, e.key) = e;
        entry = &Slot(strike, key);
    }
    entry->key = key;
    ++strike.count;
    const bool blank = coverage.width == 0 || coverage.height == 0;
    entry->mask.coverage =
            rendered && !blank ? Keep(coverage.rows, coverage.pitch, coverage.width, coverage.height) : nullptr;
    entry->rendered = rendered && (blank || entry->mask.coverage);
    if (!entry->rendered)
        return nullptr;
    entry->mask.left = coverage.left;
    entry->mask.top = coverage.top;
    entry->mask.width = blank ? 0 : coverage.width;
    entry->mask.height = blank ? 0 : coverage.height;
    return &entry->mask;
}
