// The tracing pipeline: the detail table, both modes end to end, holes and dropped areas of shape
// mode, and the tracer the image element calls.
#include "elements/freehand/PenStroke.h"
#include "elements/images/ImageTracer.h"
#include "elements/images/VectorizationPathElement.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "testsupport/DenoiserModelComponent.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/StoppedTaskContext.h"
#include "trace/ImageTracing.h"
#include "trace/tests/TraceTestPictures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using trace_tests::FillDisc;
using trace_tests::FillRect;
using trace_tests::MakePicture;

namespace {

const bool kGdiplusTracing = RegisterGdiplusSession();

struct ShapeSummary {
    uint32_t colour; // COLORREF
    uint8_t alpha;
    uint32_t figures;
};

std::vector<ShapeSummary> Shapes(Element* chain)
{
    std::vector<ShapeSummary> out;
    for (Element* element = chain; element; element = element->next) {
        auto* stroke = dynamic_cast<PenStroke*>(element);
        if (!stroke)
            continue;
        const PenProperties record = stroke->GetProperties();
        ShapeSummary summary{0, 0, 0};
        if (record.fill) {
            summary.colour = record.fill->colour;
            summary.alpha = record.fill->alpha;
        }
        for (const PathPoint* p = record.smoothed ? record.smoothed->First() : nullptr; p; p = p->Next())
            summary.figures += (p == record.smoothed->First() || p->kind != 0) ? 1 : 0;
        EXPECT_EQ(record.stroke.alpha, 0);
        EXPECT_EQ(record.width, 1.0f);
        out.push_back(summary);
    }
    return out;
}

// Traces the picture in shape mode as Auto Trace does.
int TraceShapes(LImage& picture, Element*& chain)
{
    LNullTaskContext task;
    TraceRequest request;
    request.detail = -1;
    return TracePaths(task, request, picture, chain);
}

} // namespace

TEST(TracePosteriseTable, DetailGivesBlurAndColourLevels)
{
    const struct {
        int32_t detail;
        uint32_t radius, passes;
        uint8_t in, out; // one byte through the colour level
    } rows[] = {
            {100, 0, 3, 0xFF, 0xF0}, {91, 0, 3, 0x37, 0x30}, {90, 1, 1, 127, 102},  {75, 1, 1, 0xFF, 0xE0},
            {60, 2, 2, 127, 75},     {50, 3, 2, 128, 127},   {40, 3, 2, 52, 51},    {30, 4, 3, 204, 153},
            {11, 4, 3, 0xFF, 0xC0},  {0, 5, 3, 0xFF, 0xC0},  {0, 5, 3, 0x7F, 0x40},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.detail);
        uint32_t radius = 99, passes = 99;
        GetDetailBlur(row.detail, radius, passes);
        EXPECT_EQ(radius, row.radius);
        EXPECT_EQ(passes, row.passes);
        EXPECT_EQ(PosteriseByte(GetPosteriseLevel(row.detail), row.in), row.out);
    }
    // Every byte is posterised, alpha too: an opaque pixel keeps alpha 192 at detail 0.
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 3, 2, 0xFFFFFFFFu));
    LNullTaskContext task;
    ASSERT_EQ(PosteriseImage(task, picture, 0), 0);
    EXPECT_EQ(reinterpret_cast<uint32_t*>(picture.GetPixels())[0], 0xC0C0C0C0u);

    // Large pictures are offered a size within 1000 x 1000.
    LImage large;
    large.Create(0, 2000, 500);
    int32_t w = 0, h = 0;
    ASSERT_TRUE(FitTraceSize(large, w, h));
    EXPECT_EQ(w, 1000);
    EXPECT_EQ(h, 250);
    LImage small;
    small.Create(0, 1000, 1000);
    EXPECT_FALSE(FitTraceSize(small, w, h));

    // Element workers: 19 regions on one, 1000 on twenty of 50.
    uint32_t workers = 0, each = 0;
    SplitAmongElementWorkers(19, workers, each);
    EXPECT_EQ(workers, 1u);
    EXPECT_EQ(each, 19u);
    SplitAmongElementWorkers(1000, workers, each);
    EXPECT_EQ(workers, 20u);
    EXPECT_EQ(each, 50u);
}

