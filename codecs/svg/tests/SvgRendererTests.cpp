#include "codecs/FrameSources.h"
#include "codecs/svg/SvgReader.h"
#include "codecs/svg/SvgRenderer.h"
#include "codecs/svg/VectorPictures.h"
#include "testsupport/ImageCodecsSession.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TestDataFiles.h"
#include "graphics/LImageGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

const bool kImageCodecsSvgRenderer = RegisterImageCodecsSession();

int Read(const std::string& text, SvgReadState& state)
{
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(text.data(), text.size());
    const int result = LoadSvgFromMemory(*stream, &state, nullptr);
    stream->Release();
    return result;
}

std::string SvgSvgRenderer(const std::string& body, const std::string& attributes)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + attributes + ">" + body + "</svg>";
}

uint32_t Pixel(LImage& image, int32_t x, int32_t y)
{
    return reinterpret_cast<const uint32_t*>(image.GetPixels() + static_cast<size_t>(y) * image.format.stride0)[x];
}

// Renders the document at the requested size; the result is kept in result.
void Render(const std::string& text, LImage& image, int32_t width, int32_t height, int* result = nullptr)
{
    SvgReadState state;
    ASSERT_EQ(0, Read(text, state)) << text;
    SvgRenderRequest request;
    request.width = width;
    request.height = height;
    const int rendered = RenderSvgToImage(image, nullptr, state, request);
    if (result)
        *result = rendered;
    else
        ASSERT_EQ(0, rendered);
}

class StopAfter : public LNullTaskContext {
public:
    explicit StopAfter(int questions) : m_left(questions) {}
    bool IsStopRequested() override { return m_left-- <= 0; }

private:
    int m_left;
};

} // namespace

TEST(SvgRenderer, ViewBoxMapsToTheRequestedSize)
{
    LImage image;
    Render(SvgSvgRenderer("<rect x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#ff0000\"/>",
                          "width=\"100\" height=\"100\" viewBox=\"0 0 100 100\""),
           image, 200, 200);
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(200, image.format.width);
    EXPECT_EQ(200, image.format.height);
    EXPECT_EQ(0, image.format.format);
    EXPECT_EQ(0xFFFF0000u, Pixel(image, 21, 21));
    EXPECT_EQ(0xFFFF0000u, Pixel(image, 58, 58));
    EXPECT_EQ(0x00FFFFFFu, Pixel(image, 62, 62)); // untouched: white of alpha 0
    EXPECT_EQ(0x00FFFFFFu, Pixel(image, 18, 18));

    // A view box that starts elsewhere is moved to the image's origin.
    LImage moved;
    Render(SvgSvgRenderer("<rect x=\"50\" y=\"50\" width=\"10\" height=\"10\" fill=\"#0000ff\"/>",
                          "width=\"20\" height=\"20\" viewBox=\"50 50 20 20\""),
           moved, 0, 0);
    EXPECT_EQ(20, moved.format.width);
    EXPECT_EQ(0xFF0000FFu, Pixel(moved, 5, 5));
    EXPECT_EQ(0x00FFFFFFu, Pixel(moved, 15, 15));
}

