#include "pdf/images/PdfImage.h"

#include "codecs/GdiplusCodecs.h"
#include "codecs/ImageCodecs.h"
#include "imaging/ImageFileTypes.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "pdf/PdfStream.h"
#include "pdf/filters/PdfFilterChain.h"
#include "pdf/filters/PdfStreamFilter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Progress reported to task from base to 1 over the rows: every ceil(rows / ((1 - base) * 100)) rows,
// with a stop check there.
class RowProgress {
public:
    RowProgress(LTaskContext& task, double base, int32_t rows) : m_task(task), m_base(base), m_rows(rows)
    {
        const double steps = (1 - base) * 100;
        m_every = steps >= 1 ? int32_t(std::ceil(rows / steps)) : rows;
        if (m_every < 1)
            m_every = 1;
    }
    // After row y; false when the task asked to stop.
    bool Row(int32_t y)
    {
        if ((y + 1) % m_every != 0 && y + 1 != m_rows)
            return true;
        m_task.SetProgress(m_base + (1 - m_base) * double(y + 1) / double(m_rows));
        return !m_task.IsStopRequested();
    }

private:
    LTaskContext& m_task;
    double m_base;
    int32_t m_rows;
    int32_t m_every;
};

inline void PutPixel(uint8_t* at, uint32_t colour, int channels, uint8_t alpha)
{
    at[0] = uint8_t(colour >> 16);
    at[1] = uint8_t(colour >> 8);
    at[2] = uint8_t(colour);
    if (channels == 4)
        at[3] = alpha;
}

// A grey plane of width x height bytes.
struct GreyPlane {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Bilinear resampling of a plane of channels bytes per pixel to another size.
void ResamplePlane(const uint8_t* source, int32_t sw, int32_t sh, int channels, size_t sourceStride,
                   uint8_t* destination, int32_t dw, int32_t dh, size_t destinationStride, bool smooth)
{
    for (int32_t y = 0; y < dh; ++y) {
        const double fy = sh > 1 && dh > 1 ? double(y) * (sh - 1) / (dh - 1) : 0;
        const int32_t y0 = smooth ? int32_t(fy) : int32_t(double(y) * sh / dh);
        const int32_t y1 = std::min(y0 + 1, sh - 1);
        const double wy = smooth ? fy - y0 : 0;
        uint8_t* out = destination + size_t(y) * destinationStride;
        for (int32_t x = 0; x < dw; ++x) {
            const double fx = sw > 1 && dw > 1 ? double(x) * (sw - 1) / (dw - 1) : 0;
            const int32_t x0 = smooth ? int32_t(fx) : int32_t(double(x) * sw / dw);
            const int32_t x1 = std::min(x0 + 1, sw - 1);
            const double wx = smooth ? fx - x0 : 0;
            for (int c = 0; c < channels; ++c) {
                const double a = source[size_t(y0) * sourceStride + size_t(x0) * channels + c];
                const double b = source[size_t(y0) * sourceStride + size_t(x1) * channels + c];
                const double d = source[size_t(y1) * sourceStride + size_t(x0) * channels + c];
                const double e = source[size_t(y1) * sourceStride + size_t(x1) * channels + c];
                const double v = (a * (1 - wx) + b * wx) * (1 - wy) + (d * (1 - wx) + e * wx) * wy;
                out[size_t(x) * channels + c] = uint8_t(v + 0.5);
            }
        }
    }
}

const std::string& ImageData(const PdfImage& image)
{
    return image.hasFilters ? image.decoded : image.raw;
}

// The grey levels of a soft mask or an image mask into plane.
int DecodeMaskPlane(PdfImage& image, LTaskContext& task, GreyPlane& plane)
{
    const int bpc = image.imageMask ? 1 : image.bitsPerComponent;
    if (image.width < 1 || image.height < 1 || bpc < 1 || bpc > 16)
        return 2;
    uint8_t table[256];
    int tableBits = bpc > 8 ? 8 : bpc;
    PdfArray* decode = AsArray(image.decode.Get());
    if (image.imageMask) {
        int32_t d0 = 0;
        int32_t d1 = 1;
        if (decode && (decode->Count() != 2 || !decode->IntegerAt(0, d0) || !decode->IntegerAt(1, d1)))
            return 2;
        table[0] = d0 == 1 ? 0 : 255;
        table[1] = d1 == 1 ? 0 : 255;
    } else {
        double d0 = 0;
        double d1 = 1;
        if (decode && (decode->Count() != 2 || !decode->NumberAt(0, d0) || !decode->NumberAt(1, d1)))
            return 2;
        const int m = ((1 << bpc) - 1) & 255;
        for (int v = 0; v < (1 << tableBits); ++v) {
            const double level = m ? (m * d0 + (d1 - d0) * v) * 255 / m : 0;
            table[v] = uint8_t(level < 0 ? 0 : level > 255 ? 255 : level);
        }
    }
    plane.width = image.width;
    plane.height = image.height;
    plane.pixels.assign(size_t(image.width) * size_t(image.height), 0);
    const std::string& data = ImageData(image);
    PdfBitReader reader{reinterpret_cast<const uint8_t*>(data.data()), data.size(), 0};
    task.SetProgress(0.1);
    RowProgress progress(task, 0.1, image.height);
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = plane.pixels.data() + size_t(y) * size_t(image.width);
        for (int32_t x = 0; x < image.width; ++x) {
            uint32_t v = 0;
            if (!ReadBits(reader, bpc, v))
                break;
            row[x] = table[bpc > 8 ? v >> (bpc - 8) : v];
        }
        reader.AlignToByte();
        if (!progress.Row(y))
            return 1;
    }
    return 0;
}

