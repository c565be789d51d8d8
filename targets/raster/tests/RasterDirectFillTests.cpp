// Plain-colour rectangles and ellipse fills the raster target writes straight into its pixels against
// the same shapes drawn through GDI+ on the target's own graphics (the state's offset and clip applied):
// rectangles equal pixel for pixel wherever no edge passes through a pixel or its neighbours, ellipses
// everywhere.
#include "targets/raster/RasterTarget.h"

#include "document/drawing/DrawingRecords.h"
#include "document/paths/LineDashPattern.h"
#include "document/records/PaintValue.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LPenStyle.h"
#include "graphics/LSolidBrush.h"

#include "targets/raster/tests/RasterTestSupport.h"
#include "testsupport/GdiplusSession.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const bool kGdiplus = RegisterGdiplusSession();

constexpr int kSize = 64;

struct FillCase {
    const char* name;
    LRectF box;
    float strokeWidth;
    LColor fill;
    LColor stroke;
    uint32_t background; // B,G,R,A pixel the target is cleared to
    LPointF offset;      // of a translate group the shape is drawn in, (0, 0) for none
    LRectF clip;         // empty for none
    // Per byte. Over a see-through backdrop the imaging layer's straight-colour compositing truncates
    // at each step where GDI+ rounds once: up to 3 apart.
    int tolerance;
};

// Offsets of the fill's, the outline's and the clip's edges on one axis, in pixels of the image.
std::vector<float> Edges(const FillCase& c, bool vertical)
{
    const float low = vertical ? c.box.top : c.box.left;
    const float high = vertical ? c.box.bottom : c.box.right;
    const float shift = vertical ? c.offset.y : c.offset.x;
    const float half = c.strokeWidth / 2.0f;
    const float inset = c.strokeWidth > 0.0f ? half - 0.25f : 0.0f;
    std::vector<float> edges{low + inset, high - inset};
    if (c.strokeWidth > 0.0f)
        edges.insert(edges.end(), {low - half, low + half, high - half, high + half});
    for (float& edge : edges)
        edge += shift;
    if (c.clip.right - c.clip.left != 0.0f) {
        edges.push_back((vertical ? c.clip.top : c.clip.left) + shift);
        edges.push_back((vertical ? c.clip.bottom : c.clip.right) + shift);
    }
    return edges;
}

bool NearAnEdge(int cell, const std::vector<float>& edges)
{
    for (float edge : edges)
        if (std::fabs(cell + 0.5f - edge) < 1.5f)
            return true;
    return false;
}

// The target drawn on: the translate group when the case has an offset, else the target itself.
RasterTarget* Surface(RasterTarget& target, const FillCase& c)
{
    int status = -1;
    target.DrawBackground(&status, c.background);
    if (c.clip.right - c.clip.left != 0.0f)
        target.SetClipRect(c.clip);
    if (c.offset.x == 0.0f && c.offset.y == 0.0f)
        return &target;
    auto* child = static_cast<RasterTarget*>(target.BeginTranslateGroup(c.offset.x, c.offset.y));
    if (child) {
        child->DrawBackground(&status, c.background);
        if (c.clip.right - c.clip.left != 0.0f)
            child->SetClipRect(c.clip);
    }
    return child;
}

// What the target drew before: the fill a quarter unit under the outline's inner half, then the
// outline, both through GDI+.
void DrawThroughGdiplus(RasterTarget& surface, const FillCase& c)
{
    LImageGraphics& graphics = *surface.GetGraphics();
    const float inset = c.strokeWidth > 0.0f ? c.strokeWidth / 2.0f - 0.25f : 0.0f;
    LSolidBrush fill;
    fill.FromColor(c.fill);
    if (c.box.Width() > 2 * inset && c.box.Height() > 2 * inset)
        graphics.FillRect(c.box.left + inset, c.box.top + inset, c.box.Width() - 2 * inset, c.box.Height() - 2 * inset,
                          fill);
    if (c.strokeWidth <= 0.0f)
        return;
    LSolidBrush stroke;
    stroke.FromColor(c.stroke);
    const float w = c.strokeWidth;
    // An outline wider than the box on both sides is one filled rectangle.
    if (c.box.Width() < w && c.box.Height() < w)
        graphics.FillRect(c.box.left - w / 2, c.box.top - w / 2, c.box.Width() + w, c.box.Height() + w, stroke);
    else
        graphics.DrawRectOutline(stroke, c.box.left, c.box.top, c.box.Width(), c.box.Height(), w);
}

