#include "codecs/ImageCodecs.h"
#include "codecs/pgf/PgfCodec.h"
#include "codecs/pgf/PgfLibrary.h"
#include "codecs/pgf/PgfStreams.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/BuiltComponents.h"
#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <string>

using namespace rastertest;

namespace {

const bool kImageCodecsPgfCodec = RegisterImageCodecsSession();

LImageSaveOptions PgfOptions(int32_t mode, int32_t rate)
{
    LImageSaveOptions options;
    options.SetDefaults();
    options.pgfMode = mode;
    options.pgfCompressionRate = rate;
    return options;
}

// A 32-bit pattern whose alpha varies too.
void MakeAlphaPattern(LImage& image, int32_t width, int32_t height)
{
    MakePattern(image, 0, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            SetPixel(image, x, y, (Pixel(image, x, y) & 0xFFFFFF) | uint32_t((x * 5 + y * 3) & 255) << 24);
}

// The component stays loaded for the rest of the process once found, so the key is left in place.
class PgfCodec : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(RegisterBuiltComponent(L"libpgf3")); }
};

TEST_F(PgfCodec, LosslessRoundTripsAreExact)
{
    struct Case {
        int32_t format;
        int32_t decodedFormat;
        int32_t sourceBits;
    } cases[] = {
            {1, 1, 24},
            {0, 0, 32},
            {2, 1, 24}, // 5-6-5 writes a 24-bit PGF
            {3, 0, 32}, // 1-5-5-5 writes a PGF with alpha
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        LImage pattern;
        if (c.format == 0 || c.format == 3)
            MakeAlphaPattern(pattern, 77, 53);
        else
            MakePattern(pattern, 1, 77, 53);
        LImage source;
        if (c.format == pattern.format.format) {
            source.TakeFrom(pattern);
        } else {
            source.Create(c.format, 77, 53);
            ASSERT_TRUE(LImage::CopyConvert(source, pattern));
        }
        LImage reference;
        reference.Create(c.decodedFormat, 77, 53);
        ASSERT_TRUE(LImage::CopyConvert(reference, source));

        // The defaults are lossless.
        LImageSaveOptions defaults;
        defaults.SetDefaults();
        std::string bytes;
        ASSERT_EQ(EncodeRasterBytes(source, kImageFilePgf, defaults, bytes), 0);
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(bytes.substr(0, 3), "PGF");
        LImage decoded;
        int32_t bits = 0;
        ASSERT_EQ(DecodeRasterBytes(bytes, kImageFilePgf, decoded, &bits), 0);
        EXPECT_EQ(decoded.format.format, c.decodedFormat);
        EXPECT_EQ(bits, c.sourceBits);
        EXPECT_TRUE(SamePixels(decoded, reference));
    }
}

std::string PgfFixture(const wchar_t* name)
{
    std::wstring data = TestDataPath(L"");
    const std::wstring tail = L"tests\\data\\";
    if (data.size() < tail.size())
        return std::string();
    data.resize(data.size() - tail.size());
    return ReadWholeFile((data + L"pgf\\tests\\data\\" + name).c_str());
}

TEST_F(PgfCodec, GreyFilesOfLibpgfDecodeWithEqualChannels)
{
    // Made by Debian's libpgf (tests/native/pgf-make-grey.cpp).
    const std::string bytes = PgfFixture(L"grey.pgf");
    ASSERT_FALSE(bytes.empty());
    LImage image;
    int32_t bits = 0;
    ASSERT_EQ(DecodeRasterBytes(bytes, kImageFilePgf, image, &bits), 0);
    EXPECT_EQ(image.format.format, 1);
    EXPECT_EQ(bits, 24);
    ASSERT_EQ(image.format.width, 23);
    ASSERT_EQ(image.format.height, 17);
    int wrong = 0;
    for (int32_t y = 0; y < 17; ++y)
        for (int32_t x = 0; x < 23; ++x)
            wrong += Pixel(image, x, y) != (0xFF000000u | uint32_t((x * 7 + y * 9) & 255) * 0x010101u);
    EXPECT_EQ(wrong, 0);
}