// A grey plane as a 24-bit image.
bool GreyToImage(const GreyPlane& plane, LImage& out)
{
    out.Create(kPixelFormatBGR24, plane.width, plane.height);
    uint8_t* pixels = out.GetPixels();
    if (!pixels)
        return false;
    for (int32_t y = 0; y < plane.height; ++y) {
        uint8_t* row = pixels + size_t(y) * out.rowStride0;
        const uint8_t* grey = plane.pixels.data() + size_t(y) * size_t(plane.width);
        for (int32_t x = 0; x < plane.width; ++x)
            row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = grey[x];
    }
    return true;
}

// The colour of one pixel's components through the map, with direct paths for the device spaces
// (no virtual call per pixel there).
struct PixelColours {
    PdfImageColorMap& map;
    int family;
    bool direct;
    explicit PixelColours(PdfImageColorMap& m) : map(m), family(m.space->family), direct(!m.base)
    {
        direct = direct && (family == kPdfDeviceRGB || family == kPdfDeviceGray);
    }
    template <typename Sample>
    uint32_t Colour(const Sample* v)
    {
        if (direct) {
            if (family == kPdfDeviceGray) {
                const uint32_t g = map.tables[0][v[0]] & 255;
                return g | g << 8 | g << 16;
            }
            return (map.tables[0][v[0]] & 255) | (map.tables[1][v[1]] & 255) << 8 | (map.tables[2][v[2]] & 255) << 16;
        }
        uint32_t colour = 0;
        GetRGB(map, v, colour);
        return colour;
    }
};

// A Filter of one name (alone or in an array) that is DCTDecode.
bool IsSingleDctFilter(PdfObject* filter)
{
    if (PdfArray* array = AsArray(filter))
        filter = array->Count() == 1 ? array->Peek(0) : nullptr;
    PdfString* name = AsName(filter);
    return name && (name->Bytes() == "DCTDecode" || name->Bytes() == "DCT");
}

int DecodeJpegBytes(const std::string& bytes, LTaskContext& task, LImage& out)
{
    LMemoryReadStream stream;
    if (!stream.SetMemory(bytes.data(), bytes.size()))
        return 2;
    ImageDecodeRequest request;
    request.InitMemory(&stream, kImageFileJpeg, &out);
    return DecodeJpegWithGdiplus(&task, request);
}

