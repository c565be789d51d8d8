#include <gtest/gtest.h>

#include <string>

#include "codecs/raster/PcxCodec.h"
#include "codecs/raster/PnmCodec.h"
#include "codecs/raster/SunRasterCodec.h"
#include "codecs/raster/TgaCodec.h"
#include "codecs/raster/WbmpCodec.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/StoppedTaskContext.h"

using namespace rastertest;

namespace {

// A stop request ends every decoder with 1 and leaves no claim of success.
TEST(RasterCodecs, StopRequestsEndDecoding)
{
    struct Case {
        const wchar_t* fixture;
        RasterDecoder decoder;
    };
    const Case cases[] = {{L"src.ppm", &DecodePnm},
                          {L"src24.pcx", &DecodePcx},
                          {L"src8.ras", &DecodeSunRaster},
                          {L"src-cmap.tga", &DecodeTga},
                          {L"bilevel.wbmp", &DecodeWbmp}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fixture);
        const std::string bytes = Fixture(c.fixture);
        ASSERT_FALSE(bytes.empty());
        LMemoryReadStream stream;
        stream.SetMemory(bytes.data(), bytes.size());
        DibMemorySource source(stream);
        StoppedContext stopped;
        LImage image;
        int32_t bits = -1;
        EXPECT_EQ(kTaskStopped, c.decoder(source, image, bits, &stopped));
        EXPECT_EQ(-1, bits);
    }
}

// Encoders that check for stops give 1; the others finish.
TEST(RasterCodecs, StopRequestsWhileEncoding)
{
    LImage image;
    MakePattern(image, 1, 20, 4);
    StoppedContext stopped;
    std::string bytes;
    EXPECT_EQ(kTaskStopped, Encode([&](DibSink& sink) { return EncodePcx(image, sink, &stopped); }, bytes));
    EXPECT_EQ(kTaskStopped, Encode([&](DibSink& sink) { return EncodeTga(image, sink, &stopped); }, bytes));
    EXPECT_EQ(kTaskDone, Encode([&](DibSink& sink) { return EncodeSunRaster(image, sink, &stopped); }, bytes));
    EXPECT_EQ(kTaskDone, Encode([&](DibSink& sink) { return EncodeWbmp(image, sink, &stopped); }, bytes));
}

} // namespace
