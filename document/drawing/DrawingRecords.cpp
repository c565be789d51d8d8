#include "document/drawing/DrawingRecords.h"

#include "foundation/system/SharedRandom.h"

#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "graphics/LGraphics.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LTextFormat.h"

#include "foundation/memory/LArray.h"
#include "foundation/text/LFontDesc.h"

#include <cmath>
#include <cstdlib>
#include <new>

namespace {

constexpr double kDegreesPerRadian = 57.29577951308232;

template <typename T>
T* CopyOwned(const T* source)
{
    return source ? new (std::nothrow) T(*source) : nullptr;
}

// Turns the path about (x, y).
void RotateAbout(LGdipPath& path, float degrees, float x, float y)
{
    path.Translate(-x, -y);
    path.Rotate(degrees);
    path.Translate(x, y);
}

int RandomBelow(int n)
{
    return n > 0 ? NextSharedRandom() % n : 0;
}

// A square of the given side at (round(x + jitter - offset), ...) for each grid point inside the disc.
void ScatterSquares(LGdipPath& path, float radius, float step, float side, float offset, bool thinning, float halfSize)
{
    const int spread = static_cast<int>(step * 10.0f) > 0 ? static_cast<int>(step * 10.0f) : 1;
    auto advance = [&](float pos) {
        if (!thinning)
            return pos + step;
        // The grid thins towards the rim.
        return pos + std::fabs(pos) / halfSize * step * 0.75f + step * 0.25f;
    };
    for (float y = -radius; y <= radius; y = advance(y)) {
        for (float x = -radius; x <= radius; x = advance(x)) {
            if (x * x + y * y > radius * radius)
                continue;
            const float sx = std::round(x + RandomBelow(spread) * 0.1f - offset);
            const float sy = std::round(y + RandomBelow(spread) * 0.1f - offset);
            path.AddRectangle(sx, sy, side, side);
        }
    }
}

// Tip type 9 (also the base of type 7): 2 x 2 squares in the disc; returns the alpha.
int BuildScatterTip(LGdipPath& path, float size)
{
    const bool raised = size < 20.0f;
    const float built = raised ? 20.0f : size;
    const float step = built <= 100.0f ? 3.0f : built * 0.00833f + 2.166f;
    ScatterSquares(path, built / 2.0f, step, 2.0f, step + 1.0f, false, built / 2.0f);
    double alpha = built > 100.0f ? 8.0 : std::round((100.0 - built) * 0.2133) + 8.0;
    if (raised) {
        const float scale = size * 0.05f;
        path.Scale(scale, scale);
        alpha = scale > 0 ? std::round(alpha / scale) : 255.0;
    }
    return alpha > 255.0 ? 255 : static_cast<int>(alpha);
}

// Tip types 4 to 6: 3 x 3 squares in 19 of 20 grid points of the disc.
void BuildSpeckleTipPath(LGdipPath& path, float size)
{
    const float radius = size * 0.44444445f;
    const float step = radius * 0.4f > 5.3f ? radius * 0.4f : 5.3f;
    const int spread = static_cast<int>(step * 10.0f) > 1 ? static_cast<int>(step * 10.0f) : 1;
    for (float y = -radius; y <= radius; y += step) {
        for (float x = -radius; x <= radius; x += step) {
            if (x * x + y * y > radius * radius || NextSharedRandom() % 20 == 0)
                continue;
            const float sx = std::round(x + RandomBelow(spread) * 0.1f - step - 1.5f);
            const float sy = std::round(y + RandomBelow(spread) * 0.1f - step - 1.5f);
            path.AddRectangle(sx, sy, 3.0f, 3.0f);
        }
    }
}

} // namespace

StyledPath::StyledPath(const StyledPath& other)
{
    CopyFrom(other);
}

StyledPath& StyledPath::operator=(const StyledPath& other)
{
    if (&other != this) {
        FreeOwned();
        CopyFrom(other);
    }
    return *this;
}

StyledPath::~StyledPath()
{
    FreeOwned();
}

void StyledPath::FreeOwned()
{
    delete fill;
    delete penStyle;
    delete fillOutline;
    delete lineStart;
    delete lineEnd;
    delete startCap;
    delete endCap;
    delete openMarker;
    fill = nullptr;
    penStyle = nullptr;
    fillOutline = nullptr;
    lineStart = lineEnd = nullptr;
    startCap = endCap = openMarker = nullptr;
}