// The case's shape record: its box, fill, outline colour and width.
template <class Record>
Record CaseRecord(const FillCase& c, PaintValue& fill)
{
    fill = PaintValue::FromColour(c.fill);
    Record record;
    record.Init();
    record.bounds = c.box;
    record.fill = &fill;
    record.stroke = PaintValue::FromColour(c.stroke);
    record.strokeWidth = c.strokeWidth;
    return record;
}

// The pixels of the whole image farther apart than the tolerance (the first three reported).
int DifferingPixels(LImage& got, LImage& want, int tolerance, const char* name)
{
    int differing = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (!PixelsNear(PixelAt(got, x, y), PixelAt(want, x, y), tolerance) && differing++ < 3)
                ADD_FAILURE() << name << ": (" << x << ", " << y << ") is " << std::hex << PixelAt(got, x, y)
                              << ", GDI+ drew " << PixelAt(want, x, y);
    return differing;
}

} // namespace

TEST(RasterDirectFills, PlainRectanglesMatchGdiplusOnFlatAreas)
{
    const LColor red{0x0000FF, 255};
    const LColor halfGreen{0x00C000, 128};
    const LColor blue{0xFF0000, 255};
    const LColor faintBlue{0xFF4020, 40};
    const LRectF none{0, 0, 0, 0};
    const FillCase cases[] = {
            {"opaque on whole pixels", {10, 12, 50, 40}, 0, red, blue, 0, {0, 0}, none, 0},
            {"opaque outline on fractions", {10.3f, 12.6f, 50.2f, 40.7f}, 4, red, blue, 0, {0, 0}, none, 0},
            {"translucent over transparent", {8, 8, 56, 56}, 6, halfGreen, faintBlue, 0, {0, 0}, none, 1},
            {"translucent over a translucent backdrop",
             {5.5f, 9, 60, 33.25f},
             3,
             halfGreen,
             faintBlue,
             0x80306090,
             {0, 0},
             none,
             3},
            {"translucent over opaque", {4, 4, 44, 44}, 2, faintBlue, halfGreen, 0xFF204060, {0, 0}, none, 1},
            {"moved by a translate group", {0, 0, 30, 30}, 5, red, halfGreen, 0, {12.5f, 7}, none, 1},
            {"inside a clip rectangle", {2, 2, 62, 62}, 8, halfGreen, blue, 0xFFFFFFFF, {0, 0}, {16, 20, 48, 40}, 1},
            {"clip and offset together", {0, 0, 40, 40}, 4, red, faintBlue, 0, {10, 10}, {5, 5, 30, 45}, 1},
            {"outline wider than the box", {30, 30, 33, 32}, 10, red, halfGreen, 0, {0, 0}, none, 1},
            {"partly off the image", {-20, -10, 20, 30}, 6, red, blue, 0, {0, 0}, none, 0},
    };
    for (const FillCase& c : cases) {
        RasterTarget direct(kSize, kSize);
        RasterTarget drawn(kSize, kSize);
        RasterTarget* directSurface = Surface(direct, c);
        RasterTarget* drawnSurface = Surface(drawn, c);
        ASSERT_TRUE(directSurface && drawnSurface) << c.name;

        PaintValue fill;
        RectRecord record = CaseRecord<RectRecord>(c, fill);
        int status = -1;
        EXPECT_EQ(kDrawDone, directSurface->FillRect(&status, nullptr, &record)) << c.name;
        DrawThroughGdiplus(*drawnSurface, c);

        LImage& got = *directSurface->GetImage();
        LImage& want = *drawnSurface->GetImage();
        const std::vector<float> columns = Edges(c, false);
        const std::vector<float> rows = Edges(c, true);
        int compared = 0, differing = 0;
        for (int y = 0; y < kSize; ++y) {
            if (NearAnEdge(y, rows))
                continue;
            for (int x = 0; x < kSize; ++x) {
                if (NearAnEdge(x, columns))
                    continue;
                ++compared;
                if (!PixelsNear(PixelAt(got, x, y), PixelAt(want, x, y), c.tolerance) && differing++ < 3)
                    ADD_FAILURE() << c.name << ": (" << x << ", " << y << ") is " << std::hex << PixelAt(got, x, y)
                                  << ", GDI+ drew " << PixelAt(want, x, y);
            }
        }
        EXPECT_GT(compared, 0) << c.name;
        EXPECT_EQ(0, differing) << c.name;
    }
}

