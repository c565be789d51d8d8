#include "imaging/brush/CustomBrushStyle.h"

#include <objidl.h>
#include <gdiplus.h>

#include "imaging/PixelFormat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;

namespace {

constexpr int32_t kDefaultStampSide = 500;

// The built-in stamp: a black disc with a one-pixel soft edge on a transparent 500 x 500 picture.
void DrawDefaultStamp(LImage& image)
{
    image.Create(kPixelFormatBGRA32, kDefaultStampSide, kDefaultStampSide);
    uint8_t* pixels = image.IsValid() ? image.GetPixels() : nullptr;
    if (!pixels) {
        image.Free();
        return;
    }
    const double centre = kDefaultStampSide / 2.0, radius = centre - 10.0;
    for (int32_t y = 0; y < kDefaultStampSide; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * image.rowStride0;
        for (int32_t x = 0; x < kDefaultStampSide; ++x) {
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            const double cover = std::clamp(radius + 0.5 - d, 0.0, 1.0);
            row[4 * x] = row[4 * x + 1] = row[4 * x + 2] = 0;
            row[4 * x + 3] = static_cast<uint8_t>(std::lround(cover * 255.0));
        }
    }
}

// The stamps of a default style, made once and shared by every default style (never released to 0).
struct DefaultStamps {
    SharedStampImage* source = nullptr;
    SharedStampImage* tinted = nullptr;
};

bool TintStamp(const LImage& source, LImage& out, bool useImageColours, const StylePaint& paint);

const DefaultStamps& GetDefaultStamps()
{
    static const DefaultStamps stamps = [] {
        DefaultStamps made;
        made.source = NewSharedStampImage();
        made.tinted = NewSharedStampImage();
        if (made.source)
            DrawDefaultStamp(made.source->image);
        if (made.source && made.tinted && made.source->image.IsValid())
            TintStamp(made.source->image, made.tinted->image, false, StylePaint{0, 128});
        return made;
    }();
    return stamps;
}

bool TintStamp(const LImage& sourceImage, LImage& out, bool useImageColours, const StylePaint& paint)
{
    LImage& source = const_cast<LImage&>(sourceImage);
    const int32_t width = source.format.width, height = source.format.height;
    out.Create(kPixelFormatBGRA32, width, height);
    uint8_t* to = out.IsValid() ? out.GetPixels() : nullptr;
    const uint8_t* from = source.GetPixels();
    if (!to || !from) {
        out.Free();
        return false;
    }
    const COLORREF colour = paint.GetColour();
    const uint8_t red = GetRValue(colour), green = GetGValue(colour), blue = GetBValue(colour);
    const double scale = paint.GetAlpha() / 255.0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = from + static_cast<size_t>(y) * source.rowStride0;
        uint8_t* row = to + static_cast<size_t>(y) * out.rowStride0;
        if (useImageColours) {
            std::memcpy(row, in, static_cast<size_t>(width) * 4);
            continue;
        }
        for (int32_t x = 0; x < width; ++x) {
            const uint8_t alpha = in[4 * x + 3];
            if (alpha == 0) {
                std::memset(row + 4 * x, 0, 4);
                continue;
            }
            row[4 * x] = blue;
            row[4 * x + 1] = green;
            row[4 * x + 2] = red;
            row[4 * x + 3] = static_cast<uint8_t>(std::lround(alpha * scale));
        }
    }
    return true;
}

GpPath* ClonePath(GpPath* path)
{
    GpPath* clone = nullptr;
    if (!path || GdipClonePath(path, &clone) != Ok)
        return nullptr;
    return clone;
}

void DeletePath(GpPath*& path)
{
    if (path)
        GdipDeletePath(path);
    path = nullptr;
}

void TransformPath(GpPath* path, float scaleX, float scaleY)
{
    GpMatrix* matrix = nullptr;
    if (GdipCreateMatrix2(scaleX, 0, 0, scaleY, 0, 0, &matrix) != Ok)
        return;
    GdipTransformPath(path, matrix);
    GdipDeleteMatrix(matrix);
}

} // namespace

