#include "document/records/PatternLibrary.h"
#include "document/records/PropertyRecords.h"
#include "codecs/ImageFileCodecs.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/ChunkReader.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "imaging/PixelFormat.h"
#include "graphics/LGdipPath.h"

#include "testsupport/GdiplusSession.h"
#include "testsupport/StoppedTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

const bool kGdiplusRecord = RegisterGdiplusSession();

std::string LE16(uint16_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string LE32(uint32_t v)
{
    return LE16(static_cast<uint16_t>(v)) + LE16(static_cast<uint16_t>(v >> 16));
}
std::string Chunk(uint16_t tag, uint16_t type, const std::string& payload)
{
    return LE16(tag) + LE16(type) + LE32(static_cast<uint32_t>(payload.size())) + LE32(0) + payload;
}
std::string Int(uint16_t tag, int32_t value)
{
    return Chunk(tag, kChunkInt32, LE32(static_cast<uint32_t>(value)));
}
std::string Float(uint16_t tag, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, 4);
    return Chunk(tag, kChunkFloat, LE32(bits));
}
std::string Container(uint16_t tag, const std::string& payload)
{
    return Chunk(tag, kChunkContainer, payload);
}
std::string Stream(const std::string& rootPayload)
{
    return "lsdf"s + LE16(1) + LE32(kChunkStreamKindMemory) + LE16(0) + Container(0, rootPayload) + "lsdf";
}

// The root payload written by the given writes.
std::string Written(const std::function<void(ChunkWriter&)>& write)
{
    LBuffer buffer;
    LMemoryWriteStream output;
    output.Attach(buffer);
    ChunkWriter writer;
    EXPECT_TRUE(writer.Begin(output));
    write(writer);
    EXPECT_TRUE(writer.Finish());
    const std::string bytes(reinterpret_cast<const char*>(buffer.data), buffer.size);
    return bytes.size() >= 28 ? bytes.substr(24, bytes.size() - 28) : std::string();
}

// Hands every top-level chunk of a stream holding rootPayload to visit.
void ReadEach(const std::string& rootPayload, const std::function<void(ChunkReader&, ChunkHeader&)>& visit)
{
    TempFilePath file;
    file.Write(Stream(rootPayload));
    LFileReadStream input;
    ASSERT_TRUE(input.Open(file.c_str()));
    ChunkReader reader;
    if (!reader.Open(input, kChunkStreamKindMemory))
        return;
    ChunkCursor cursor;
    if (!cursor.OpenTop(reader))
        return;
    do {
        visit(reader, cursor.Current());
    } while (cursor.Next());
}

// The first top-level chunk of rootPayload read by read.
template <typename T>
T ReadFirst(const std::string& rootPayload, const std::function<T(ChunkReader&, ChunkHeader&)>& read)
{
    T value{};
    bool first = true;
    ReadEach(rootPayload, [&](ChunkReader& reader, ChunkHeader& header) {
        if (first)
            value = read(reader, header);
        first = false;
    });
    return value;
}

GradientStyle ReadGradient(const std::string& inside)
{
    GradientStyle gradient;
    ReadEach(Container(40, inside), [&](ChunkReader& r, ChunkHeader& h) { ReadGradientRecord(r, h, gradient); });
    return gradient;
}

void MakeImageRecord(LImage& image, int32_t width, int32_t height, uint32_t argb)
{
    image.Create(kPixelFormatBGRA32, width, height);
    ASSERT_TRUE(image.IsValid());
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            memcpy(image.GetPixels() + static_cast<size_t>(y) * image.rowStride0 + static_cast<size_t>(x) * 4, &argb,
                   4);
}

struct RecordTest : ::testing::Test {
    static void SetUpTestSuite() { InstallImageFileCodecs(); }
    void SetUp() override { GetPatternLibrary().Clear(); }
    void TearDown() override { GetPatternLibrary().Clear(); }
};

} // namespace