TEST(SvgRenderer, ShapesAndTheirQuirks)
{
    LImage image;
    Render(SvgSvgRenderer(
                   "<rect x=\"10\" y=\"10\" width=\"40\" height=\"40\" rx=\"10\" ry=\"15\" fill=\"#00ff00\"/>"
                   "<polyline points=\"60 10 90 10 90 40\" fill=\"#ff0000\" stroke=\"#0000ff\" stroke-width=\"2\"/>"
                   "<line x1=\"60\" y1=\"60\" x2=\"90\" y2=\"60\" stroke=\"#000000\" stroke-width=\"4\"/>"
                   "<circle cx=\"30\" cy=\"75\" r=\"10\" fill=\"#ff00ff\" stroke=\"none\"/>",
                   "width=\"100\" height=\"100\""),
           image, 0, 0);
    ASSERT_TRUE(image.IsValid());
    // The rounded rectangle's box is filled whole: its corners are square.
    EXPECT_EQ(0xFF00FF00u, Pixel(image, 11, 11));
    EXPECT_EQ(0xFF00FF00u, Pixel(image, 48, 48));
    // The polyline is stroked, never filled.
    EXPECT_EQ(0xFF0000FFu, Pixel(image, 75, 10));
    EXPECT_EQ(0x00FFFFFFu, Pixel(image, 80, 20));
    EXPECT_EQ(0xFF000000u, Pixel(image, 75, 60));
    EXPECT_EQ(0xFFFF00FFu, Pixel(image, 30, 75));
    EXPECT_EQ(0x00FFFFFFu, Pixel(image, 30, 88));
}

TEST(SvgRenderer, DashesAreMeasuredInPenWidths)
{
    SvgShapeItem item(kSvgLine);
    const float dashes[] = {8, 4};
    ASSERT_TRUE(item.SetDashes(dashes, 2));
    item.dashStyle = 5;
    item.strokeWidth = 4;
    item.lineCap = 2;
    LPenStyle style;
    MakeSvgPenStyle(item, style);
    ASSERT_EQ(5, style.dashStyle);
    ASSERT_EQ(2u, style.dashCount);
    EXPECT_FLOAT_EQ(2.0f, style.dashArray[0]);
    EXPECT_FLOAT_EQ(1.0f, style.dashArray[1]);
    EXPECT_EQ(2, style.startCap);
    EXPECT_EQ(2, style.endCap);

    item.strokeWidth = 0; // no division by zero: the line is drawn solid
    LPenStyle solid;
    MakeSvgPenStyle(item, solid);
    EXPECT_EQ(0, solid.dashStyle);
}

TEST(SvgRenderer, StopBetweenItemsKeepsWhatWasDrawn)
{
    SvgReadState state;
    ASSERT_EQ(0, Read(SvgSvgRenderer("<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/>"
                                     "<rect x=\"10\" width=\"10\" height=\"10\" fill=\"#0000ff\"/>",
                                     "width=\"20\" height=\"10\""),
                      state));
    LImage image;
    image.Create(0, 20, 10);
    image.Fill(0x00FFFFFFu);
    {
        LImageGraphics graphics(image);
        SvgRenderer renderer;
        renderer.Init(&state, &graphics, 20, 10, 96.0);
        StopAfter stop(0);
        EXPECT_EQ(1, renderer.Render(&stop));
    }
    EXPECT_EQ(0xFFFF0000u, Pixel(image, 5, 5));
    EXPECT_EQ(0x00FFFFFFu, Pixel(image, 15, 5));
}

TEST(SvgRenderer, TextWithoutPaintIsBlack)
{
    SvgReadState state;
    state.width = state.viewWidth = 100;
    state.height = state.viewHeight = 50;
    state.millimetresPerUnitX = state.millimetresPerUnitY = 0.26458332f;
    state.bitsPerPixel = 32;
    auto* text = new SvgTextItem;
    text->font.Set(L"MS Shell Dlg 2", 40, LFontDesc::UnitWorld, 0);
    text->strokePaint.kind = LPaint::KindNone; // fill none (the default) and no stroke
    auto* run = new SvgTextRun;
    std::wcscpy(run->text, L"MW");
    run->x = 5;
    run->y = 40;
    text->runHead = text->runTail = run;
    state.Append(text);

    LImage image;
    ASSERT_EQ(0, RenderSvgToImage(image, nullptr, state, SvgRenderRequest{}));
    int dark = 0, below = 0;
    for (int32_t y = 0; y < 50; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            if ((Pixel(image, x, y) >> 24) > 128 && (Pixel(image, x, y) & 0xFFFFFF) == 0) {
                ++dark;
                below += y > 41 ? 1 : 0;
            }
        }
    }
    EXPECT_GT(dark, 20);
    EXPECT_EQ(0, below); // the run's baseline lies at its y
}