GpBrush* StylePaint::CreateBrush(float, float, float, float) const
{
    GpSolidFill* brush = nullptr;
    const ARGB argb = static_cast<ARGB>(m_alpha) << 24 | static_cast<ARGB>(GetRValue(m_colour)) << 16 |
                      static_cast<ARGB>(GetGValue(m_colour)) << 8 | GetBValue(m_colour);
    if (GdipCreateSolidFill(argb, &brush) != Ok)
        return nullptr;
    return brush;
}

SharedStampImage* NewSharedStampImage()
{
    return new SharedStampImage;
}

void RetainSharedStampImage(SharedStampImage* stamp)
{
    if (stamp)
        InterlockedIncrement(&stamp->references);
}

void ReleaseSharedStampImage(SharedStampImage*& stamp)
{
    if (stamp && InterlockedDecrement(&stamp->references) == 0)
        delete stamp;
    stamp = nullptr;
}

CustomBrushStyle::CustomBrushStyle()
{
    const DefaultStamps& stamps = GetDefaultStamps();
    if (stamps.source && stamps.tinted) {
        RetainSharedStampImage(stamps.source);
        RetainSharedStampImage(stamps.tinted);
        m_sourceStamp = stamps.source;
        m_tintedStamp = stamps.tinted;
    }
    PointViews(nullptr);
}

CustomBrushStyle::CustomBrushStyle(const CustomBrushStyle& other)
{
    *this = other;
}

CustomBrushStyle& CustomBrushStyle::operator=(const CustomBrushStyle& other)
{
    if (this == &other)
        return *this;
    CopySettingsFrom(other);
    if (other.m_sourceOutline) {
        DeleteOutlines();
        m_sourceOutline = ClonePath(other.m_sourceOutline);
        m_outline = ClonePath(other.m_outline);
        ReleaseStamps();
    } else if (other.m_sourceStamp) {
        RetainSharedStampImage(other.m_sourceStamp);
        RetainSharedStampImage(other.m_tintedStamp);
        ReleaseStamps();
        m_sourceStamp = other.m_sourceStamp;
        m_tintedStamp = other.m_tintedStamp;
        DeleteOutlines();
    } else {
        ReleaseStamps();
        DeleteOutlines();
    }
    PointViews(&other);
    return *this;
}

CustomBrushStyle::~CustomBrushStyle()
{
    ReleaseStamps();
    DeleteOutlines();
}

void CustomBrushStyle::CopySettingsFrom(const CustomBrushStyle& o)
{
    size = o.size;
    angle = o.angle;
    spacing = o.spacing;
    count = o.count;
    countFade = o.countFade;
    scatterDivisor = o.scatterDivisor;
    scatter = o.scatter;
    angleJitter = o.angleJitter;
    countJitter = o.countJitter;
    sizeJitter = o.sizeJitter;
    outlineWidth = o.outlineWidth;
    hardness = o.hardness;
    roundness = o.roundness;
    seed = o.seed;
    useImageColours = o.useImageColours;
    flipVertically = o.flipVertically;
    flipHorizontally = o.flipHorizontally;
    scatterX = o.scatterX;
    scatterY = o.scatterY;
    sizeByPressure = o.sizeByPressure;
    countJitterByPressure = o.countJitterByPressure;
    sizeJitterByPressure = o.sizeJitterByPressure;
    spacingByPressure = o.spacingByPressure;
    countByPressure = o.countByPressure;
    scatterByPressure = o.scatterByPressure;
    angleByPressure = o.angleByPressure;
    m_stampPaint = o.m_stampPaint;
    m_secondPaint = o.m_secondPaint;
}

void CustomBrushStyle::ReleaseStamps()
{
    ReleaseSharedStampImage(m_sourceStamp);
    ReleaseSharedStampImage(m_tintedStamp);
}

void CustomBrushStyle::DeleteOutlines()
{
    DeletePath(m_sourceOutline);
    DeletePath(m_outline);
}