TEST_F(RecordTest, ColourRecordsHaveTheirExactBytesAndDefaults)
{
    const std::string colour = Written([](ChunkWriter& w) { WriteColourRecord(w, 0x332211, 0x80); });
    const std::string expected = "\x05\x00\x00\x00\x40\x00\x00\x00\x00\x00\x00\x00"
                                 "\xEC\x03\x02\x00\x04\x00\x00\x00\x00\x00\x00\x00\x11\x00\x00\x00"
                                 "\xED\x03\x02\x00\x04\x00\x00\x00\x00\x00\x00\x00\x22\x00\x00\x00"
                                 "\xEE\x03\x02\x00\x04\x00\x00\x00\x00\x00\x00\x00\x33\x00\x00\x00"
                                 "\xEF\x03\x02\x00\x04\x00\x00\x00\x00\x00\x00\x00\x80\x00\x00\x00"s;
    EXPECT_EQ(expected, colour);
    EXPECT_EQ((LColor{0x332211, 0x80}), ReadFirst<LColor>(colour, ReadColourRecord));
    EXPECT_EQ(0x80112233u, ReadFirst<uint32_t>(colour, ReadColourAsPixel));

    // Without 1007 a colour is opaque, a paint transparent; the low byte of each value counts.
    const std::string values = Int(1004, 0x1FF) + Int(1006, 2) + Int(999, 5);
    EXPECT_EQ((LColor{0x0200FF, 255}), ReadFirst<LColor>(Container(5, values), ReadColourRecord));
    PaintValue paint;
    ReadEach(Container(7, values), [&](ChunkReader& r, ChunkHeader& h) { paint = ReadPaintRecord(r, h); });
    EXPECT_EQ(0x0200FFu, paint.colour);
    EXPECT_EQ(0, paint.alpha);
    EXPECT_EQ(nullptr, paint.pattern);
    // A chunk that is not a container gives the defaults.
    EXPECT_EQ((LColor{0, 255}), ReadFirst<LColor>(Int(5, 7), ReadColourRecord));

    const std::string paintBytes = Written(
            [](ChunkWriter& w) { EXPECT_EQ(0, WritePaintRecord(w, nullptr, PaintValue::FromRgba(1, 2, 3, 4))); });
    EXPECT_EQ(Container(7, Int(1004, 1) + Int(1005, 2) + Int(1006, 3) + Int(1007, 4)), paintBytes);
}

TEST_F(RecordTest, RectanglesPointsAndDoublePoints)
{
    const std::string bytes = Written([](ChunkWriter& w) {
        WriteRectRecord(w, {1.5f, -2, 30, 40.25f});
        WritePointRecord(w, 7, -8);
    });
    EXPECT_EQ(Container(6, Float(2002, 1.5f) + Float(2003, -2) + Float(2004, 30) + Float(2005, 40.25f)) +
                      Container(9, Float(1010, 7) + Float(1011, -8)),
              bytes);
    std::vector<std::string> read;
    ReadEach(bytes, [&](ChunkReader& r, ChunkHeader& h) {
        if (h.tag == 6) {
            const LRectF rect = ReadRectRecord(r, h);
            EXPECT_TRUE(rect.Equals({1.5f, -2, 30, 40.25f}));
        } else {
            const LPointF point = ReadPointRecord(r, h);
            EXPECT_TRUE(point.Equals({7, -8}));
        }
        read.push_back(std::to_string(h.tag));
    });
    EXPECT_EQ((std::vector<std::string>{"6", "9"}), read);

    double x = 2.5, y = -1;
    std::string xs(reinterpret_cast<const char*>(&x), 8), ys(reinterpret_cast<const char*>(&y), 8);
    const LPointF point =
            ReadFirst<LPointF>(Container(14, Chunk(1010, 7, xs) + Chunk(1011, 7, ys)), ReadDoublePointRecord);
    EXPECT_TRUE(point.Equals({2.5f, -1}));
}