void StyledPath::CopyFrom(const StyledPath& other)
{
    outline.Assign(other.outline);
    fill = CopyOwned(other.fill);
    penStyle = CopyOwned(other.penStyle);
    fillOutline = CopyOwned(other.fillOutline);
    stroke = other.stroke;
    lineStart = CopyOwned(other.lineStart);
    lineEnd = CopyOwned(other.lineEnd);
    startCap = CopyOwned(other.startCap);
    endCap = CopyOwned(other.endCap);
    openMarker = CopyOwned(other.openMarker);
    strokeWidth = other.strokeWidth;
    rotation = other.rotation;
    cornerRadius = other.cornerRadius;
    bounds = other.bounds;
}

LGdipPath* MakeLineCapPath(int kind, float size, float x, float y, float towardX, float towardY)
{
    if (kind < kLineCapArrow || kind > kLineCapDiamond)
        return nullptr;
    auto* path = new (std::nothrow) LGdipPath();
    if (!path)
        return nullptr;
    const float s = size;
    if (kind == kLineCapCircle) {
        path->AddCircle(x, y, s);
        return path;
    }
    const float angle = static_cast<float>(std::atan2(towardY - y, towardX - x) * kDegreesPerRadian);
    if (kind == kLineCapArrow) {
        const LPointF points[4] = {{x, y}, {x, y - s}, {x - s, y}, {x, y + s}};
        path->AddLines(points, 4);
        path->CloseFigure();
        RotateAbout(*path, angle, x, y);
    } else {
        path->AddRectangle(x - s, y - s, 2 * s, 2 * s);
        RotateAbout(*path, kind == kLineCapDiamond ? angle + 45.0f : angle, x, y);
    }
    return path;
}

LColor BuildBrushTipPath(float& spacingFactor, uint32_t colour, LGdipPath& path, float size, int tipType)
{
    int alpha = 255;
    const float z = size;
    if (!(z > 0.0f) || !std::isfinite(z))
        return LColor{colour, 255};
    switch (tipType) {
    case 0:
    case 11:
        path.AddCircle(0, 0, z / 2.0f);
        spacingFactor = 0.5f;
        break;
    case 1:
    case 2: {
        const float u = z * 0.35355338f;
        const float r = 1.4142135f;
        if (tipType == 1) {
            const LPointF points[5] = {{u, -u}, {u + r, r - u}, {r - u, u + r}, {-u, u}, {u, -u}};
            path.AddLines(points, 5);
        } else {
            const LPointF points[5] = {{-u, -u}, {r - u, -u - r}, {u + r, u - r}, {u, u}, {-u, -u}};
            path.AddLines(points, 5);
        }
        path.CloseFigure();
        spacingFactor = 0.5f;
        break;
    }
    case 3: {
        const float step = z * 0.1f;
        ScatterSquares(path, z / 2.0f, step, 1.0f, 1.0f, true, z / 2.0f);
        spacingFactor = 3.75f;
        const float value = z * 0.8533f + 42.66f;
        alpha = value > 255.0f ? 255 : static_cast<int>(value);
        break;
    }
    case 4:
    case 5:
    case 6:
        BuildSpeckleTipPath(path, z);
        spacingFactor = z / 2.0f > 5.0f ? z / 2.0f : 5.0f;
        if (tipType == 6) {
            const int value = static_cast<int>(std::floor((500.0f - z) * 0.02f)) * 12;
            alpha = value > 30 ? (value > 255 ? 255 : value) : 30;
        } else {
            alpha = 8;
        }
        break;
    case 7: {
        const int base = BuildScatterTip(path, z);
        spacingFactor = 0.6666667f;
        const int value = static_cast<int>(base * 1.25f);
        alpha = value > 255 ? 255 : value;
        break;
    }
    case 8:
        path.AddRectangle(-z / 2.0f, -z / 2.0f, z, z);
        spacingFactor = 1.0f;
        break;
    case 9:
        alpha = BuildScatterTip(path, z);
        spacingFactor = 0.6666667f;
        break;
    default:
        break;
    }
    return LColor{colour, static_cast<uint8_t>(alpha)};
}

void FillNibStamp(LGraphics& graphics, float x, float y, float q, uint32_t colour, int tipType)
{
    if (tipType == 1) {
        const LPointF points[4] = {{x - q, y + q}, {x + q, y - q}, {x + q + 2, y - q}, {x - q + 2, y + q}};
        graphics.FillPolygonColour(colour, points, 4);
    } else if (tipType == 2) {
        const LPointF points[4] = {{x + q, y + q}, {x - q, y - q}, {x - q + 2, y - q}, {x + q + 2, y + q}};
        graphics.FillPolygonColour(colour, points, 4);
    }
}