int DecodeColourImage(PdfImage& image, LTaskContext& task, LImage& out, double base)
{
    if (!image.colorMap || !image.colorMap->valid)
        return 2;
    if (task.IsStopRequested())
        return 1;
    PdfImageColorMap& map = *image.colorMap;
    const int n = map.count;
    const int bpc = image.bitsPerComponent;
    const int32_t w = image.width;
    const int32_t h = image.height;
    if (w < 1 || h < 1 || n < 1 || bpc < 1 || bpc > 16)
        return 2;
    // JPEG data whose decoded samples fall short of the image (another component count or size than the
    // dictionary says): the image loader decodes the raw JPEG bytes instead, as they are.
    if (bpc == 8 && IsSingleDctFilter(image.filter.Get()) &&
        uint64_t(ImageData(image).size()) < uint64_t(w) * uint64_t(h) * uint64_t(n))
        return DecodeJpegBytes(image.raw, task, out);
    const bool hasKey = image.colourKey.size() == size_t(2 * n);
    const bool hasMask = image.useSoftMask && image.mask;
    const int channels = hasMask || hasKey ? 4 : 3;
    const int f = DecodeScale(image);
    const int32_t ow = w / f;
    const int32_t oh = h / f;

    // The mask: same size as the image (or resampled to it when smaller) as alphas; larger, applied later.
    GreyPlane mask;
    bool maskLarger = false;
    if (hasMask) {
        PdfImage& maskImage = *image.mask;
        int status = DecodeStreamData(maskImage, task);
        if (status != 0)
            return status;
        status = DecodeMaskPlane(maskImage, task, mask);
        if (status != 0)
            return status;
        task.SetProgress(base + (1 - base) * 0.3);
        const uint64_t maskPixels = uint64_t(mask.width) * uint64_t(mask.height);
        const uint64_t imagePixels = uint64_t(w) * uint64_t(h);
        if (maskPixels > imagePixels && f == 1) {
            maskLarger = true;
        } else if (mask.width != ow || mask.height != oh) {
            GreyPlane resized;
            resized.width = ow;
            resized.height = oh;
            resized.pixels.resize(size_t(ow) * size_t(oh));
            ResamplePlane(mask.pixels.data(), mask.width, mask.height, 1, size_t(mask.width), resized.pixels.data(), ow,
                          oh, size_t(ow), true);
            mask = std::move(resized);
        }
    }
    const std::vector<double>& matte = hasMask ? image.mask->matte : image.matte;

    out.Create(channels == 4 ? kPixelFormatBGRA32 : kPixelFormatBGR24, ow, oh);
    uint8_t* pixels = out.GetPixels();
    if (!pixels)
        return 2;
    const std::string& data = ImageData(image);
    const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
    PixelColours colours(map);
    RowProgress progress(task, base + (1 - base) * (hasMask ? 0.3 : 0), oh);

    auto alphaOf = [&](int32_t x, int32_t y, const uint32_t* samples, uint32_t& colour) -> uint8_t {
        if (hasMask && !maskLarger) {
            const uint8_t alpha = mask.pixels[size_t(y) * size_t(mask.width) + size_t(x)];
            if (!matte.empty() && alpha > 0) {
                // Un-blend the colour that was premultiplied over the Matte colour.
                uint8_t c[3] = {uint8_t(colour), uint8_t(colour >> 8), uint8_t(colour >> 16)};
                for (size_t i = 0; i < 3 && i < matte.size(); ++i) {
                    double v = matte[i] + (c[i] / 255.0 - matte[i]) / (alpha / 255.0);
                    v = v < 0 ? 0 : v > 1 ? 1 : v;
                    c[i] = uint8_t(v * 255);
                }
                colour = uint32_t(c[0]) | uint32_t(c[1]) << 8 | uint32_t(c[2]) << 16;
            }
            return alpha;
        }
        if (hasKey && samples) {
            for (int i = 0; i < n; ++i)
                if (int32_t(samples[i]) < image.colourKey[size_t(2 * i)] ||
                    int32_t(samples[i]) > image.colourKey[size_t(2 * i + 1)])
                    return 255;
            return 0;
        }
        return 255;
    };

    uint32_t samples[kPdfMaxColorComponents];
    if ((bpc == 8 || bpc == 16) && f == 1) {
        const size_t sampleBytes = size_t(bpc / 8);
        const size_t rowBytes = size_t(w) * size_t(n) * sampleBytes;
        if (data.size() / rowBytes < size_t(h))
            return 2; // too little data
        // One component: a cache of every sample value's colour.
        std::vector<uint32_t> cache;
        if (n == 1) {
            cache.resize(size_t(map.maxValue) + 1);
            for (uint32_t v = 0; v < cache.size(); ++v) {
                const uint16_t value[kPdfMaxColorComponents] = {uint16_t(v)};
                cache[v] = colours.Colour(value);
            }
        }
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* in = bytes + size_t(y) * rowBytes;
            uint8_t* row = pixels + size_t(y) * out.rowStride0;
            for (int32_t x = 0; x < w; ++x) {
                uint32_t colour;
                if (bpc == 8) {
                    const uint8_t* v = in + size_t(x) * size_t(n);
                    colour = n == 1 ? cache[v[0]] : colours.Colour(v);
                    if (channels == 4)
                        for (int i = 0; i < n; ++i)
                            samples[i] = v[i];
                } else {
                    uint16_t v[kPdfMaxColorComponents];
                    const uint8_t* at = in + size_t(x) * size_t(n) * 2;
                    for (int i = 0; i < n; ++i)
                        v[i] = uint16_t(at[2 * i] << 8 | at[2 * i + 1]);
                    colour = n == 1 ? cache[v[0]] : colours.Colour(v);
                    if (channels == 4)
                        for (int i = 0; i < n; ++i)
                            samples[i] = v[i];
                }
                const uint8_t alpha = channels == 4 ? alphaOf(x, y, samples, colour) : 255;
                PutPixel(row + size_t(x) * size_t(channels), colour, channels, alpha);
            }
            if (!progress.Row(y)) {
                out.Free();
                return 1;
            }
        }
    } else {
        // Every other depth, and reduction: samples through the bit reader, f rows at a time averaged into
        // one output row; after the data ends, transparent white.
        PdfBitReader reader{bytes, data.size(), 0};
        std::vector<uint32_t> sums(size_t(ow) * 4);
        std::vector<uint16_t> cacheIndex;
        std::vector<uint32_t> cache;
        if (n == 1 && bpc <= 16) {
            cache.resize(size_t(map.maxValue) + 1);
            for (uint32_t v = 0; v < cache.size(); ++v) {
                const uint16_t value[kPdfMaxColorComponents] = {uint16_t(v)};
                cache[v] = colours.Colour(value);
            }
        }
        const uint32_t area = uint32_t(f) * uint32_t(f);
        bool ended = false;
        for (int32_t oy = 0; oy < oh; ++oy) {
            std::fill(sums.begin(), sums.end(), 0u);
            for (int32_t dy = 0; dy < f; ++dy) {
                const int32_t y = oy * f + dy;
                for (int32_t x = 0; x < w; ++x) {
                    uint32_t colour = 0xFFFFFF;
                    uint8_t alpha = 0;
                    uint16_t v[kPdfMaxColorComponents];
                    for (int i = 0; i < n && !ended; ++i) {
                        if (!ReadBits(reader, bpc, samples[i]))
                            ended = true;
                        v[i] = uint16_t(samples[i]);
                    }
                    if (x / f >= ow)
                        continue; // columns beyond the last whole block of a reduced image
                    if (!ended) {
                        colour = n == 1 ? cache[v[0]] : colours.Colour(v);
                        alpha = channels == 4 ? alphaOf(x / f, oy, samples, colour) : 255;
                    }
                    uint32_t* sum = sums.data() + size_t(x / f) * 4;
                    sum[0] += colour & 255;
                    sum[1] += (colour >> 8) & 255;
                    sum[2] += (colour >> 16) & 255;
                    sum[3] += alpha;
                }
                reader.AlignToByte();
                (void)y;
            }
            uint8_t* row = pixels + size_t(oy) * out.rowStride0;
            for (int32_t x = 0; x < ow; ++x) {
                const uint32_t* sum = sums.data() + size_t(x) * 4;
                const uint32_t colour = (sum[0] / area) | (sum[1] / area) << 8 | (sum[2] / area) << 16;
                PutPixel(row + size_t(x) * size_t(channels), colour, channels, uint8_t(sum[3] / area));
            }
            if (!progress.Row(oy)) {
                out.Free();
                return 1;
            }
        }
    }

    if (maskLarger) {
        // The colour image grows to the mask's size and takes the mask as its alpha.
        LImage grown;
        grown.Create(kPixelFormatBGRA32, mask.width, mask.height);
        uint8_t* target = grown.GetPixels();
        if (!target)
            return 2;
        ResamplePlane(pixels, ow, oh, 4, out.rowStride0, target, mask.width, mask.height, grown.rowStride0, bpc != 1);
        for (int32_t y = 0; y < mask.height; ++y) {
            uint8_t* row = target + size_t(y) * grown.rowStride0;
            for (int32_t x = 0; x < mask.width; ++x)
                row[4 * x + 3] = mask.pixels[size_t(y) * size_t(mask.width) + size_t(x)];
        }
        out.Free();
        out.TakeFrom(grown);
    }
    return 0;
}