TEST_F(RecordTest, GradientsRoundTripAndTakeStopsByTheCountSeenSoFar)
{
    GradientStyle radial;
    radial.Init({0.25f, 0.75f}, {1, 1}, LColor{0x0000FF, 255}, LColor{0x00FF00, 128});
    radial.radial = 1;
    radial.alpha = 200;
    radial.radialWidthFactor = 0.3f;
    radial.radialHeightFactor = 0.7f;
    radial.stopCount = 3;
    radial.stopColours[2] = LColor{0xFF0000, 9};
    radial.stopPositions[2] = 0.5f;
    const std::string inside = Written([&](ChunkWriter& w) { WriteGradientRecord(w, radial); });
    EXPECT_EQ(
            Chunk(2007, kChunkBool, "\x01") + Int(2010, 3) + Int(1009, 200) +
                    Container(9, Float(1010, 0.25f) + Float(1011, 0.75f)) + Float(2008, 0.3f) + Float(2009, 0.7f) +
                    Container(10, Container(5, Int(1004, 0xFF) + Int(1005, 0) + Int(1006, 0) + Int(1007, 255)) +
                                          Float(2011, 0) +
                                          Container(5, Int(1004, 0) + Int(1005, 0xFF) + Int(1006, 0) + Int(1007, 128)) +
                                          Float(2011, 1) +
                                          Container(5, Int(1004, 0) + Int(1005, 0) + Int(1006, 0xFF) + Int(1007, 9)) +
                                          Float(2011, 0.5f)),
            inside);
    GradientStyle read = ReadGradient(inside);
    EXPECT_EQ(1, read.radial);
    EXPECT_EQ(200, read.alpha);
    EXPECT_TRUE(read.start.Equals({0.25f, 0.75f}));
    EXPECT_EQ(0.3f, read.radialWidthFactor);
    EXPECT_EQ(0.7f, read.radialHeightFactor);
    ASSERT_EQ(3u, read.stopCount);
    EXPECT_EQ((LColor{0x00FF00, 128}), read.stopColours[1]);
    EXPECT_EQ((LColor{0xFF0000, 9}), read.stopColours[2]);
    EXPECT_EQ(0.5f, read.stopPositions[2]);

    // Only 2007 = 0: linear from (0, 0) to (0, 0) with two black stops at 0 and 1.
    read = ReadGradient(Chunk(2007, kChunkBool, "\x00"s));
    EXPECT_EQ(0, read.radial);
    EXPECT_TRUE(read.end.Equals({0, 0}));
    EXPECT_EQ(2u, read.stopCount);
    EXPECT_EQ((LColor{0, 255}), read.stopColours[1]);
    EXPECT_EQ(1.0f, read.stopPositions[1]);

    // Linear: the first point is the start, the next the end.
    read = ReadGradient(Container(9, Float(1010, 1)) + Container(9, Float(1010, 2)) + Container(9, Float(1010, 3)));
    EXPECT_EQ(1.0f, read.start.x);
    EXPECT_EQ(3.0f, read.end.x);

    std::string fourStops;
    for (int i = 0; i < 4; ++i)
        fourStops += Container(5, Int(1004, 10 * i)) + Float(2011, 0.25f * i);
    read = ReadGradient(Int(2010, 3) + Container(10, fourStops));
    ASSERT_EQ(3u, read.stopCount);
    EXPECT_EQ(3u, read.stopColours.count);
    EXPECT_EQ((LColor{20, 255}), read.stopColours[2]);
    EXPECT_EQ(0.5f, read.stopPositions[2]);
    read = ReadGradient(Container(10, fourStops) + Int(2010, 3));
    EXPECT_EQ(2u, read.stopCount);
    // A count no stop list could hold is held to a bound, never allocated as asked.
    read = ReadGradient(Int(2010, -1) + Container(10, fourStops));
    EXPECT_EQ(0u, read.stopCount);
    read = ReadGradient(Int(2010, 0x7FFFFFFF) + Container(10, fourStops));
    EXPECT_LE(read.stopCount, 65536u);
    EXPECT_EQ((LColor{30, 255}), read.stopColours[3]);
}