// Views of the source that pointed at its own objects point at this style's; views it pointed
// elsewhere (a caller's picture or paint) are kept as they are.
void CustomBrushStyle::PointViews(const CustomBrushStyle* from)
{
    LImage* ownStamp = GetTintedStamp();
    if (!from || from->stampImage == from->GetTintedStamp())
        stampImage = ownStamp;
    else
        stampImage = from->stampImage;
    if (!from || from->outlinePath == from->m_outline)
        outlinePath = m_outline;
    else
        outlinePath = from->outlinePath;
    if (!from || from->fillPaint == &from->m_stampPaint)
        fillPaint = &m_stampPaint;
    else
        fillPaint = from->fillPaint;
    if (!from || from->secondPaint == &from->m_secondPaint)
        secondPaint = &m_secondPaint;
    else
        secondPaint = from->secondPaint;
}

bool CustomBrushStyle::SetStampImage(LImage& picture)
{
    SharedStampImage* source = NewSharedStampImage();
    if (!source)
        return false;
    const int32_t width = picture.format.width, height = picture.format.height;
    if (width > 0 && height > 0) {
        source->image.Create(kPixelFormatBGRA32, width, height);
        if (source->image.IsValid() && LImage::CopyRect(picture, source->image, 0, 0, 0, 0, width, height) != 0)
            source->image.Free();
    }
    if (!source->image.IsValid()) {
        ReleaseSharedStampImage(source);
        return false;
    }
    ReleaseSharedStampImage(m_sourceStamp);
    m_sourceStamp = source;
    BuildTintedStamp();
    DeleteOutlines();
    outlinePath = nullptr;
    return true;
}

bool CustomBrushStyle::SetOutlinePath(GpPath* path)
{
    GpPath* copy = ClonePath(path);
    if (!copy)
        return false;
    ReleaseStamps();
    stampImage = nullptr;
    DeleteOutlines();
    m_sourceOutline = copy;
    RebuildOutline();
    return true;
}

void CustomBrushStyle::SetUseColorFlag(bool value)
{
    if (value == useImageColours)
        return;
    useImageColours = value;
    BuildTintedStamp();
}

void CustomBrushStyle::SetFlip(bool vertical, bool horizontal)
{
    flipVertically = vertical;
    flipHorizontally = horizontal;
    if (m_sourceOutline)
        RebuildOutline();
}

void CustomBrushStyle::SetSize(float radius)
{
    size = radius;
    if (m_sourceOutline)
        RebuildOutline();
}

void CustomBrushStyle::SetRoundness(float value)
{
    roundness = value;
    if (m_sourceOutline)
        RebuildOutline();
}

void CustomBrushStyle::SetStampPaint(const StylePaint& paint)
{
    m_stampPaint = paint;
    if (HasStamp() && !useImageColours)
        BuildTintedStamp();
}

void CustomBrushStyle::SetStrokePaint(const StylePaint& paint)
{
    m_secondPaint = paint;
}

void CustomBrushStyle::RebuildOutline()
{
    GpPath* outline = ClonePath(m_sourceOutline);
    if (!outline)
        return;
    if (flipVertically || flipHorizontally)
        TransformPath(outline, flipHorizontally ? -1.0f : 1.0f, flipVertically ? -1.0f : 1.0f);
    if (roundness != 1.0f)
        TransformPath(outline, 1.0f, roundness);
    GpRectF bounds{};
    GdipGetPathWorldBounds(m_sourceOutline, &bounds, nullptr, nullptr);
    const float longer = std::max(bounds.Width, bounds.Height);
    if (longer > 0.0f)
        TransformPath(outline, 2.0f * size / longer, 2.0f * size / longer);
    const bool viewed = outlinePath == m_outline;
    DeletePath(m_outline);
    m_outline = outline;
    if (viewed || !outlinePath)
        outlinePath = m_outline;
}

void CustomBrushStyle::BuildTintedStamp()
{
    if (!HasStamp())
        return;
    SharedStampImage* tinted = NewSharedStampImage();
    if (!tinted)
        return;
    if (!TintStamp(m_sourceStamp->image, tinted->image, useImageColours, m_stampPaint)) {
        ReleaseSharedStampImage(tinted);
        return;
    }
    const bool viewed = stampImage == GetTintedStamp();
    ReleaseSharedStampImage(m_tintedStamp);
    m_tintedStamp = tinted;
    if (viewed || !stampImage)
        stampImage = &m_tintedStamp->image;
}

void FreeBrushStampList(CustomBrushStyle*& head)
{
    while (head) {
        CustomBrushStyle* first = head;
        head = first->next;
        delete first;
    }
}