TEST(SvgRenderer, RenderSizeIsLimited)
{
    SvgReadState state;
    ASSERT_EQ(0, Read(SvgSvgRenderer("", "width=\"20000\" height=\"20000\""), state));
    SvgRenderRequest request;
    int32_t rw = 0, rh = 0, iw = 0, ih = 0;
    ASSERT_TRUE(ComputeSvgRenderSize(state, request, rw, rh, iw, ih));
    EXPECT_NEAR(12247, iw, 1);
    EXPECT_NEAR(12247, ih, 1);
    EXPECT_LE(static_cast<double>(iw) * ih, kSvgMaxRenderPixels);

    SvgReadState empty;
    ASSERT_EQ(0, Read("", empty));
    LImage image;
    EXPECT_EQ(2, RenderSvgToImage(image, nullptr, empty, request));
    EXPECT_FALSE(ComputeSvgRenderSize(empty, request, rw, rh, iw, ih));
}

TEST(SvgRenderer, FlatShapesMatchThePeer)
{
    const std::wstring svgPath = TestDataPath(L"shapes.svg");
    if (svgPath.empty())
        GTEST_SKIP() << "QUORVEL_TEST_DATA is not set";
    LImage ours, peer;
    ASSERT_NE(0, LImage::LoadFile(svgPath.c_str(), ours));
    ASSERT_NE(0, LImage::LoadFile(TestDataPath(L"shapes-rsvg.png").c_str(), peer));
    ASSERT_EQ(100, ours.format.width);
    ASSERT_EQ(80, ours.format.height);
    ASSERT_EQ(peer.format.width, ours.format.width);
    ASSERT_EQ(peer.format.height, ours.format.height);
    // Edges may fall half a pixel apart (GDI+ samples pixel centres at whole coordinates): a pixel
    // matches when the peer has a close one within one pixel.
    auto close = [](uint32_t a, uint32_t b) {
        int worst = 0;
        for (int shift = 0; shift < 32; shift += 8)
            worst = std::max(worst,
                             std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
        return worst <= 40 || ((a >> 24) < 16 && (b >> 24) < 16);
    };
    int differing = 0;
    for (int32_t y = 0; y < 80; ++y) {
        for (int32_t x = 0; x < 100; ++x) {
            bool matched = false;
            for (int32_t dy = -1; dy <= 1 && !matched; ++dy)
                for (int32_t dx = -1; dx <= 1 && !matched; ++dx)
                    if (x + dx >= 0 && x + dx < 100 && y + dy >= 0 && y + dy < 80)
                        matched = close(Pixel(ours, x, y), Pixel(peer, x + dx, y + dy));
            if (!matched)
                ++differing;
        }
    }
    // A few anti-aliased corner pixels may still differ; a misplaced or miscoloured shape gives hundreds.
    EXPECT_LE(differing, 40);
}

TEST(SvgPictures, FileOpensAsOneFrameAt72Dpi)
{
    const std::wstring svgPath = TestDataPath(L"shapes.svg");
    if (svgPath.empty())
        GTEST_SKIP() << "QUORVEL_TEST_DATA is not set";
    LNullTaskContext task;
    LImage frame;
    ImageFrameRequest request;
    request.Init(svgPath.c_str(), &frame, nullptr);
    ASSERT_EQ(0, LoadImageFrame(&task, request));
    EXPECT_EQ(1u, request.frameCount);
    EXPECT_EQ(32, request.frameBits);
    ASSERT_TRUE(frame.IsValid());
    EXPECT_EQ(75, frame.format.width); // 100 user units at 96 per inch shown at 72
    EXPECT_EQ(60, frame.format.height);
    EXPECT_EQ(2834, frame.format.xResolution);
    EXPECT_EQ(0xFFFF0000u, Pixel(frame, 10, 10));

    LImage second;
    request.Init(svgPath.c_str(), &second, nullptr);
    request.frameNumber = 2;
    EXPECT_EQ(2, LoadImageFrame(&task, request));
    EXPECT_EQ(1u, request.frameCount);
    EXPECT_FALSE(second.IsValid());
}

class SvgPicturesFiles : public ScratchFolderTest {};

TEST_F(SvgPicturesFiles, HugeFileIsRefusedUnread)
{
    const std::wstring path = PathOf(L"huge.svg");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER size;
    // 300,000,000 bytes, or more where 20 times that still fits in the memory available.
    const uint64_t needed = GetAvailableMemory() / 20 + 1;
    size.QuadPart = static_cast<LONGLONG>(needed > 300000000u ? needed : 300000000u);
    ASSERT_TRUE(SetFilePointerEx(file, size, nullptr, FILE_BEGIN));
    ASSERT_TRUE(SetEndOfFile(file));
    CloseHandle(file);

    LNullTaskContext task;
    LImage frame;
    ImageFrameRequest request;
    request.Init(path.c_str(), &frame, nullptr);
    const DWORD start = GetTickCount();
    EXPECT_EQ(2, LoadImageFrame(&task, request));
    EXPECT_LT(GetTickCount() - start, 1000u);
    EXPECT_EQ(0u, request.frameCount);
}

TEST(SvgPictures, DecodesFromMemoryAt96Dpi)
{
    const std::string text =
            SvgSvgRenderer("<rect width=\"8\" height=\"4\" fill=\"#00ff00\"/>", "width=\"8\" height=\"4\"");
    LImage image;
    ASSERT_NE(0, LImage::LoadFromMemory(image, text.data(), text.size(), kMemoryImageSvg));
    ASSERT_TRUE(image.IsValid());
    EXPECT_EQ(8, image.format.width);
    EXPECT_EQ(4, image.format.height);
    EXPECT_EQ(0xFF00FF00u, Pixel(image, 7, 3));

    LImage broken;
    const std::string text2 = "<svg";
    EXPECT_EQ(0, LImage::LoadFromMemory(broken, text2.data(), text2.size(), kMemoryImageSvg));
}

TEST(VectorPictures, ResourceFileRenderAndDraw)
{
    SvgReadState art;
    ASSERT_EQ(0, LoadVectorPictureResource(art));
    SvgRenderRequest request;
    request.width = 30;
    request.height = 30;
    LImage rendered;
    ASSERT_EQ(0, RenderVectorPicture(rendered, art, request));
    EXPECT_EQ(30, rendered.format.width);
    EXPECT_EQ(0xFF336699u, Pixel(rendered, 15, 15));

    // Drawn into a box of a larger image, the rest stays as it was.
    LImage canvas;
    canvas.Create(0, 40, 40);
    canvas.Fill(0xFFFFFFFFu);
    {
        LImageGraphics graphics(canvas);
        DrawVectorPicture(graphics, art, 10, 20, 20, 10);
    }
    EXPECT_EQ(0xFF336699u, Pixel(canvas, 12, 22));
    EXPECT_EQ(0xFF336699u, Pixel(canvas, 28, 28));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(canvas, 5, 5));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(canvas, 32, 25));
    EXPECT_EQ(0xFFFFFFFFu, Pixel(canvas, 20, 33));

    SvgReadState missing;
    EXPECT_EQ(2, LoadVectorPictureFile(missing, L"Z:\\no\\such\\art.svg", nullptr));
    const std::wstring path = TestDataPath(L"shapes.svg");
    if (!path.empty()) {
        SvgReadState file;
        EXPECT_EQ(0, LoadVectorPictureFile(file, path.c_str(), nullptr));
        EXPECT_EQ(5u, file.CountItems());
    }
}
