// PdfGlyphMasks: anti-aliased coverage masks of glyphs for one render, each rendered by FreeType once
// per face, glyph, device-space scale (a strike) and quarter-pixel position of its origin, so that text
// is blended from masks instead of building and filling a path for every glyph it shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// One glyph's coverage: height rows of width bytes, the top-left pixel left and top pixels from the whole
// pixel of the glyph's origin (y down). A blank glyph has no rows.
struct PdfGlyphMask {
    const uint8_t* coverage = nullptr;
    int32_t left = 0;
    int32_t top = 0;
    uint32_t width = 0;
    uint32_t height = 0;
};

class PdfGlyphMasks {
public:
    // Origins are rounded to this fraction of a pixel on each axis.
    static constexpr int kSubpixelSteps = 4;
    // Strikes whose em is larger than this many pixels on a side are not kept (large text is drawn as
    // paths: its masks would be large and few).
    static constexpr double kMaxEmPixels = 256.0;

    PdfGlyphMasks() = default;
    PdfGlyphMasks(const PdfGlyphMasks&) = delete;
    PdfGlyphMasks& operator=(const PdfGlyphMasks&) = delete;

    // Selects the strike of the face under the matrix (a, b, c, d: one em to device pixels, as
    // RenderGlyphCoverage takes it) for the calls of Find that follow. False, with no strike selected,
    // for a matrix that is not finite, has no area or exceeds kMaxEmPixels.
    bool SelectStrike(void* face, const double matrix[4]);
    // The mask of the glyph in the selected strike with its origin at (x, y) in device pixels; whole
    // receives the origin's whole pixel. Null when no strike is selected or FreeType cannot render the
    // glyph (then it is not asked again).
    const PdfGlyphMask* Find(uint32_t index, double x, double y, int32_t& wholeX, int32_t& wholeY);

private:
    struct Entry {
        uint32_t key = 0; // glyph index, sub-pixel steps; 0 for an empty slot
        bool rendered = false;
        PdfGlyphMask mask;
    };
    struct Strike {
        void* face = nullptr;
        double matrix[4] = {0, 0, 0, 0};
        std::vector<Entry> table; // open addressing, a power of two in size
        uint32_t count = 0;
    };

    Entry& Slot(Strike& strike, uint32_t key);
    const uint8_t* Keep(const uint8_t* rows, int32_t pitch, uint32_t width, uint32_t height);

    std::vector<std::unique_ptr<Strike>> m_strikes;
    Strike* m_current = nullptr;
    // Coverage bytes in blocks that never move.
    std::vector<std::unique_ptr<uint8_t[]>> m_blocks;
    size_t m_blockUsed = 0;
    size_t m_blockSize = 0;
    size_t m_keptBytes = 0;
};