TEST_F(RecordTest, ShadowsGlowsAndBevelSizes)
{
    ShadowStyle shadow;
    shadow.size = -3;
    shadow.offsetX = 7;
    shadow.offsetY = -9;
    shadow.blur = 40;
    shadow.colour = 0x010203;
    shadow.alpha = 50;
    const std::string bytes = Written([&](ChunkWriter& w) {
        WriteShadowRecord(w, shadow);
        WriteGlowRecord(w, GlowStyle{0x445566, 77, 3.5f}, true);
        WriteGlowRecord(w, GlowStyle(), false);
        WriteBevelSizeRecord(w, 6.5f);
    });
    EXPECT_EQ(Container(11, Int(2014, -3) + Int(1010, 7) + Int(1011, -9) + Int(1012, 40) +
                                    Container(5, Int(1004, 3) + Int(1005, 2) + Int(1006, 1) + Int(1007, 50))) +
                      Container(17, Float(1014, 3.5f) + Container(5, Int(1004, 0x66) + Int(1005, 0x55) +
                                                                             Int(1006, 0x44) + Int(1007, 77))) +
                      Container(18, Float(1014, 10) + Container(5, Int(1004, 0xFF) + Int(1005, 0xEE) + Int(1006, 0) +
                                                                           Int(1007, 255))) +
                      Container(15, Float(2045, 6.5f)),
              bytes);
    std::vector<uint16_t> tags;
    ReadEach(bytes, [&](ChunkReader& r, ChunkHeader& h) {
        tags.push_back(h.tag);
        if (h.tag == 11) {
            ShadowStyle read;
            ReadShadowRecord(r, h, read);
            EXPECT_EQ(-3, read.size);
            EXPECT_EQ(-9, read.offsetY);
            EXPECT_EQ(40u, read.blur);
            EXPECT_EQ(0x010203u, read.colour);
            EXPECT_EQ(50, read.alpha);
        } else if (h.tag == 17) {
            GlowStyle read;
            ReadGlowRecord(r, h, read);
            EXPECT_EQ(0x445566u, read.colour);
            EXPECT_EQ(77, read.alpha);
            EXPECT_EQ(3.5f, read.size);
        } else if (h.tag == 15) {
            EXPECT_EQ(6.5f, ReadBevelSizeRecord(r, h));
        }
    });
    EXPECT_EQ((std::vector<uint16_t>{11, 17, 18, 15}), tags);

    // A shadow of only a colour keeps every other default.
    ShadowStyle partial;
    ReadEach(Container(11, Container(5, Int(1004, 9))),
             [&](ChunkReader& r, ChunkHeader& h) { ReadShadowRecord(r, h, partial); });
    EXPECT_EQ(0, partial.size);
    EXPECT_EQ(5, partial.offsetX);
    EXPECT_EQ(5, partial.offsetY);
    EXPECT_EQ(15u, partial.blur);
    EXPECT_EQ(9u, partial.colour);
    EXPECT_EQ(255, partial.alpha);
    GlowStyle glow{1, 2, 3};
    ReadEach(Container(18, ""), [&](ChunkReader& r, ChunkHeader& h) { ReadGlowRecord(r, h, glow); });
    EXPECT_EQ(0x00EEFFu, glow.colour);
    EXPECT_EQ(255, glow.alpha);
    EXPECT_EQ(10.0f, glow.size);

    struct BevelCase {
        const char* name;
        std::string inside;
        float size;
    };
    const BevelCase cases[] = {
            {"2045 = -1", Float(2045, -1), 2.0f},
            {"2024 = 7", Int(2024, 7), 7.0f},
            {"2024 = -7", Int(2024, -7), 2.0f},
            {"none", Int(1, 1), 2.0f},
            {"the last wins", Float(2045, 4) + Int(2024, 9), 9.0f},
            {"short float", Chunk(2045, kChunkFloat, "\x01\x02"), 2.0f},
            {"not a number", Chunk(2045, kChunkFloat, "\x00\x00\xC0\x7F"s), 2.0f},
    };
    for (const BevelCase& c : cases)
        EXPECT_EQ(c.size, ReadFirst<float>(Container(15, c.inside), ReadBevelSizeRecord)) << c.name;
}

TEST_F(RecordTest, PathsKeepTheirFiguresAndClosing)
{
    LGdipPath path;
    path.AddLine(0, 0, 10, 0);
    path.LineTo({10, 10});
    path.CloseFigure();
    path.StartFigure();
    path.AddBezier({20, 20}, {25, 15}, {30, 25}, {35, 20});
    path.LineTo({40, 40});
    const std::string bytes = Written([&](ChunkWriter& w) { WritePathRecord(w, 30, path); });
    auto point = [](uint16_t tag, std::vector<float> xy) {
        std::string inside;
        for (size_t i = 0; i < xy.size(); i += 2)
            inside += Float(1010, xy[i]) + Float(1011, xy[i + 1]);
        return Container(tag, inside);
    };
    EXPECT_EQ(Container(30, point(28, {0, 0}) + point(27, {10, 0}) + point(27, {10, 10}) +
                                    Chunk(2042, kChunkBool, "\x01") + point(28, {20, 20}) +
                                    point(26, {25, 15, 30, 25, 35, 20}) + point(27, {40, 40})),
              bytes);

    LGdipPath read;
    read.AddLine(1, 1, 2, 2); // replaced by the record
    ReadEach(bytes, [&](ChunkReader& r, ChunkHeader& h) { ReadPathRecord(r, h, read); });
    LGdipPathIterator a(&path), b(&read);
    ASSERT_EQ(a.count, b.count);
    for (int i = 0; i < a.count; ++i) {
        EXPECT_EQ(a.types[i], b.types[i]) << i;
        EXPECT_TRUE(a.points[i].Equals(b.points[i])) << i;
    }
}