// Whole-pixel rectangles have no edge pixels: every pixel of the image matches.
TEST(RasterDirectFills, WholePixelShapesMatchGdiplusEverywhere)
{
    RasterTarget direct(kSize, kSize);
    RasterTarget drawn(kSize, kSize);
    int status = -1;
    direct.DrawBackground(&status, 0x40FFFFFF);
    drawn.DrawBackground(&status, 0x40FFFFFF);

    PixelCell cells[3] = {PixelCell(3, 4, 0x0000FF, 255), PixelCell(9, 9, 0x00FF00, 100),
                          PixelCell(9, 10, 0xFF0000, 255)};
    cells[0].next = &cells[1];
    cells[1].next = &cells[2];
    EXPECT_EQ(kDrawDone, direct.FillPixelCells(&status, cells));
    RectRecord ring;
    ring.Init();
    ring.bounds = {20, 20, 50, 44};
    ring.stroke = PaintValue::FromColour(LColor{0x336699, 200});
    ring.strokeWidth = 4;
    EXPECT_EQ(kDrawDone, direct.StrokeRect(&status, nullptr, &ring));

    LImageGraphics& graphics = *drawn.GetGraphics();
    for (const PixelCell* cell = cells; cell; cell = cell->next) {
        LSolidBrush brush;
        brush.FromColor(LColor{cell->colour, cell->alpha});
        graphics.FillRect(float(cell->x), float(cell->y), 1, 1, brush);
    }
    LSolidBrush stroke;
    stroke.FromColor(ring.stroke.GetColour());
    graphics.DrawRectOutline(stroke, 20, 20, 30, 24, 4);

    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_TRUE(PixelsNear(PixelAt(*direct.GetImage(), x, y), PixelAt(*drawn.GetImage(), x, y), 1))
                    << "(" << x << ", " << y << ") " << std::hex << PixelAt(*direct.GetImage(), x, y) << " against "
                    << PixelAt(*drawn.GetImage(), x, y);
}

// Under a state GDI+ must draw (a rotation, a clip of fractional edges) the rectangle still lands,
// drawn by GDI+; a fractional edge under the direct path is covered by its share of the pixel.
TEST(RasterDirectFills, FallsBackToGdiplusAndCoversFractionalEdgesByArea)
{
    PaintValue fill = PaintValue::FromColour(LColor{0x0000FF, 255});
    RectRecord record;
    record.Init();
    record.bounds = {10, 10.5f, 30.25f, 30};
    record.fill = &fill;
    record.strokeWidth = 0;
    int status = -1;

    RasterTarget plain(kSize, kSize);
    plain.DrawBackground(&status, 0);
    EXPECT_EQ(kDrawDone, plain.FillRect(&status, nullptr, &record));
    EXPECT_EQ(0xFFFF0000u, PixelAt(*plain.GetImage(), 20, 20));
    EXPECT_NEAR(128, AlphaAt(*plain.GetImage(), 20, 10), 1); // half the row
    EXPECT_NEAR(64, AlphaAt(*plain.GetImage(), 30, 20), 1);  // a quarter of the column
    EXPECT_EQ(0, AlphaAt(*plain.GetImage(), 31, 20));

    RasterTarget clipped(kSize, kSize);
    clipped.DrawBackground(&status, 0);
    clipped.SetClipRect(LRectF{0, 0, 20.5f, 64});
    EXPECT_EQ(kDrawDone, clipped.FillRect(&status, nullptr, &record));
    EXPECT_EQ(0xFFFF0000u, PixelAt(*clipped.GetImage(), 15, 20));
    EXPECT_EQ(0, AlphaAt(*clipped.GetImage(), 25, 20));

    RasterTarget turned(kSize, kSize);
    turned.DrawBackground(&status, 0);
    auto* child = static_cast<RasterTarget*>(turned.BeginRotateGroup(90, 32, 32));
    ASSERT_NE(nullptr, child);
    EXPECT_EQ(kDrawDone, child->FillRect(&status, nullptr, &record));
    // A quarter turn about (32, 32) takes the rectangle to columns 34 to 53.5, rows 10 to 30.25.
    EXPECT_EQ(0xFFFF0000u, PixelAt(*child->GetImage(), 44, 20));
    EXPECT_EQ(0, AlphaAt(*child->GetImage(), 20, 20));
}

