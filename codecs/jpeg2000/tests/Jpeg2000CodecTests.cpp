#include "codecs/ImageCodecs.h"
#include "codecs/jpeg2000/JasperLibrary.h"
#include "codecs/jpeg2000/Jpeg2000Codec.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "foundation/streams/LFileReadStream.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/BuiltComponents.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace rastertest;

namespace {

const bool kImageCodecsJpeg2000Codec = RegisterImageCodecsSession();

constexpr int32_t kWidth = 23;
constexpr int32_t kHeight = 17;

// The patterns of tests/data/make-fixtures.sh, as 0xAARRGGBB.
uint32_t PatternRgba(int32_t x, int32_t y)
{
    const uint32_t r = (x * 11 + y * 3) & 255, g = (x * 5 + y * 13 + 40) & 255, b = (x * y + 7) & 255;
    const uint32_t a = (255 - x * 9 - y * 2) & 255;
    return a << 24 | r << 16 | g << 8 | b;
}
uint32_t PatternGrey(int32_t x, int32_t y)
{
    const uint32_t v = (x * 7 + y * 9) & 255;
    return 0xFF000000u | v << 16 | v << 8 | v;
}
// 16-bit samples scaled to 8 bits with rounding.
uint32_t Pattern16(int32_t x, int32_t y)
{
    auto scale = [](uint32_t v) { return (v * 255 + 32767) / 65535; };
    const uint32_t r = scale((x * 2851 + y * 977) & 0xFFFF), g = scale((x * 613 + y * 3001 + 5000) & 0xFFFF),
                   b = scale((x * y * 97) & 0xFFFF);
    return 0xFF000000u | r << 16 | g << 8 | b;
}

std::string Jp2Fixture(const wchar_t* name)
{
    std::wstring data = TestDataPath(L"");
    const std::wstring tail = L"tests\\data\\";
    if (data.size() < tail.size())
        return std::string();
    data.resize(data.size() - tail.size());
    return ReadWholeFile((data + L"jpeg2000\\tests\\data\\" + name).c_str());
}

LImageSaveOptions Jp2Options(int32_t mode, int32_t quality)
{
    LImageSaveOptions options;
    options.SetDefaults();
    options.jpeg2000Mode = mode;
    options.jpeg2000Quality = quality;
    return options;
}

// A picture of noise: it does not compress, so the coded size follows the rate.
void MakeNoise(LImage& image, int32_t format, int32_t width, int32_t height)
{
    image.Create(format, width, height);
    uint32_t state = 12345;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            SetPixel(image, x, y, state | 0xFF000000u);
        }
}

class Jpeg2000Codec : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterBuiltComponent(L"jasper")); }
    void TearDown() override
    {
        RemoveComponent(L"jasper");
        EXPECT_EQ(JasperLibrary::GetUseCount(), 0) << "every binding is unloaded again";
    }
};