TEST_F(PgfCodec, FilesSaveAndLoadThroughTheRequests)
{
    LImage source;
    MakeAlphaPattern(source, 150, 90);
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring path = std::wstring(folder) + L"quorvel-pgf-request.pgf";
    LImageSaveOptions options = PgfOptions(0, 1);
    ImageSaveRequest save;
    save.Init(&source, path.c_str(), &options);
    RecordingTaskContext task;
    ASSERT_EQ(SaveImageFileByType(&task, save), 0);
    LImage loaded;
    ImageLoadRequest load;
    load.Init(path.c_str(), 3000, nullptr, &loaded);
    EXPECT_EQ(LoadImageFileByType(&task, load), 0);
    EXPECT_EQ(load.sourceBits, 32);
    EXPECT_TRUE(SamePixels(loaded, source));
    EXPECT_TRUE(task.errors.empty());
    bool decoding = false;
    for (const std::wstring& status : task.statuses)
        decoding |= status == L"Decoding PGF image";
    EXPECT_TRUE(decoding);
    DeleteFileW(path.c_str());
}

TEST(PgfQuality, ComesFromModeAndRate)
{
    struct Case {
        int32_t mode;
        int32_t rate;
        bool valid;
        uint8_t quality;
    } cases[] = {
            {0, 1, true, 0},     {0, 20, true, 0}, {1, 1, true, 1},   {1, 0x1206, true, 6},
            {1, 255, true, 255}, {2, 1, false, 0}, {-1, 1, false, 0},
    };
    for (const Case& c : cases) {
        uint8_t quality = 99;
        EXPECT_EQ(PgfQualityFor(c.mode, c.rate, quality), c.valid) << c.mode << " " << c.rate;
        if (c.valid) {
            EXPECT_EQ(quality, c.quality) << c.mode << " " << c.rate;
        }
    }
}

TEST_F(PgfCodec, LossyCodingIsSmaller)
{
    LImage source;
    MakePattern(source, 1, 200, 120);
    std::string lossless, lossy;
    ASSERT_EQ(EncodeRasterBytes(source, kImageFilePgf, PgfOptions(0, 1), lossless), 0);
    ASSERT_EQ(EncodeRasterBytes(source, kImageFilePgf, PgfOptions(1, 6), lossy), 0);
    EXPECT_LT(lossy.size(), lossless.size());
    LImage decoded;
    ASSERT_EQ(DecodeRasterBytes(lossy, kImageFilePgf, decoded), 0);
    EXPECT_EQ(decoded.format.width, 200);
    EXPECT_FALSE(SamePixels(decoded, source));
    EXPECT_EQ(EncodeRasterBytes(source, kImageFilePgf, PgfOptions(2, 1), lossy), 2) << "unknown mode";
}