TEST_F(RecordTest, EmbeddedImagesArePngAndAnythingElseIsNoImage)
{
    LImage image;
    MakeImageRecord(image, 3, 2, 0x80FF2010);
    PaintValue pattern = PaintValue::FromPattern(image);
    const std::string bytes = Written([&](ChunkWriter& w) {
        EXPECT_EQ(0, WritePaintRecord(w, nullptr, pattern));
        EXPECT_EQ(0, WriteImageRecord(w, nullptr, image, 2081));
    });
    // The pattern record holds a PNG file and no colour values.
    ASSERT_GT(bytes.size(), 44u);
    EXPECT_EQ("\x07\x00\x00\x00"s, bytes.substr(0, 4));
    EXPECT_EQ("\xE6\x07\x07\x00"s, bytes.substr(12, 4));
    EXPECT_EQ("\x89PNG"s, bytes.substr(24, 4));

    ReadEach(bytes, [&](ChunkReader& r, ChunkHeader& h) {
        if (h.tag == 7) {
            // Read back, the pattern is matched to the library's image of equal pixels.
            const PaintValue read = ReadPaintRecord(r, h);
            EXPECT_EQ(pattern.pattern, read.pattern);
        } else {
            LImage* read = ReadImageRecord(r, h);
            ASSERT_NE(nullptr, read);
            EXPECT_EQ(3, read->format.width);
            EXPECT_EQ(2, read->format.height);
            delete read;
        }
    });
    EXPECT_EQ(1u, GetPatternLibrary().GetCount());

    {
        LBuffer buffer;
        LMemoryWriteStream output;
        output.Attach(buffer);
        ChunkWriter writer;
        ASSERT_TRUE(writer.Begin(output));
        LImage empty;
        EXPECT_EQ(2, WriteImageRecord(writer, nullptr, empty, 2081));
        // A stop request cancels the image and leaves the paint record open for the caller to abandon.
        StoppedContext stopped;
        EXPECT_EQ(1, WriteImageRecord(writer, &stopped, image, 2081));
        EXPECT_EQ(1, WritePaintRecord(writer, &stopped, pattern));
        EXPECT_FALSE(writer.Finish());
    }

    // Not PNG bytes, a cut PNG, or nothing: no image, and the paint keeps its colour values.
    const std::string pngBytes =
            bytes.substr(24, static_cast<uint8_t>(bytes[16]) | static_cast<uint8_t>(bytes[17]) << 8);
    const std::string cases[] = {"GIF89a not a png", pngBytes.substr(0, 8), pngBytes.substr(0, pngBytes.size() / 2),
                                 ""};
    for (const std::string& payload : cases) {
        PaintValue read;
        ReadEach(Container(7, Chunk(2022, kChunkBytes, payload) + Int(1007, 77)),
                 [&](ChunkReader& r, ChunkHeader& h) { read = ReadPaintRecord(r, h); });
        EXPECT_EQ(nullptr, read.pattern) << payload.size();
        EXPECT_EQ(77, read.alpha);
    }
}

TEST_F(RecordTest, CutAndFlippedRecordSetsReadWithoutFault)
{
    LImage image;
    MakeImageRecord(image, 2, 2, 0xFF00FF00);
    GradientStyle gradient;
    gradient.Init({0, 0}, {1, 1}, LColor{1, 2}, LColor{3, 4});
    LGdipPath path;
    path.AddBezier({0, 0}, {1, 2}, {3, 4}, {5, 6});
    path.CloseFigure();
    const std::string bytes = Written([&](ChunkWriter& w) {
        WriteColourRecord(w, 0x123456, 7);
        WriteRectRecord(w, {1, 2, 3, 4});
        WritePaintRecord(w, nullptr, PaintValue::FromPattern(image));
        WritePaintRecord(w, nullptr, PaintValue::FromRgba(1, 2, 3, 4));
        w.BeginContainer(40);
        WriteGradientRecord(w, gradient);
        w.EndChunk();
        WriteShadowRecord(w, ShadowStyle());
        WriteBevelSizeRecord(w, 3);
        WriteGlowRecord(w, GlowStyle(), true);
        WritePathRecord(w, 30, path);
        WriteImageRecord(w, nullptr, image, 2081);
    });
    auto readAll = [](const std::string& payload) {
        ReadEach(payload, [](ChunkReader& r, ChunkHeader& h) {
            GradientStyle gradientRead;
            ShadowStyle shadowRead;
            GlowStyle glowRead;
            LGdipPath pathRead;
            switch (h.tag) {
            case 5:
                ReadColourRecord(r, h);
                break;
            case 6:
                ReadRectRecord(r, h);
                break;
            case 7:
                ReadPaintRecord(r, h);
                break;
            case 40:
                ReadGradientRecord(r, h, gradientRead);
                break;
            case 11:
                ReadShadowRecord(r, h, shadowRead);
                break;
            case 15:
                ReadBevelSizeRecord(r, h);
                break;
            case 17:
                ReadGlowRecord(r, h, glowRead);
                break;
            case 30:
                ReadPathRecord(r, h, pathRead);
                break;
            default:
                delete ReadImageRecord(r, h);
                break;
            }
        });
    };
    for (size_t length = 0; length < bytes.size(); length += 3)
        readAll(bytes.substr(0, length));
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::string flipped = bytes;
        flipped[i] = static_cast<char>(flipped[i] ^ (1 << (i % 8)));
        readAll(flipped);
    }
    SUCCEED();
}