namespace {

// The share of the pixel span [cell, cell + 1] inside [low, high].
float DirectShare(float low, float high, int cell)
{
    const float from = std::max(low, float(cell));
    const float to = std::min(high, float(cell) + 1.0f);
    return to > from ? to - from : 0.0f;
}

} // namespace

// Every pixel of a direct ring or fill, edges and hole included, is its area share of the colour laid
// over the backdrop: the rows walked in runs give what the pixel-by-pixel model gives, to the bit.
TEST(RasterDirectFills, EveryPixelIsItsAreaShareOverTheBackdrop)
{
    struct RingCase {
        LRectF box;
        float width; // 0: a fill
        LColor colour;
    } cases[] = {
            {{10.3f, 12.6f, 50.2f, 40.7f}, 4, LColor{0x2040C0, 255}},
            {{10.3f, 12.6f, 50.2f, 40.7f}, 4, LColor{0x2040C0, 150}},
            {{8, 9, 40, 33}, 1, LColor{0x00A0FF, 90}},
            {{5.75f, 5.5f, 58.5f, 20.25f}, 2.5f, LColor{0xFFFFFF, 255}},
            {{3.5f, 7.25f, 60.75f, 52.5f}, 0, LColor{0x102030, 200}},
            {{-4.5f, 30.5f, 20.5f, 70}, 3, LColor{0x406080, 255}},
    };
    for (const RingCase& c : cases) {
        RasterTarget target(kSize, kSize);
        int status = -1;
        // A backdrop that changes from pixel to pixel, see-through in places.
        LImage& image = *target.GetImage();
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                SetPixelAt(image, x, y,
                           uint32_t((x * 7 + y * 3) & 0xFF) << 24 | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 |
                                   0x55);
        LImage before;
        before.CopyFrom(image);
        RectRecord record;
        record.Init();
        record.bounds = c.box;
        PaintValue fill = PaintValue::FromColour(c.colour);
        record.fill = &fill;
        record.stroke = PaintValue::FromColour(c.colour);
        record.strokeWidth = c.width;
        EXPECT_EQ(kDrawDone, c.width > 0 ? target.StrokeRect(&status, nullptr, &record)
                                         : target.FillRect(&status, nullptr, &record));
        const float half = c.width / 2;
        const LRectF outer{c.box.left - half, c.box.top - half, c.box.right + half, c.box.bottom + half};
        const LRectF inner{c.box.left + half, c.box.top + half, c.box.right - half, c.box.bottom - half};
        int differing = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                float cover = DirectShare(outer.left, outer.right, x) * DirectShare(outer.top, outer.bottom, y);
                if (c.width > 0)
                    cover -= DirectShare(inner.left, inner.right, x) * DirectShare(inner.top, inner.bottom, y);
                uint32_t want = PixelAt(before, x, y);
                uint8_t source[4] = {uint8_t(c.colour.colour >> 16), uint8_t(c.colour.colour >> 8),
                                     uint8_t(c.colour.colour), c.colour.alpha};
                const float alpha = float(c.colour.alpha) * std::min(cover, 1.0f) + 0.5f;
                if (cover >= 1.0f && c.colour.alpha == 255) {
                    std::memcpy(&want, source, 4);
                } else if (alpha >= 1.0f) {
                    source[3] = cover >= 1.0f ? c.colour.alpha : uint8_t(alpha);
                    LImage::BlendPixelOverStraight(source, reinterpret_cast<uint8_t*>(&want));
                }
                if (PixelAt(image, x, y) != want && differing++ < 3)
                    ADD_FAILURE() << "(" << x << ", " << y << ") is " << std::hex << PixelAt(image, x, y)
                                  << ", the model gives " << want;
            }
        }
        EXPECT_EQ(0, differing) << c.box.left << ", " << c.width;
    }
}