TEST_F(Jpeg2000Codec, DecodesFilesOfOpenJpegsEncoder)
{
    struct Case {
        const wchar_t* file;
        int32_t format;
        int32_t sourceBits;
        uint32_t (*expected)(int32_t, int32_t);
    } cases[] = {
            {L"rgb.jp2", 1, 24, &PatternRgba}, // alpha of format 1 is not compared
            {L"rgba.jp2", 0, 32, &PatternRgba},
            {L"grey.jp2", 1, 8, &PatternGrey}, // equal channels
            {L"rgb16.jp2", 1, 24, &Pattern16}, // 16-bit samples scaled to 8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.file)));
        const std::string bytes = Jp2Fixture(c.file);
        ASSERT_FALSE(bytes.empty());
        LImage image;
        int32_t bits = 0;
        ASSERT_EQ(DecodeRasterBytes(bytes, kImageFileJpeg2000, image, &bits), 0);
        EXPECT_EQ(image.format.format, c.format);
        EXPECT_EQ(bits, c.sourceBits);
        ASSERT_EQ(image.format.width, kWidth);
        ASSERT_EQ(image.format.height, kHeight);
        const uint32_t mask = c.format == 0 ? 0xFFFFFFFFu : 0x00FFFFFFu;
        int wrong = 0;
        for (int32_t y = 0; y < kHeight; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                wrong += (Pixel(image, x, y) & mask) != (c.expected(x, y) & mask);
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(Jpeg2000Codec, YccFileFailsWithTheDispatchersMessage)
{
    const std::string bytes = Jp2Fixture(L"ycc.jp2");
    ASSERT_FALSE(bytes.empty());
    LImage image;
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(bytes.data(), bytes.size());
    ImageDecodeRequest request;
    request.InitMemory(stream, kImageFileJpeg2000, &image);
    RecordingTaskContext task;
    EXPECT_EQ(DecodeImageStream(&task, request), 2);
    stream->Release();
    ASSERT_EQ(task.errors.size(), 1u);
    EXPECT_EQ(task.errors[0], L"The image could not be loaded.");
    ASSERT_FALSE(task.statuses.empty());
    EXPECT_EQ(task.statuses[0], L"Decoding JPEG 2000 image");
}

TEST_F(Jpeg2000Codec, LosslessRoundTripsAreExact)
{
    struct Case {
        int32_t format;
        int32_t decodedFormat;
        int32_t sourceBits;
    } cases[] = {
            {1, 1, 24},
            {0, 0, 32},
            {2, 1, 24}, // 5-6-5 through a 24-bit copy
            {3, 0, 32}, // 1-5-5-5 through a 32-bit copy with alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        LImage pattern;
        MakePattern(pattern, c.format == 0 ? 0 : 1, 61, 47);
        if (c.format == 0)
            for (int32_t y = 0; y < 47; ++y)
                for (int32_t x = 0; x < 61; ++x)
                    SetPixel(pattern, x, y, (Pixel(pattern, x, y) & 0xFFFFFF) | uint32_t((x * 4 + y) & 255) << 24);
        LImage source;
        if (c.format == pattern.format.format) {
            source.TakeFrom(pattern);
        } else {
            source.Create(c.format, 61, 47);
            ASSERT_TRUE(LImage::CopyConvert(source, pattern));
        }
        // What the codec is handed: the source as 24 or 32 bits.
        LImage reference;
        reference.Create(c.decodedFormat, 61, 47);
        ASSERT_TRUE(LImage::CopyConvert(reference, source));

        std::string bytes;
        ASSERT_EQ(EncodeRasterBytes(source, kImageFileJpeg2000, Jp2Options(0, 90), bytes), 0);
        ASSERT_GT(bytes.size(), 12u);
        EXPECT_EQ(bytes.substr(4, 8), std::string("jP  \r\n\x87\n", 8)) << "a JP2 signature box";
        LImage decoded;
        int32_t bits = 0;
        ASSERT_EQ(DecodeRasterBytes(bytes, kImageFileJpeg2000, decoded, &bits), 0);
        EXPECT_EQ(decoded.format.format, c.decodedFormat);
        EXPECT_EQ(bits, c.sourceBits);
        EXPECT_TRUE(SamePixels(decoded, reference));
    }
}

TEST(Jpeg2000Rate, ComesFromModeAndQuality)
{
    struct Case {
        int32_t mode;
        int32_t quality;
        bool valid;
        double rate;
    } cases[] = {
            {0, 90, true, 1.0}, {0, 0, true, 1.0},   {1, 0, true, 0.01}, {1, -5, true, 0.01}, {1, 1, true, 0.01},
            {1, 50, true, 0.5}, {1, 100, true, 1.0}, {2, 90, false, 0},  {-1, 90, false, 0},
    };
    for (const Case& c : cases) {
        double rate = -1;
        EXPECT_EQ(Jpeg2000RateFor(c.mode, c.quality, rate), c.valid) << c.mode << " " << c.quality;
        if (c.valid) {
            EXPECT_DOUBLE_EQ(rate, c.rate) << c.mode << " " << c.quality;
        }
    }
}

TEST_F(Jpeg2000Codec, LossyCodingFollowsTheRate)
{
    LImage noise;
    MakeNoise(noise, 1, 200, 150);
    const size_t raw = 200 * 150 * 3;
    std::string lossless, half, lowest;
    ASSERT_EQ(EncodeRasterBytes(noise, kImageFileJpeg2000, Jp2Options(0, 0), lossless), 0);
    ASSERT_EQ(EncodeRasterBytes(noise, kImageFileJpeg2000, Jp2Options(1, 50), half), 0);
    ASSERT_EQ(EncodeRasterBytes(noise, kImageFileJpeg2000, Jp2Options(1, 0), lowest), 0);
    EXPECT_GT(lossless.size(), raw * 9 / 10) << "noise does not compress without loss";
    // Rate r codes at about r times the raw size; quality 0 at 0.01 of it (boxes and headers aside).
    EXPECT_LE(half.size(), raw / 2 + 400);
    EXPECT_GT(half.size(), raw / 3);
    EXPECT_LE(lowest.size(), raw / 100 + 400);
    LImage decoded;
    EXPECT_EQ(DecodeRasterBytes(lowest, kImageFileJpeg2000, decoded), 0);
    EXPECT_EQ(decoded.format.width, 200);

    EXPECT_EQ(EncodeRasterBytes(noise, kImageFileJpeg2000, Jp2Options(2, 90), lossless), 2) << "unknown mode";
}

TEST_F(Jpeg2000Codec, FilesSaveAndLoadThroughTheRequests)
{
    LImage source;
    MakePattern(source, 1, 40, 30);
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"quorvel-jp2-request.jp2";
    LImageSaveOptions options = Jp2Options(0, 90);
    ImageSaveRequest save;
    save.Init(&source, path.c_str(), &options);
    RecordingTaskContext task;
    ASSERT_EQ(SaveImageFileByType(&task, save), 0);
    LImage loaded;
    ImageLoadRequest load;
    load.Init(path.c_str(), 3000, nullptr, &loaded);
    EXPECT_EQ(LoadImageFileByType(&task, load), 0);
    EXPECT_EQ(load.sourceBits, 24);
    EXPECT_TRUE(SamePixels(loaded, source));
    EXPECT_TRUE(task.errors.empty());
    DeleteFileW(path.c_str());
}

TEST_F(Jpeg2000Codec, StopWhileReadingGivesOneBeforeDecoding)
{
    const std::string bytes = Jp2Fixture(L"rgb.jp2");
    LImage image;
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(bytes.data(), bytes.size());
    ImageDecodeRequest request;
    request.InitMemory(stream, kImageFileJpeg2000, &image);
    RecordingTaskContext task(0); // the first stop check is the one before the first block
    EXPECT_EQ(DecodeJpeg2000(&task, request), 1);
    EXPECT_FALSE(image.IsValid());
    stream->Release();

    // A stop while the rows are split for the encoder.
    LImage source;
    MakePattern(source, 1, 40, 30);
    LBuffer buffer;
    LMemoryWriteStream* sink = new LMemoryWriteStream;
    sink->Attach(buffer);
    LImageSaveOptions options = Jp2Options(0, 90);
    ImageEncodeRequest encode;
    encode.InitMemory(&source, kImageFileJpeg2000, &options, sink);
    RecordingTaskContext stopping(3);
    EXPECT_EQ(EncodeJpeg2000(&stopping, encode), 1);
    EXPECT_EQ(buffer.size, 0u);
    sink->Release();
}

TEST_F(Jpeg2000Codec, MissingOrIncompleteComponentFails)
{
    const std::string bytes = Jp2Fixture(L"rgb.jp2");
    LImage image;
    RemoveComponent(L"jasper");
    EXPECT_EQ(DecodeRasterBytes(bytes, kImageFileJpeg2000, image), 2);
    // A DLL without the seventeen names is no "jasper" component.
    ASSERT_TRUE(RegisterComponentFile(L"jasper", BuiltComponentFile(L"jasper", L"libopenjp2.dll")));
    EXPECT_EQ(DecodeRasterBytes(bytes, kImageFileJpeg2000, image), 2);
    JasperLibrary library;
    EXPECT_FALSE(library.LoadFrom(BuiltComponentFile(L"jasper", L"libopenjp2.dll").c_str()));
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.imageDecode, nullptr);
}

TEST_F(Jpeg2000Codec, BindingsShareOneInitialisation)
{
    JasperLibrary first, second;
    const std::wstring path = BuiltComponentFile(L"jasper", L"jasper.dll");
    ASSERT_TRUE(first.LoadFrom(path.c_str()));
    ASSERT_TRUE(second.LoadFrom(path.c_str()));
    EXPECT_EQ(JasperLibrary::GetUseCount(), 2);
    // The first binding set the temporary folder to the system's.
    char expected[MAX_PATH];
    GetTempPathA(MAX_PATH, expected);
    EXPECT_STREQ(first.getTempFolder(), expected);
    first.Unload();
    EXPECT_EQ(JasperLibrary::GetUseCount(), 1);
    // A temporary stream of the remaining binding still works.
    JasStream* temporary = second.streamTmpfile();
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(second.streamWrite(temporary, "abcdef", 6), 6);
    EXPECT_EQ(second.streamLength(temporary), 6);
    EXPECT_EQ(second.streamRewind(temporary), 0);
    char back[6] = {};
    EXPECT_EQ(second.streamRead(temporary, back, 6), 6);
    EXPECT_EQ(std::memcmp(back, "abcdef", 6), 0);
    EXPECT_EQ(second.streamClose(temporary), 0);
    second.Unload();
}

TEST_F(Jpeg2000Codec, SubsampledComponentsAreRefused)
{
    const std::string bytes = Jp2Fixture(L"sub.jp2"); // every component 2 x 2 subsampled
    ASSERT_FALSE(bytes.empty());
    LImage image;
    EXPECT_EQ(DecodeRasterBytes(bytes, kImageFileJpeg2000, image), 2);
}

TEST_F(Jpeg2000Codec, DamagedFilesFailCleanly)
{
    const std::string whole = Jp2Fixture(L"rgba.jp2");
    ASSERT_GT(whole.size(), 200u);
    // Cut inside the signature, the file type box, the header box, the code stream's main header
    // and its tile data.
    for (size_t length :
         {size_t(5), size_t(20), size_t(40), size_t(90), size_t(150), whole.size() / 2, whole.size() - 3}) {
        LImage image;
        EXPECT_EQ(DecodeRasterBytes(whole.substr(0, length), kImageFileJpeg2000, image), 2) << length;
    }
    // Flipped bits anywhere: decoded or refused, never a crash.
    for (size_t at = 0; at < whole.size(); at += 7) {
        std::string flipped = whole;
        flipped[at] = char(flipped[at] ^ (1 << (at % 8)));
        LImage image;
        const int result = DecodeRasterBytes(flipped, kImageFileJpeg2000, image);
        EXPECT_TRUE(result == 0 || result == 2) << at;
    }
}

} // namespace