TEST_F(RecordTest, NonFiniteValuesArePassedOverAndHugeOnesHeldInRange)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float big = kMaxRecordMagnitude;

    const LRectF rect = ReadFirst<LRectF>(
            Container(6, Float(2002, nan) + Float(2003, -inf) + Float(2004, 3e30f) + Float(2005, 40)), ReadRectRecord);
    EXPECT_TRUE(rect.Equals({0, 0, big, 40}));
    const LPointF point = ReadFirst<LPointF>(Container(9, Float(1010, inf) + Float(1011, -3e30f)), ReadPointRecord);
    EXPECT_TRUE(point.Equals({0, -big}));
    const double dx = std::numeric_limits<double>::infinity(), dy = 1e300;
    const LPointF wide = ReadFirst<LPointF>(
            Container(14, Chunk(1010, 7, std::string(reinterpret_cast<const char*>(&dx), 8)) +
                                  Chunk(1011, 7, std::string(reinterpret_cast<const char*>(&dy), 8))),
            ReadDoublePointRecord);
    EXPECT_TRUE(wide.Equals({0, big}));

    const GradientStyle gradient = ReadGradient(Chunk(2007, kChunkBool, "\x01") + Float(2008, nan) +
                                                Float(2009, 1e20f) + Container(9, Float(1010, nan)));
    EXPECT_EQ(big, gradient.radialHeightFactor);
    EXPECT_TRUE(std::isfinite(gradient.radialWidthFactor));
    EXPECT_TRUE(gradient.start.Equals({0, 0}));

    ShadowStyle shadow;
    ReadEach(Container(11, Int(2014, INT32_MIN) + Int(1010, INT32_MAX) + Int(1011, 12) + Int(1012, -1)),
             [&](ChunkReader& r, ChunkHeader& h) { ReadShadowRecord(r, h, shadow); });
    EXPECT_EQ(-static_cast<int32_t>(big), shadow.size);
    EXPECT_EQ(static_cast<int32_t>(big), shadow.offsetX);
    EXPECT_EQ(12, shadow.offsetY);
    EXPECT_EQ(0u, shadow.blur);

    GlowStyle glow;
    ReadEach(Container(17, Float(1014, inf)), [&](ChunkReader& r, ChunkHeader& h) { ReadGlowRecord(r, h, glow); });
    EXPECT_EQ(10.0f, glow.size);
    EXPECT_EQ(2.0f, ReadFirst<float>(Container(15, Float(2045, inf)), ReadBevelSizeRecord));
    EXPECT_EQ(big, ReadFirst<float>(Container(15, Float(2045, 1e30f)), ReadBevelSizeRecord));

    // Path points: a non-finite coordinate stays 0, a huge one is held in range.
    LGdipPath path;
    ReadEach(Container(30, Container(28, Float(1010, nan) + Float(1011, 5)) +
                                   Container(26, Float(1010, inf) + Float(1011, 1) + Float(1010, 2) +
                                                         Float(1011, -1e35f) + Float(1010, 3) + Float(1011, 4))),
             [&](ChunkReader& r, ChunkHeader& h) { ReadPathRecord(r, h, path); });
    LGdipPathIterator steps(&path);
    ASSERT_EQ(4, steps.count);
    const LPointF expected[] = {{0, 5}, {0, 1}, {2, -big}, {3, 4}};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(steps.points[i].Equals(expected[i])) << i;
}