// Linear gradients of two stops written straight into the pixels against the same rectangles filled by
// GDI+ with the target's gradient brush, every pixel compared.
TEST(RasterDirectFills, LinearGradientRectanglesMatchGdiplus)
{
    struct GradientCase {
        const char* name;
        LRectF box;
        LPointF start, end;
        LColor first, second;
        uint8_t alpha;
        uint32_t background;
        LPointF offset; // of a translate group, (0, 0) for none
        LRectF clip;    // empty for none
        int tolerance;
    };
    const LRectF none{0, 0, 0, 0};
    const GradientCase cases[] = {
            {"across, whole pixels",
             {10, 12, 50, 40},
             {0, 0},
             {1, 0},
             {0x0000FF, 255},
             {0xFF0000, 255},
             255,
             0,
             {0, 0},
             none,
             1},
            {"diagonal, fractional, see-through",
             {10.5f, 12.25f, 50.5f, 40.75f},
             {0.2f, 0.1f},
             {0.7f, 0.9f},
             {0x20C040, 255},
             {0xFF8000, 255},
             200,
             0,
             {0, 0},
             none,
             1},
            {"mirrored past both ends",
             {4, 4, 60, 60},
             {0.3f, 0.3f},
             {0.6f, 0.5f},
             {0x102030, 255},
             {0xF0E0D0, 180},
             140,
             0xFF336699,
             {0, 0},
             none,
             1},
            {"upwards over an opaque backdrop",
             {3.7f, 2.2f, 61.4f, 58.9f},
             {0.5f, 1},
             {0.5f, 0},
             {0xFFFFFF, 90},
             {0x000000, 255},
             255,
             0xFFC08040,
             {0, 0},
             none,
             1},
            {"over a see-through backdrop",
             {6.5f, 9.75f, 57.25f, 50},
             {0.9f, 0.2f},
             {0.1f, 0.6f},
             {0x3060F0, 60},
             {0xF06030, 220},
             170,
             0x80306090,
             {0, 0},
             none,
             1},
            {"in a translate group",
             {0, 0, 30, 20},
             {0, 0},
             {1, 1},
             {0x00FF00, 255},
             {0x0000FF, 255},
             230,
             0,
             {12.5f, 7.25f},
             none,
             1},
            {"inside a clip rectangle",
             {2, 2, 62, 62},
             {1, 0},
             {0, 1},
             {0x4080C0, 255},
             {0xC08040, 255},
             255,
             0,
             {0, 0},
             {16, 20, 48, 40},
             1},
            {"partly off the image",
             {-20.25f, -10, 30, 75.5f},
             {0, 0},
             {0.25f, 0},
             {0xFF00FF, 255},
             {0x00FFFF, 255},
             255,
             0,
             {0, 0},
             none,
             1},
    };
    for (const GradientCase& c : cases) {
        GradientStyle gradient;
        gradient.Init(c.start, c.end, c.first, c.second);
        gradient.alpha = c.alpha;
        PaintValue fill = PaintValue::FromGradient(gradient);
        RasterTarget direct(kSize, kSize);
        RasterTarget drawn(kSize, kSize);
        RasterTarget* surfaces[2] = {&direct, &drawn};
        for (RasterTarget*& surface : surfaces) {
            int status = -1;
            surface->DrawBackground(&status, c.background);
            if (c.clip.right - c.clip.left != 0.0f)
                surface->SetClipRect(c.clip);
            if (c.offset.x != 0.0f || c.offset.y != 0.0f) {
                surface = static_cast<RasterTarget*>(surface->BeginTranslateGroup(c.offset.x, c.offset.y));
                ASSERT_NE(nullptr, surface) << c.name;
                surface->DrawBackground(&status, c.background);
                if (c.clip.right - c.clip.left != 0.0f)
                    surface->SetClipRect(c.clip);
            }
        }
        RectRecord record;
        record.Init();
        record.bounds = c.box;
        record.fill = &fill;
        record.strokeWidth = 0;
        int status = -1;
        EXPECT_EQ(kDrawDone, surfaces[0]->FillRect(&status, nullptr, &record)) << c.name;
        std::unique_ptr<LBrushHolder> brush(MakePaintBrush(fill, c.box, true));
        ASSERT_TRUE(brush && brush->GdipBrush()) << c.name;
        surfaces[1]->GetGraphics()->FillRect(c.box.left, c.box.top, c.box.Width(), c.box.Height(), *brush);

        LImage& got = *surfaces[0]->GetImage();
        LImage& want = *surfaces[1]->GetImage();
        int differing = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                if (!PixelsNear(PixelAt(got, x, y), PixelAt(want, x, y), c.tolerance) && differing++ < 3)
                    ADD_FAILURE() << c.name << ": (" << x << ", " << y << ") is " << std::hex << PixelAt(got, x, y)
                                  << ", GDI+ drew " << PixelAt(want, x, y);
        EXPECT_EQ(0, differing) << c.name;
    }
}