int MeasureLineHeight(float& height, const wchar_t* face, float size, bool bold, bool italic, bool underline,
                      int alignment, const LRectF& box)
{
    LImage scratch;
    scratch.Create(kPixelFormatBGRA32, 1, 1);
    if (!scratch.IsValid())
        return 2;
    LImageGraphics graphics(scratch);
    if (!graphics.HasGdip())
        return 2;
    LFontDesc font;
    uint32_t style = 0;
    if (bold)
        style |= LFontDesc::StyleBold;
    if (italic)
        style |= LFontDesc::StyleItalic;
    if (underline)
        style |= LFontDesc::StyleUnderline;
    font.Set(face ? face : L"", size, LFontDesc::UnitWorld, style);
    graphics.SetFont(font);
    LTextFormat format;
    format.horizontalAlignment = alignment;
    format.verticalAlignment = LTextFormat::Near;
    format.wrap = 1;
    format.trimming = LTextFormat::TrimNone;
    format.hotkeyPrefix = LTextFormat::PrefixNone;
    format.clip = 1;
    float width = 0;
    float measured = 0;
    graphics.MeasureStringTypographic(box, format, &width, &measured, L"test\n");
    height = measured;
    return 0;
}

void TraceMaskOutline(LImage& mask, int32_t width, int32_t height, LGdipPath& path)
{
    path.Reset();
    if (!mask.IsValid() || (mask.format.format != kPixelFormatBGRA32 && mask.format.format != kPixelFormatRGBA32))
        return;
    if (width > mask.format.width)
        width = mask.format.width;
    if (height > mask.format.height)
        height = mask.format.height;
    const uint8_t* pixels = mask.GetPixels();
    if (!pixels || width <= 0 || height <= 0)
        return;
    // The red byte: bits 16 to 23 of the pixel read as ARGB.
    const int redByte = mask.format.format == kPixelFormatBGRA32 ? 2 : 0;
    const uint32_t stride = mask.rowStride0;
    auto inside = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               pixels[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4 + redByte] == 255;
    };
    // Directions 0 up, 1 right, 2 down, 3 left.
    static const int32_t kStepX[4] = {0, 1, 0, -1};
    static const int32_t kStepY[4] = {-1, 0, 1, 0};
    // The pixels ahead-left and ahead-right of a corner walked in a direction, as offsets.
    static const int32_t kLeftX[4] = {-1, 0, 0, -1};
    static const int32_t kLeftY[4] = {-1, -1, 0, 0};
    static const int32_t kRightX[4] = {0, 0, -1, -1};
    static const int32_t kRightY[4] = {-1, 0, 0, -1};

    // A figure owns each top edge of an inside pixel walked rightwards: one flag per pixel.
    LArray<uint8_t> walked;
    if (!walked.SetCount(static_cast<uint32_t>(width) * static_cast<uint32_t>(height)))
        return;
    LArray<LPointF> corners;
    const uint64_t stepLimit = 4ull * (static_cast<uint64_t>(width) + 1) * (static_cast<uint64_t>(height) + 1);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            if (!inside(x, y) || inside(x, y - 1) || walked[static_cast<uint32_t>(y * width + x)])
                continue;
            uint32_t cornerCount = 0;
            int32_t cx = x;
            int32_t cy = y;
            int d = 1;
            LPointF* first = corners.NextSlot(cornerCount);
            if (!first)
                return;
            *first = {static_cast<float>(cx), static_cast<float>(cy)};
            for (uint64_t steps = 0; steps < stepLimit; ++steps) {
                if (d == 1)
                    walked[static_cast<uint32_t>(cy * width + cx)] = 1;
                cx += kStepX[d];
                cy += kStepY[d];
                // Inside stays on the right: turn left, go on, or turn right.
                int next = 1;
                const bool leftIn = inside(cx + kLeftX[d], cy + kLeftY[d]);
                const bool rightIn = inside(cx + kRightX[d], cy + kRightY[d]);
                if (leftIn && rightIn)
                    next = (d + 3) % 4;
                else if (rightIn)
                    next = d;
                else
                    next = (d + 1) % 4;
                if (cx == x && cy == y && next == 1)
                    break;
                if (next != d) {
                    LPointF* slot = corners.NextSlot(cornerCount);
                    if (!slot)
                        return;
                    *slot = {static_cast<float>(cx), static_cast<float>(cy)};
                }
                d = next;
            }
            path.StartFigure();
            path.AddLines(corners.items, static_cast<int>(cornerCount));
            path.CloseFigure();
        }
    }
}