TEST(PgfMemoryCheck, EightTimesThePictureMustFit)
{
    struct Case {
        int32_t bytesPerPixel;
        int32_t width;
        int32_t height;
        uint64_t available;
        bool fits;
    } cases[] = {
            {3, 100, 100, 240000, true},
            {3, 100, 100, 239999, false},
            {4, 100, 100, 320000, true},
            {4, 100, 100, 319999, false},
            {4, 0x7FFFFFFF, 0x7FFFFFFF, ~uint64_t(0), false}, // no overflow
            {3, 0, 100, 1000000, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PgfPictureFits(c.bytesPerPixel, c.width, c.height, c.available), c.fits)
                << c.bytesPerPixel << " " << c.width << " " << c.height << " " << c.available;
}

TEST(PgfInputCheck, TwoBytesForEveryBlockOfSamples)
{
    struct Case {
        uint64_t bytes;
        int32_t width;
        int32_t height;
        bool holds;
    } cases[] = {
            {2, 1, 1, true},
            {1, 1, 1, false},
            {2, 128, 128, true},
            {2, 128, 129, false},
            {4, 128, 129, true},
            {2 * 733, 4000, 3000, true},
            {2 * 733 - 1, 4000, 3000, false},
            {70000, 0x7FFFFFFF, 0x7FFFFFFF, false},
            {100, 0, 5, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PgfInputCanHold(c.bytes, c.width, c.height), c.holds) << c.bytes << " " << c.width << " " << c.height;
}

TEST_F(PgfCodec, CancelDuringDecodingGivesOne)
{
    LImage source;
    MakePattern(source, 1, 300, 200);
    std::string bytes;
    ASSERT_EQ(EncodeRasterBytes(source, kImageFilePgf, PgfOptions(0, 1), bytes), 0);

    // The component itself answers a callback that asks to stop with libpgf's escape status.
    ASSERT_TRUE(LoadPgfComponent(nullptr));
    const PgfEntryPoints& pgf = GetPgfEntryPoints();
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(bytes.data(), bytes.size());
    {
        PgfDecodeStream adapter(stream, true);
        void* handle = pgf.load(&adapter);
        ASSERT_NE(handle, nullptr);
        int32_t width = 0, height = 0;
        uint8_t alpha = 9;
        pgf.getImageSize(handle, &width, &height, &alpha);
        EXPECT_EQ(width, 300);
        EXPECT_EQ(height, 200);
        EXPECT_EQ(alpha, 0);
        LImage target;
        target.Create(1, width, height);
        auto stopAtOnce = [](double, bool, void*) { return true; };
        EXPECT_EQ(pgf.getImage(handle, target.GetPixels(), kPgfPixelLayout, stopAtOnce, nullptr), 0x20000003);
        pgf.close(handle);
    }
    stream->Release();

    // Through the decoder: the stop check before reading passes, the first one in the callback stops.
    LImage image;
    stream = new LMemoryReadStream;
    stream->SetMemory(bytes.data(), bytes.size());
    ImageDecodeRequest request;
    request.InitMemory(stream, kImageFilePgf, &image);
    RecordingTaskContext task(1);
    EXPECT_EQ(DecodePgf(&task, request), 1);
    stream->Release();
}

// True when the component's "_Load@4" accepts the bytes (the handle is closed again).
bool ComponentLoads(const std::string& bytes)
{
    if (!LoadPgfComponent(nullptr))
        return false;
    const PgfEntryPoints& pgf = GetPgfEntryPoints();
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(bytes.data(), bytes.size());
    void* handle = nullptr;
    {
        PgfDecodeStream adapter(stream, true);
        handle = pgf.load(&adapter);
        if (handle)
            pgf.close(handle);
    }
    stream->Release();
    return handle != nullptr;
}

void PutLe32(std::string& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (8 * i));
}

// Headers whose picture cannot be what the file holds are refused before libpgf reads them.
TEST_F(PgfCodec, HeadersTheFileCannotHoldAreRefused)
{
    // Pre-header: "PGF", version, 32-bit header size at 4; header at 8: width, height, levels (16),
    // quality, bits per pixel, channels, mode.
    const std::string grey = PgfFixture(L"grey.pgf"); // 23 x 17, one level
    ASSERT_GT(grey.size(), 24u);
    EXPECT_TRUE(ComponentLoads(grey));

    // 23 x 1 with one level, padded to 4 KB: libpgf's inverse transform wrote past the empty subbands,
    // the file read "clean" and the heap was corrupt.
    std::string flat = grey;
    PutLe32(flat, 12, 1);
    flat.resize(4096, '\0');
    EXPECT_FALSE(ComponentLoads(flat));
    LImage flatImage;
    EXPECT_EQ(DecodeRasterBytes(flat, kImageFilePgf, flatImage), 2);

    // 2,097,175 x 17 in 13 KB of an RGB file: 107 million samples, which libpgf cannot code in fewer
    // than 6 bytes for every 16,384.
    LImage source;
    MakePattern(source, 1, 131, 75);
    std::string rgb;
    ASSERT_EQ(EncodeRasterBytes(source, kImageFilePgf, PgfOptions(0, 1), rgb), 0);
    EXPECT_TRUE(ComponentLoads(rgb));
    std::string wide = rgb;
    PutLe32(wide, 8, 2097175);
    PutLe32(wide, 12, 17);
    wide[16] = 1;
    wide.resize(13 * 1024, '\0');
    EXPECT_FALSE(ComponentLoads(wide));
    LImage wideImage;
    EXPECT_EQ(DecodeRasterBytes(wide, kImageFilePgf, wideImage), 2);

    // The same size over the one level of the grey file: one channel's 36 million samples would fit
    // 13 KB at 6 bytes for every 16,384, but the level libpgf reads is the small picture's; refused
    // before the 107 MB picture is made.
    std::string wideGrey = grey;
    PutLe32(wideGrey, 8, 2097175);
    PutLe32(wideGrey, 12, 17);
    wideGrey.resize(13 * 1024, '\0');
    EXPECT_FALSE(ComponentLoads(wideGrey));
    LImage wideGreyImage;
    EXPECT_EQ(DecodeRasterBytes(wideGrey, kImageFilePgf, wideGreyImage), 2);
    EXPECT_FALSE(wideGreyImage.IsValid());
    // A file cut inside its last level.
    std::string cut = rgb;
    cut.resize(rgb.size() - 8);
    EXPECT_FALSE(ComponentLoads(cut));

    // A header shorter than libpgf's would leave libpgf's own fields unchecked.
    std::string shortHeader = grey;
    PutLe32(shortHeader, 4, 8);
    EXPECT_FALSE(ComponentLoads(shortHeader));

    // A picture of one colour codes into very few bytes and still loads.
    LImage plain;
    plain.Create(1, 2048, 1024);
    ASSERT_TRUE(plain.IsValid());
    for (int32_t y = 0; y < 1024; ++y)
        for (int32_t x = 0; x < 2048; ++x)
            SetPixel(plain, x, y, 0xFF336699u);
    std::string plainBytes;
    ASSERT_EQ(EncodeRasterBytes(plain, kImageFilePgf, PgfOptions(0, 1), plainBytes), 0);
    LImage plainBack;
    EXPECT_EQ(DecodeRasterBytes(plainBytes, kImageFilePgf, plainBack), 0) << plainBytes.size() << " bytes";
}

TEST_F(PgfCodec, ComponentNeedsAllFiveExports)
{
    PgfEntryPoints entries;
    HMODULE jasper = LoadLibraryExW(BuiltComponentFile(L"jasper", L"jasper.dll").c_str(), nullptr,
                                    LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(jasper, nullptr);
    entries.load = reinterpret_cast<PgfLoadFunction>(1);
    EXPECT_FALSE(ResolvePgfEntryPoints(jasper, entries));
    EXPECT_EQ(entries.load, nullptr) << "cleared when any is missing";
    FreeLibrary(jasper);
    HMODULE pgf = LoadLibraryW(BuiltComponentFile(L"libpgf3", L"libpgf3.dll").c_str());
    ASSERT_NE(pgf, nullptr);
    EXPECT_TRUE(ResolvePgfEntryPoints(pgf, entries));
    EXPECT_NE(entries.save, nullptr);
    FreeLibrary(pgf);
}

TEST_F(PgfCodec, DamagedFilesFailCleanly)
{
    LImage source;
    MakeAlphaPattern(source, 64, 48);
    std::string whole;
    ASSERT_EQ(EncodeRasterBytes(source, kImageFilePgf, PgfOptions(0, 1), whole), 0);
    ASSERT_GT(whole.size(), 200u);
    for (size_t length : {size_t(2), size_t(10), size_t(20), size_t(40), whole.size() / 2, whole.size() - 1}) {
        LImage image;
        EXPECT_EQ(DecodeRasterBytes(whole.substr(0, length), kImageFilePgf, image), 2) << length;
    }
    // A mutated header of 38 channels once made libpgf free memory it never allocated while it
    // cleaned up after the failed open.
    const std::string crasher = PgfFixture(L"channels-38.pgf");
    ASSERT_FALSE(crasher.empty());
    LImage refused;
    EXPECT_EQ(DecodeRasterBytes(crasher, kImageFilePgf, refused), 2);

    for (size_t at = 0; at < whole.size(); at += 5) {
        std::string flipped = whole;
        flipped[at] = char(flipped[at] ^ (1 << (at % 8)));
        LImage image;
        const int result = DecodeRasterBytes(flipped, kImageFilePgf, image);
        EXPECT_TRUE(result == 0 || result == 2) << at;
    }
}

} // namespace