// Plain-colour ellipse fills written directly against GDI+'s fill of the same ellipse (and its outline,
// drawn through GDI+ by both): every pixel of the image, edges included.
TEST(RasterDirectFills, PlainEllipsesMatchGdiplusEverywhere)
{
    const LColor red{0x0000FF, 255};
    const LColor halfGreen{0x00C000, 128};
    const LColor faintBlue{0xFF4020, 40};
    const LColor clear{0x123456, 0};
    const LRectF none{0, 0, 0, 0};
    const FillCase cases[] = {
            {"opaque on fractions", {3.3f, 5.6f, 58.2f, 41.7f}, 0, red, red, 0, {0, 0}, none, 0},
            {"opaque on whole pixels", {10, 12, 50, 40}, 0, red, red, 0xFF808080, {0, 0}, none, 0},
            {"a pixel's size", {20.4f, 20.4f, 21.4f, 21.4f}, 0, red, red, 0, {0, 0}, none, 0},
            {"thin and long", {1.7f, 30.2f, 62.9f, 32.1f}, 0, red, red, 0, {0, 0}, none, 0},
            {"under an outline", {8.5f, 6.25f, 55, 58}, 5, red, faintBlue, 0, {0, 0}, none, 1},
            {"translucent over transparent", {8, 8, 56, 50}, 0, halfGreen, red, 0, {0, 0}, none, 1},
            {"translucent over opaque", {4.8f, 2.2f, 44, 61}, 0, faintBlue, red, 0xFF204060, {0, 0}, none, 1},
            {"translucent over a translucent backdrop",
             {5.5f, 9, 60, 33.25f},
             0,
             halfGreen,
             red,
             0x80306090,
             {0, 0},
             none,
             3},
            {"moved by a translate group", {0, 0, 30.6f, 22.1f}, 0, red, red, 0, {12.5f, 7.25f}, none, 0},
            {"inside a clip rectangle", {2, 2, 62, 62}, 0, halfGreen, red, 0xFFFFFFFF, {0, 0}, {16, 20, 48, 40}, 1},
            {"partly off the image", {-20.3f, -10, 20, 30.8f}, 0, red, red, 0, {0, 0}, none, 0},
            {"a clear colour draws nothing", {4, 4, 60, 60}, 0, clear, red, 0x80306090, {0, 0}, none, 0},
    };
    for (const FillCase& c : cases) {
        RasterTarget direct(kSize, kSize);
        RasterTarget drawn(kSize, kSize);
        RasterTarget* directSurface = Surface(direct, c);
        RasterTarget* drawnSurface = Surface(drawn, c);
        ASSERT_TRUE(directSurface && drawnSurface) << c.name;

        PaintValue fill;
        FillRecord record = CaseRecord<FillRecord>(c, fill);
        int status = -1;
        EXPECT_EQ(kDrawDone, directSurface->FillEllipse(&status, nullptr, &record)) << c.name;

        LImageGraphics& graphics = *drawnSurface->GetGraphics();
        const float inset = c.strokeWidth > 0.0f ? c.strokeWidth / 2.0f - 0.25f : 0.0f;
        LSolidBrush brush;
        brush.FromColor(c.fill);
        graphics.FillEllipse(c.box.left + inset, c.box.top + inset, c.box.Width() - 2 * inset,
                             c.box.Height() - 2 * inset, brush);
        if (c.strokeWidth > 0.0f) {
            LSolidBrush stroke;
            stroke.FromColor(c.stroke);
            graphics.DrawEllipse(stroke, c.box.left, c.box.top, c.box.Width(), c.box.Height(), c.strokeWidth);
        }

        EXPECT_EQ(0, DifferingPixels(*directSurface->GetImage(), *drawnSurface->GetImage(), c.tolerance, c.name));
    }
}