TEST(ImageTracing, VectorizationMakesFilledPolygonsOfTheAreas)
{
    // A 24-bit picture as the image element hands it over: a blue square on red, traced at detail 100
    // (no blur, 4 bits a byte kept), with the shipped model, which leaves luminance as it is.
    DenoiserModelComponent model;
    ASSERT_TRUE(model.SaveZeroModel());
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 60, 40, 0xFFFF0000u));
    FillRect(picture, 10, 10, 20, 20, 0xFF0000FFu);
    LImage rgb;
    ASSERT_TRUE(LImage::FlattenToRgb24(picture, rgb, 0xFFFFFF));
    Element* chain = nullptr;
    LNullTaskContext task;
    ASSERT_EQ(TraceImageForElement(&task, rgb, 100, chain), 0);
    std::vector<std::string> made;
    for (Element* element = chain; element; element = element->next) {
        auto* path = dynamic_cast<VectorizationPathElement*>(element);
        ASSERT_NE(path, nullptr);
        const VectorizationPathProperties record = path->GetProperties();
        made.push_back(std::to_string(record.colour.colour) + "/" + std::to_string(record.colour.alpha) + "/" +
                       std::to_string(record.points.GetPointCount()));
    }
    // The red background (outline of 200 edges), the blue square (80) and the red around it (80).
    const std::string red = std::to_string(0xF0u), blue = std::to_string(0xF00000u);
    EXPECT_EQ(made, (std::vector<std::string>{red + "/240/200", blue + "/240/80", red + "/240/80"}));
    DeleteTracedElements(chain);

    // Through the image element's entry once installed; a stop gives 1 and no elements.
    const ImageTracerEntry previous = InstallImageTracing();
    Element* traced = nullptr;
    EXPECT_EQ(TraceImage(&task, rgb, 100, traced), 0);
    EXPECT_NE(traced, nullptr);
    DeleteTracedElements(traced);
    StoppedContext stopped;
    Element* none = nullptr;
    EXPECT_EQ(TraceImage(&stopped, rgb, 50, none), 1);
    EXPECT_EQ(none, nullptr);
    InstallImageTracer(previous);
}

namespace {

// The luminance byte the denoiser sees for a grey pixel.
int DenoiserLumaOf(uint8_t grey)
{
    LImage pixel, planar;
    if (!MakePicture(pixel, 2, 2, 0xFF000000u | grey * 0x010101u))
        return -1;
    LImageFormat format;
    format.Init(kPixelFormatI420, 2, 2);
    planar.CreateWithFormat(format);
    return planar.IsValid() && LImage::CopyConvert(planar, pixel) ? planar.GetPixels()[0] : -1;
}

// A model that takes lone bright specks for noise: the input layer's first filter keeps what lies
// above the midpoint of the ground's and the specks' luminance (ReLU), the hidden layers carry it, and
// the output layer calls twice that the noise, which brings a speck down to the ground.
void MakeSpeckModel(NeuralNet& net, int groundLuma, int speckLuma)
{
    ASSERT_TRUE(net.SetTileSize(30, 30));
    ASSERT_TRUE(net.AddStandardLayers());
    for (int32_t i = 0; i < net.LayerCount(); ++i)
        net.Layer(i).filters[0].weights[4] = i + 1 == net.LayerCount() ? 2.0f : 1.0f;
    net.Layer(0).filters[0].bias = -float(groundLuma + speckLuma) / 2.0f / 255.0f;
}

uint32_t CountTraced(LImage& picture)
{
    LNullTaskContext task;
    TraceRequest request;
    request.image = &picture;
    request.detail = 100;
    if (TraceImage(task, request) != 0)
        return 0;
    uint32_t count = 0;
    for (Element* element = request.elements; element; element = element->next)
        ++count;
    DeleteTracedElements(request.elements);
    return count;
}

} // namespace