bool ReadNumberList(PdfObject* object, std::vector<double>& out)
{
    PdfArray* array = AsArray(object);
    if (!array)
        return false;
    out.clear();
    for (int32_t i = 0; i < array->Count(); ++i) {
        double v = 0;
        if (!array->NumberAt(i, v))
            return false;
        out.push_back(v);
    }
    return true;
}

} // namespace

std::unique_ptr<PdfImageColorMap> CreateImageColorMap(PdfColorSpace* space, int bitsPerComponent, PdfObject* decode)
{
    auto map = std::make_unique<PdfImageColorMap>();
    if (!space || bitsPerComponent < 1 || bitsPerComponent > 16)
        return map;
    map->space = space;
    map->bits = bitsPerComponent;
    map->maxValue = (1 << bitsPerComponent) - 1;
    const int n = space->ComponentCount();
    if (n < 1 || n > kPdfMaxColorComponents)
        return map;
    map->count = n;
    if (PdfArray* array = AsArray(decode)) {
        if (array->Count() / 2 != n)
            return map;
        for (int i = 0; i < n; ++i) {
            double d0 = 0;
            double d1 = 0;
            if (!array->NumberAt(2 * i, d0) || !array->NumberAt(2 * i + 1, d1))
                return map;
            map->lows[i] = d0;
            map->widths[i] = d1 - d0;
        }
    } else {
        space->GetDefaultDecode(map->lows, map->widths, map->maxValue);
    }
    const int max = map->maxValue;
    if (space->family == kPdfIndexed) {
        auto* indexed = static_cast<PdfIndexedColorSpace*>(space);
        if (!indexed->base || indexed->lookup.empty())
            return map;
        map->base = indexed->base;
        map->baseCount = indexed->base->ComponentCount();
        for (int i = 0; i < map->baseCount; ++i) {
            map->tables[i].resize(size_t(max) + 1);
            for (int j = 0; j <= max; ++j) {
                const double t = double(j) * map->widths[0] / max + map->lows[0];
                int index = int(t + 0.5);
                index = index < 0 ? 0 : index > indexed->hival ? indexed->hival : index;
                map->tables[i][size_t(j)] =
                        uint8_t(indexed->lookup[size_t(index) * size_t(map->baseCount) + size_t(i)]);
            }
        }
    } else if (space->family == kPdfSeparation) {
        auto* separation = static_cast<PdfTintColorSpace*>(space);
        if (!separation->alternate || !separation->tint)
            return map;
        map->base = separation->alternate;
        map->baseCount = separation->alternate->ComponentCount();
        if (map->baseCount < 1 || map->baseCount > kPdfMaxColorComponents)
            return map;
        for (int i = 0; i < map->baseCount; ++i)
            map->tables[i].resize(size_t(max) + 1);
        for (int j = 0; j <= max; ++j) {
            double input = double(j) * map->widths[0] / max + map->lows[0];
            double outputs[kPdfFunctionMaxPuts] = {};
            separation->tint->Evaluate(&input, outputs);
            for (int i = 0; i < map->baseCount; ++i) {
                const double v = outputs[i] * 255 + 0.5;
                map->tables[i][size_t(j)] = uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    } else {
        // Lab components travel as bytes over L 0..100 and the a, b Range.
        double labLow[3] = {0, 0, 0};
        double labWidth[3] = {1, 1, 1};
        if (space->family == kPdfLab) {
            auto* lab = static_cast<PdfCieColorSpace*>(space);
            labLow[0] = 0;
            labWidth[0] = 100;
            labLow[1] = lab->labRange[0];
            labWidth[1] = lab->labRange[1] - lab->labRange[0];
            labLow[2] = lab->labRange[2];
            labWidth[2] = lab->labRange[3] - lab->labRange[2];
            if (!AsArray(decode))
                for (int i = 0; i < 3; ++i) {
                    map->lows[i] = labLow[i];
                    map->widths[i] = labWidth[i];
                }
        }
        for (int i = 0; i < n; ++i) {
            map->tables[i].resize(size_t(max) + 1);
            for (int j = 0; j <= max; ++j) {
                double t = double(j) * map->widths[i] / max + map->lows[i];
                if (space->family == kPdfLab && i < 3)
                    t = labWidth[i] != 0 ? (t - labLow[i]) / labWidth[i] : 0;
                const double v = t * 255;
                map->tables[i][size_t(j)] = uint32_t(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    }
    map->valid = true;
    return map;
}

bool GetRGB(PdfImageColorMap& map, const uint8_t* components, uint32_t& colour)
{
    uint16_t wide[kPdfMaxColorComponents];
    for (int i = 0; i < map.count; ++i)
        wide[i] = components[i];
    return GetRGB(map, wide, colour);
}

bool GetRGB(PdfImageColorMap& map, const uint16_t* components, uint32_t& colour)
{
    uint16_t bytes[kPdfMaxColorComponents];
    if (map.base) {
        if (components[0] > map.maxValue)
            return false;
        for (int i = 0; i < map.baseCount; ++i)
            bytes[i] = uint16_t(map.tables[i][components[0]] & 255);
        map.base->ToRGB(colour, bytes);
        return true;
    }
    for (int i = 0; i < map.count; ++i) {
        if (components[i] > map.maxValue)
            return false;
        bytes[i] = uint16_t(map.tables[i][components[i]] & 255);
    }
    map.space->ToRGB(colour, bytes);
    return true;
}

bool ReadBits(PdfBitReader& reader, int count, uint32_t& value)
{
    if (count < 1 || count > 24 || reader.bit + uint64_t(count) > uint64_t(reader.size) * 8)
        return false;
    if (count == 8 && (reader.bit & 7) == 0) {
        value = reader.data[reader.bit / 8];
        reader.bit += 8;
        return true;
    }
    uint32_t v = 0;
    for (int k = 0; k < count; ++k, ++reader.bit)
        v = v << 1 | ((reader.data[reader.bit / 8] >> (7 - reader.bit % 8)) & 1);
    value = v;
    return true;
}

int DecodeScale(const PdfImage& image)
{
    if (!image.decodingLimit || image.width < 1 || image.height < 1)
        return 1;
    const double ratio = double(image.width) * double(image.height) / double(image.decodingLimit);
    const int f = ratio <= 1 ? 1 : int(std::ceil(std::sqrt(ratio)));
    return f > image.width || f > image.height ? 1 : f;
}

int DecodeStreamData(PdfImage& image, LTaskContext& task)
{
    if (!image.hasFilters || image.decodedReady)
        return 0;
    PdfDecodeJob job;
    job.input = reinterpret_cast<const uint8_t*>(image.raw.data());
    job.inputLength = image.raw.size();
    job.filter = image.filter;
    job.parameters = image.parameters;
    job.file = image.file;
    const int status = RunFilterChain(job, task);
    if (status == 0) {
        image.decoded.swap(job.output);
        image.decodedReady = true;
    }
    return status;
}

namespace {

// An 8-bit DCT image more than twice the size it covers on the device is decoded by libjpeg at a half,
// quarter or eighth of its size, never below the device size; the image then takes that size.
// Anything else is left to the filter chain (0 then too).
int DecodeReducedJpeg(PdfImage& image, LTaskContext& task)
{
    if (image.decodedReady || image.bitsPerComponent != 8 || image.imageMask || image.isSoftMask ||
        image.targetWidth < 1 || image.targetHeight < 1 || !IsSingleDctFilter(image.filter.Get()))
        return 0;
    int denominator = 1;
    for (int d : {8, 4, 2}) {
        if ((image.width + d - 1) / d >= image.targetWidth && (image.height + d - 1) / d >= image.targetHeight) {
            denominator = d;
            break;
        }
    }
    if (denominator == 1)
        return 0;
    PdfDctFilter filter;
    filter.scaleDenominator = denominator;
    int result = 2;
    std::string output;
    filter.Decode(result, task, reinterpret_cast<const uint8_t*>(image.raw.data()), image.raw.size(), output, nullptr,
                  image.file);
    if (result == 1)
        return 1;
    if (result != 0 || filter.outputWidth < 1 || filter.outputHeight < 1)
        return 0; // the whole decode below reports what is wrong
    image.width = static_cast<int32_t>(filter.outputWidth);
    image.height = static_cast<int32_t>(filter.outputHeight);
    image.decoded.swap(output);
    image.decodedReady = true;
    return 0;
}

} // namespace

int DecodeImage(PdfImage& image, LTaskContext& task, LImage& out)
{
    out.Free();
    if (const int reduced = DecodeReducedJpeg(image, task); reduced != 0)
        return reduced;
    double base = 0;
    if (image.hasFilters && !image.decodedReady) {
        const int status = DecodeStreamData(image, task);
        if (status != 0)
            return status;
        base = 0.5;
        task.SetProgress(0.5);
    }
    int status = 2;
    if (image.isSoftMask || image.imageMask) {
        GreyPlane plane;
        status = DecodeMaskPlane(image, task, plane);
        if (status == 0 && !GreyToImage(plane, out))
            status = 2;
    } else {
        status = DecodeColourImage(image, task, out, base);
    }
    if (status != 0)
        out.Free();
    return status;
}

int DecodeStencilMask(PdfImage& image, LTaskContext& task, LImage& out, uint32_t fill)
{
    out.Free();
    if (image.width < 1 || image.height < 1)
        return 2;
    if (!image.imageMask || image.bitsPerComponent != 1)
        return 0;
    bool invert = false;
    if (PdfArray* decode = AsArray(image.decode.Get())) {
        double d0 = 0;
        double d1 = 1;
        if (decode->Count() != 2 || !decode->NumberAt(0, d0) || !decode->NumberAt(1, d1))
            return 2;
        invert = d1 - d0 < 0;
    }
    double base = 0;
    if (image.hasFilters && !image.decodedReady) {
        const int status = DecodeStreamData(image, task);
        if (status != 0)
            return status;
        base = 0.5;
    }
    const int f = DecodeScale(image);
    const int32_t ow = image.width / f;
    const int32_t oh = image.height / f;
    out.Create(kPixelFormatBGRA32, ow, oh);
    uint8_t* pixels = out.GetPixels();
    if (!pixels)
        return 2;
    const std::string& data = ImageData(image);
    const size_t rowBytes = (size_t(image.width) + 7) / 8;
    RowProgress progress(task, base, oh);
    for (int32_t oy = 0; oy < oh; ++oy) {
        const size_t y = size_t(oy) * size_t(f);
        if (data.size() / rowBytes < y + 1) {
            out.Free();
            return 2;
        }
        const auto* in = reinterpret_cast<const uint8_t*>(data.data()) + y * rowBytes;
        uint8_t* row = pixels + size_t(oy) * out.rowStride0;
        for (int32_t ox = 0; ox < ow; ++ox) {
            const size_t x = size_t(ox) * size_t(f);
            bool bit = (in[x / 8] >> (7 - x % 8)) & 1;
            if (invert)
                bit = !bit;
            uint8_t* at = row + 4 * size_t(ox);
            if (!bit)
                PutPixel(at, fill, 4, 255);
            else
                std::memset(at, 0, 4);
        }
        if (!progress.Row(oy)) {
            out.Free();
            return 1;
        }
    }
    return 0;
}

bool ReadPdfImage(PdfStream& stream, PdfImage& image)
{
    PdfDictionary* dictionary = stream.dictionary.Get();
    if (!dictionary)
        return false;
    image.file = stream.file;
    if (!dictionary->GetInteger("Width", image.width) || !dictionary->GetInteger("Height", image.height) ||
        image.width < 1 || image.height < 1)
        return false;
    uint8_t flag = 0;
    if (dictionary->GetBooleanValue("ImageMask", flag) && flag) {
        image.imageMask = true;
        image.bitsPerComponent = 1;
    } else {
        dictionary->GetInteger("BitsPerComponent", image.bitsPerComponent);
    }
    image.decode = dictionary->Get("Decode");
    if (PdfReference* reference = AsReference(image.decode.Get()))
        image.decode = reference->ResolveArray();
    image.filter = dictionary->Get("Filter");
    image.parameters = dictionary->Get("DecodeParms");
    PdfArray* filters = AsArray(image.filter.Get());
    image.hasFilters =
            (filters && filters->Count() > 0) || AsName(image.filter.Get()) || AsReference(image.filter.Get());
    image.raw = stream.raw;
    if (!image.imageMask) {
        PdfObjectPtr spaceObject = dictionary->Get("ColorSpace");
        PdfPtr<PdfColorSpace> space = CreateColorSpace(spaceObject.Get());
        if (!space) {
            // JPEG 2000 data may carry their own colour space: known once decoded, from the samples per pixel.
            std::string name;
            if (PdfString* only = AsName(image.filter.Get()))
                name = only->Bytes();
            if (name == "JPXDecode") {
                LNullTaskContext quiet;
                if (DecodeStreamData(image, quiet) == 0) {
                    const uint64_t pixels = uint64_t(image.width) * uint64_t(image.height);
                    const uint64_t n = pixels ? image.decoded.size() / pixels : 0;
                    space = new PdfColorSpace(n == 1 ? kPdfDeviceGray : n == 4 ? kPdfDeviceCMYK : kPdfDeviceRGB);
                    image.bitsPerComponent = 8;
                }
            }
        }
        if (space) {
            const uint64_t bits = uint64_t(image.width) * uint64_t(image.height) *
                                  uint64_t(std::max(1, space->ComponentCount())) * uint64_t(image.bitsPerComponent);
            if (bits / 8 > kPdfMaxImageBytes)
                return false;
            image.colorMap = CreateImageColorMap(space.Get(), image.bitsPerComponent, image.decode.Get());
        }
    } else if (uint64_t(image.width) * uint64_t(image.height) / 8 > kPdfMaxImageBytes) {
        return false;
    }
    // Mask: an array of colour-key pairs, or a stream of a stencil mask.
    PdfObjectPtr maskObject = dictionary->Get("Mask");
    if (PdfArray* key = AsArray(maskObject.Get())) {
        const int n = image.colorMap ? image.colorMap->count : 0;
        bool ok = key->Count() == 2 * n && n > 0;
        for (int32_t i = 0; ok && i < key->Count(); ++i) {
            int32_t v = 0;
            ok = key->IntegerAt(i, v) && v >= 0 && v <= 65535;
            image.colourKey.push_back(v);
        }
        if (!ok)
            image.colourKey.clear();
    } else if (PdfReference* reference = AsReference(maskObject.Get())) {
        PdfPtr<PdfStream> maskStream = reference->ResolveStream();
        auto mask = std::make_unique<PdfImage>();
        if (maskStream && ReadPdfImage(*maskStream, *mask) && mask->imageMask) {
            // A stencil mask as alphas: through its own Decode its painted bits are opaque (255).
            image.mask = std::move(mask);
        }
    }
    if (PdfReference* reference = AsReference(dictionary->Get("SMask").Get())) {
        PdfPtr<PdfStream> maskStream = reference->ResolveStream();
        auto mask = std::make_unique<PdfImage>();
        if (maskStream && ReadPdfImage(*maskStream, *mask)) {
            mask->isSoftMask = true;
            ReadNumberList(maskStream->dictionary->Get("Matte").Get(), mask->matte);
            image.mask = std::move(mask);
        }
    }
    return true;
}