// Plain-colour ellipse outlines and lines written directly against GDI+'s drawing of them with the same
// pen: every pixel of the image. Pens narrower than 2 and dashed ones still go through GDI+.
TEST(RasterDirectFills, WideOutlinesAndLinesMatchGdiplusEverywhere)
{
    const LColor red{0x0000FF, 255};
    const LColor halfGreen{0x00C000, 128};
    struct OutlineCase {
        const char* name;
        bool line;  // else an ellipse outline in the box
        LRectF box; // the line from (left, top) to (right, bottom)
        float width;
        LColor colour;
        int cap; // both ends of a line
        int dash;
        uint32_t background;
        LPointF offset;
        int tolerance;
    } cases[] = {
            {"ellipse outline", false, {6.3f, 8.6f, 57.2f, 50.9f}, 4.5f, red, 0, 0, 0, {0, 0}, 0},
            {"translucent ellipse outline", false, {2, 3, 60, 61}, 2, halfGreen, 0, 0, 0xFF204060, {0, 0}, 1},
            {"moved ellipse outline", false, {0, 0, 31.3f, 20.8f}, 7, red, 0, 0, 0, {10.5f, 20.25f}, 0},
            {"thin ellipse outline", false, {6, 8, 57, 50}, 1, red, 0, 0, 0, {0, 0}, 0},
            {"diagonal line", true, {3.2f, 5.7f, 60.1f, 41.4f}, 3, red, 0, 0, 0, {0, 0}, 0},
            {"steep translucent line", true, {40.5f, 2, 20.25f, 62}, 6.5f, halfGreen, 0, 0, 0x80306090, {0, 0}, 3},
            {"straight line", true, {4, 30.5f, 60, 30.5f}, 5, red, 0, 0, 0, {0, 0}, 0},
            {"round caps", true, {10, 10, 50, 40}, 8, red, LPenStyle::CapRound, 0, 0, {0, 0}, 0},
            {"triangle caps", true, {12, 50, 52, 14}, 6, red, LPenStyle::CapTriangle, 0, 0, {0, 0}, 0},
            {"moved line", true, {0, 0, 30, 17}, 4, red, 0, 0, 0, {8.5f, 12.75f}, 0},
            {"dashed line", true, {3, 60, 61, 4}, 3, red, 0, LPenStyle::DashDash, 0, {0, 0}, 0},
    };
    for (const OutlineCase& c : cases) {
        const FillCase frame{c.name, c.box, 0, c.colour, c.colour, c.background, c.offset, {0, 0, 0, 0}, 0};
        RasterTarget direct(kSize, kSize);
        RasterTarget drawn(kSize, kSize);
        RasterTarget* directSurface = Surface(direct, frame);
        RasterTarget* drawnSurface = Surface(drawn, frame);
        ASSERT_TRUE(directSurface && drawnSurface) << c.name;

        int status = -1;
        PaintValue paint = PaintValue::FromColour(c.colour);
        LImageGraphics& graphics = *drawnSurface->GetGraphics();
        LSolidBrush brush;
        brush.FromColor(c.colour);
        if (c.line) {
            EXPECT_EQ(kDrawDone, directSurface->DrawLine(&status, nullptr, c.width, &paint, c.cap, c.cap, c.dash,
                                                         c.box.left, c.box.top, c.box.right, c.box.bottom))
                    << c.name;
            LPenStyle pen;
            ASSERT_TRUE(ApplyLineDashToPen(c.dash, pen)) << c.name;
            pen.startCap = pen.endCap = c.cap;
            // The target draws straight lines without anti-aliasing.
            const bool straight = c.box.left == c.box.right || c.box.top == c.box.bottom;
            graphics.SetAntiAlias(!straight);
            graphics.DrawLine(brush, c.box.left, c.box.top, c.box.right, c.box.bottom, c.width, &pen);
        } else {
            FillRecord record;
            record.Init();
            record.bounds = c.box;
            record.stroke = paint;
            record.strokeWidth = c.width;
            EXPECT_EQ(kDrawDone, directSurface->StrokeEllipse(&status, nullptr, &record)) << c.name;
            graphics.DrawEllipse(brush, c.box.left, c.box.top, c.box.Width(), c.box.Height(), c.width);
        }

        LImage& want = *drawnSurface->GetImage();
        int inked = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                inked += PixelAt(want, x, y) != c.background;
        EXPECT_GT(inked, 0) << c.name;
        EXPECT_EQ(0, DifferingPixels(*directSurface->GetImage(), want, c.tolerance, c.name));
    }

    // Far off the image an outline is left to GDI+, which sees that the clip shows none of it.
    RasterTarget target(kSize, kSize);
    FillRecord distant;
    distant.Init();
    distant.bounds = {3e6f, 3e6f, 3e6f + 40.5f, 3e6f + 20.25f};
    distant.stroke = PaintValue::FromColour(red);
    distant.strokeWidth = 4;
    int status = -1;
    EXPECT_EQ(kDrawDone, target.StrokeEllipse(&status, nullptr, &distant));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            ASSERT_EQ(0u, PixelAt(*target.GetImage(), x, y) >> 24);
}