TEST(ImageTracing, TheDenoiserRemovesWhatTheModelCallsNoise)
{
    // Grey ground with 36 lone bright specks, traced at detail 100 (no blur: every speck survives the
    // posterising as an area of its own unless the denoiser took it away).
    const uint8_t ground = 136, speck = 200;
    LImage picture;
    ASSERT_TRUE(MakePicture(picture, 120, 120, 0xFF000000u | ground * 0x010101u));
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 6; ++i)
            FillRect(picture, 15 + 17 * i, 15 + 17 * j, 1, 1, 0xFF000000u | speck * 0x010101u);
    DenoiserModelComponent model;
    ASSERT_TRUE(model.SaveZeroModel());
    EXPECT_GT(CountTraced(picture), 36u); // the shipped model keeps every speck
    NeuralNet net;
    MakeSpeckModel(net, DenoiserLumaOf(ground), DenoiserLumaOf(speck));
    ASSERT_TRUE(model.Save(net));
    EXPECT_EQ(CountTraced(picture), 1u); // the ground alone

    // Without the model component the pipeline fails, as it does when the model cannot be read.
    model.Withdraw();
    LNullTaskContext task;
    TraceRequest request;
    request.image = &picture;
    request.detail = 100;
    EXPECT_EQ(TraceImage(task, request), 2);
    EXPECT_EQ(request.elements, nullptr);
}

TEST(ImageTracing, ShapeModeFillsOutlinesAndCutsHoles)
{
    {
        // A red disc on white: one red shape.
        LImage picture;
        ASSERT_TRUE(MakePicture(picture, 100, 100, 0xFFFFFFFFu));
        FillDisc(picture, 50, 50, 30, 0xFFFF0000u);
        Element* chain = nullptr;
        ASSERT_EQ(TraceShapes(picture, chain), 0);
        const auto shapes = Shapes(chain);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].colour, 0x0000FFu);
        EXPECT_EQ(shapes[0].alpha, 255);
        EXPECT_EQ(shapes[0].figures, 1u);
        // Smoothing left a few points of a disc, not one per pixel edge.
        const PenProperties record = static_cast<PenStroke*>(chain)->GetProperties();
        EXPECT_LT(record.smoothed->GetPointCount(), 40u);
        EXPECT_GT(record.smoothed->GetPointCount(), 4u);
        DeleteTracedElements(chain);
    }
    {
        // A black ring: the white inside it becomes a hole, a second figure of the ring.
        LImage picture;
        ASSERT_TRUE(MakePicture(picture, 100, 100, 0xFFFFFFFFu));
        FillRect(picture, 20, 20, 60, 60, 0xFF000000u);
        FillRect(picture, 35, 35, 30, 30, 0xFFFFFFFFu);
        Element* chain = nullptr;
        ASSERT_EQ(TraceShapes(picture, chain), 0);
        const auto shapes = Shapes(chain);
        ASSERT_EQ(shapes.size(), 1u);
        EXPECT_EQ(shapes[0].colour, 0u);
        EXPECT_EQ(shapes[0].figures, 2u);
        DeleteTracedElements(chain);
    }
    {
        // On transparency: the transparent area outside is dropped; a white area outside every
        // coloured one stays a white shape.
        LImage picture;
        ASSERT_TRUE(MakePicture(picture, 100, 60, 0x00000000u));
        FillRect(picture, 10, 10, 30, 30, 0xFF00FF00u);
        FillRect(picture, 60, 10, 30, 30, 0xFFFFFFFFu);
        Element* chain = nullptr;
        ASSERT_EQ(TraceShapes(picture, chain), 0);
        const auto shapes = Shapes(chain);
        ASSERT_EQ(shapes.size(), 2u);
        EXPECT_EQ(shapes[0].colour, 0x00FF00u);
        EXPECT_EQ(shapes[1].colour, 0xFFFFFFu);
        DeleteTracedElements(chain);
    }
    {
        // Nothing but white background: no shape, which fails.
        LImage picture;
        ASSERT_TRUE(MakePicture(picture, 30, 30, 0xFFFFFFFFu));
        Element* chain = nullptr;
        EXPECT_EQ(TraceShapes(picture, chain), 2);
        EXPECT_EQ(chain, nullptr);
    }
}
