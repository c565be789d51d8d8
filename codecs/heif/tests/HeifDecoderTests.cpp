#include <gtest/gtest.h>

#include "codecs/FrameSources.h"
#include "codecs/ImageCodecs.h"
#include "codecs/heif/HeifBoxes.h"
#include "codecs/heif/HeifDecoder.h"
#include "codecs/heif/HeifFrameSource.h"
#include "codecs/heif/HevcDecoder.h"
#include "codecs/heif/tests/HeifTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "foundation/files/FileQueries.h"
#include "foundation/memory/LMemory.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

#include <cstring>
#include <string>

using namespace heiftest;

namespace {

const bool kImageCodecs = RegisterImageCodecsSession();

// Temporary folders the HEIF decoders made and left behind: those holding the source's copy. Other test
// programs running beside this one make and remove temporary folders of the same name pattern.
int CountTempFolders()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    int count = 0;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((std::wstring(temp) + L"Quorvel-*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const std::wstring copy = std::wstring(temp) + data.cFileName + L"\\intermediate.heif";
        if (GetFileAttributesW(copy.c_str()) != INVALID_FILE_ATTRIBUTES)
            ++count;
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return count;
}

class HeifDecoding : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        ASSERT_TRUE(RegisterBuiltHeifComponents());
    }
    void TearDown() override
    {
        RegisterBuiltHeifComponents();
        ScratchFolderTest::TearDown();
    }

    // The libheif component becomes a folder whose heif-convert writes nothing, or has none at all.
    void UseSilentConverter()
    {
        ASSERT_TRUE(
                CopyFileW(WindowsPath(QUORVEL_SILENT_CONVERTER).c_str(), PathOf(L"heif-convert.exe").c_str(), FALSE));
        ASSERT_TRUE(RegisterComponent(L"libheif", m_folder));
    }
    void UseFolderWithoutTool() { ASSERT_TRUE(RegisterComponent(L"libheif", m_folder)); }

    // Decodes a fixture from memory through the codec entry.
    int Decode(const wchar_t* name, LImage& image, int32_t* bits = nullptr, LTaskContext* task = nullptr)
    {
        const std::string bytes = Fixture(name);
        EXPECT_FALSE(bytes.empty()) << "fixture";
        LMemoryReadStream* stream = new LMemoryReadStream;
        stream->SetMemory(bytes.data(), bytes.size());
        ImageDecodeRequest request;
        request.InitMemory(stream, kImageFileHeif, &image);
        const int result = DecodeHeif(task, request);
        if (bits)
            *bits = request.sourceBits;
        stream->Release();
        return result;
    }
};

// The pixels of a decoded picture in 32-bit B,G,R,A.
bool Bgra(LImage& decoded, LImage& out)
{
    return decoded.format.format == 0 ? (out.TakeFrom(decoded), out.IsValid()) : ToBgra(decoded, out);
}

bool LoadPpmFixture(const wchar_t* name, LImage& out)
{
    const std::string bytes = Fixture(name);
    LImage image;
    return LImage::LoadFromMemory(image, bytes.data(), bytes.size(), 9) > 0 && Bgra(image, out);
}

// The picture turned a quarter anticlockwise, computed pixel by pixel.
bool TurnAnticlockwise(LImage& source, LImage& out)
{
    const int32_t w = source.format.width, h = source.format.height;
    out.Create(0, h, w);
    if (!out.IsValid())
        return false;
    for (int32_t y = 0; y < w; ++y)
        for (int32_t x = 0; x < h; ++x)
            std::memcpy(out.GetPixels() + int64_t(y) * out.rowStride0 + x * 4,
                        source.GetPixels() + int64_t(x) * source.rowStride0 + (w - 1 - y) * 4, 4);
    return true;
}

TEST_F(HeifDecoding, ToolAndOwnPathDecodeADebianFileAlike)
{
    LImage original;
    ASSERT_TRUE(LoadPpmFixture(L"odd.ppm", original));
    const int foldersBefore = CountTempFolders();

    LImage byTool, toolBgra;
    int32_t toolBits = 0;
    ASSERT_EQ(Decode(L"odd.heic", byTool, &toolBits), kTaskDone);
    ASSERT_TRUE(Bgra(byTool, toolBgra));
    EXPECT_EQ(toolBgra.format.width, 61);
    EXPECT_EQ(toolBgra.format.height, 45);
    EXPECT_NE(toolBits, 32) << "the PNG's bits";
    EXPECT_LT(MeanDifference(toolBgra, original), 6.0);

    // A converter that leaves no PNG, and no converter at all: the program decodes the file itself.
    for (int withoutTool = 0; withoutTool < 2; ++withoutTool) {
        SCOPED_TRACE(withoutTool ? "tool removed" : "tool writes nothing");
        if (withoutTool) {
            ASSERT_TRUE(DeleteFileW(PathOf(L"heif-convert.exe").c_str()));
            UseFolderWithoutTool();
        } else {
            UseSilentConverter();
        }
        LImage own;
        int32_t bits = 0;
        ASSERT_EQ(Decode(L"odd.heic", own, &bits), kTaskDone);
        EXPECT_EQ(bits, 32);
        ASSERT_EQ(own.format.format, 0);
        EXPECT_EQ(own.format.width, 61);
        EXPECT_EQ(own.format.height, 45);
        EXPECT_LT(MeanDifference(own, toolBgra), 2.0);
        EXPECT_LT(MaxDifference(own, toolBgra), 24);
        EXPECT_LT(MeanDifference(own, original), 6.0);
    }
    EXPECT_EQ(CountTempFolders(), foldersBefore) << "each decode removes its folder";
}

TEST_F(HeifDecoding, QuarterTurnIsAnticlockwise)
{
    LImage uprightOwn, turnedOwn, expected;
    UseSilentConverter();
    ASSERT_EQ(Decode(L"odd.heic", uprightOwn), kTaskDone);
    ASSERT_EQ(Decode(L"rot90.heic", turnedOwn), kTaskDone);
    ASSERT_EQ(turnedOwn.format.width, 45);
    ASSERT_EQ(turnedOwn.format.height, 61);
    ASSERT_TRUE(TurnAnticlockwise(uprightOwn, expected));
    EXPECT_EQ(MaxDifference(turnedOwn, expected), 0);
}

TEST_F(HeifDecoding, OwnDecodingMatchesTheTool)
{
    struct Case {
        const wchar_t* name;
        int32_t width, height;
    };
    // grid.heic: two 64 x 64 tiles side by side, cut to 120 x 48.
    const Case cases[] = {{L"odd.heic", 61, 45}, {L"rot90.heic", 45, 61}, {L"grid.heic", 120, 48}};
    LImage byTool[3];
    for (int i = 0; i < 3; ++i) {
        LImage decoded;
        ASSERT_EQ(Decode(cases[i].name, decoded), kTaskDone);
        ASSERT_TRUE(Bgra(decoded, byTool[i]));
    }
    UseSilentConverter();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        LImage own;
        ASSERT_EQ(Decode(cases[i].name, own), kTaskDone);
        EXPECT_EQ(own.format.width, cases[i].width);
        EXPECT_EQ(own.format.height, cases[i].height);
        EXPECT_LT(MeanDifference(own, byTool[i]), 2.0);
        EXPECT_LT(MaxDifference(own, byTool[i]), 24);
    }
}

TEST_F(HeifDecoding, SeveralImagesDecodeTheFirst)
{
    LImage first, firstBgra, original;
    ASSERT_EQ(Decode(L"two.heic", first), kTaskDone);
    ASSERT_TRUE(Bgra(first, firstBgra));
    ASSERT_TRUE(LoadPpmFixture(L"odd.ppm", original));
    EXPECT_LT(MeanDifference(firstBgra, original), 6.0);
}

TEST_F(HeifDecoding, FailuresAndStops)
{
    LImage image;
    // A stop during the copy into the folder; the folder goes all the same.
    const int foldersBefore = CountTempFolders();
    StoppedContext stopped;
    EXPECT_EQ(Decode(L"odd.heic", image, nullptr, &stopped), kTaskStopped);
    EXPECT_EQ(CountTempFolders(), foldersBefore);
    EXPECT_FALSE(image.IsValid());

    // Damaged files the tool cannot convert either.
    const std::string good = Fixture(L"odd.heic");
    for (size_t cut : {size_t(0), size_t(40), size_t(300), good.size() - 10}) {
        SCOPED_TRACE(cut);
        LMemoryReadStream* stream = new LMemoryReadStream;
        const std::string bytes = good.substr(0, cut);
        stream->SetMemory(bytes.data(), bytes.size());
        ImageDecodeRequest request;
        request.InitMemory(stream, kImageFileHeif, &image);
        EXPECT_EQ(DecodeHeif(nullptr, request), kTaskFailed);
        stream->Release();
    }

    // Bit flips all over the file: the program's own decoding fails or gives a whole picture.
    for (size_t at = 3; at < good.size(); at += 41) {
        SCOPED_TRACE(at);
        std::string bytes = good;
        bytes[at] = char(bytes[at] ^ (1 << (at % 8)));
        LMemoryReadStream* stream = new LMemoryReadStream;
        stream->SetMemory(bytes.data(), bytes.size());
        LImage flipped;
        ImageDecodeRequest request;
        request.InitMemory(stream, kImageFileHeif, &flipped);
        const int result = DecodeHeifWithFfmpeg(nullptr, request);
        EXPECT_TRUE(result == kTaskFailed || (result == kTaskDone && flipped.IsValid())) << result;
        stream->Release();
    }

    // Without the component nothing decodes, though the program could.
    RemoveComponent(L"libheif");
    EXPECT_EQ(Decode(L"odd.heic", image), kTaskFailed);
}

// Tiles of odd.heic composed into grids: each tile is cut to the picture and to its decoded size,
// and one decoder serves every tile.
TEST_F(HeifDecoding, ComposeTilesClipsToThePicture)
{
    const std::string bytes = Fixture(L"odd.heic");
    LMemoryReadStream stream;
    stream.SetMemory(bytes.data(), bytes.size());
    HeifStreamSource source(&stream);
    HeifItemTables tables;
    HeifPrimaryImage primary;
    ASSERT_TRUE(ReadHeifPrimaryImage(source, tables, primary));
    ASSERT_EQ(primary.columns, 1u);
    ASSERT_NE(primary.tiles, nullptr);
    ASSERT_EQ(primary.tiles->width, 64u);
    ASSERT_EQ(primary.tiles->height, 64u); // coded in 64 x 64 blocks
    HevcPacket* packets = nullptr;
    HevcPacket** tail = &packets;
    for (int i = 0; i < 3; ++i) {
        HevcPacket* packet = new HevcPacket;
        uint8_t* copy = static_cast<uint8_t*>(LMalloc(primary.tiles->size));
        std::memcpy(copy, primary.tiles->bitstream, primary.tiles->size);
        packet->TakeBlock(copy, primary.tiles->size);
        packet->width = 64;
        packet->height = 64;
        *tail = packet;
        tail = &packet->next;
    }
    FreeHevcTiles(primary.tiles);
    FreeHeifItemTables(tables);

    LImage single;
    HevcTileComposition one;
    one.packets = packets;
    one.width = 64, one.height = 64, one.columns = 1, one.rows = 1;
    ASSERT_EQ(ComposeHevcTiles(one, nullptr, single), kTaskDone);
    delete one.decoder;

    // Two columns over 100 x 40: the second tile is cut to 36 columns, both to 40 rows; the second
    // row is never decoded.
    LImage grid;
    HevcTileComposition two;
    two.packets = packets;
    two.width = 100, two.height = 40, two.columns = 2, two.rows = 2;
    ASSERT_EQ(ComposeHevcTiles(two, nullptr, grid), kTaskDone);
    delete two.decoder;
    ASSERT_EQ(grid.format.width, 100);
    ASSERT_EQ(grid.format.height, 40);
    for (int32_t y = 0; y < 40; ++y) {
        EXPECT_EQ(std::memcmp(grid.GetPixels() + int64_t(y) * grid.rowStride0,
                              single.GetPixels() + int64_t(y) * single.rowStride0, 64 * 4),
                  0)
                << y;
        EXPECT_EQ(std::memcmp(grid.GetPixels() + int64_t(y) * grid.rowStride0 + 64 * 4,
                              single.GetPixels() + int64_t(y) * single.rowStride0, 36 * 4),
                  0)
                << y;
    }

    HevcTileComposition none;
    none.packets = packets;
    none.width = 10, none.height = 10, none.columns = 0, none.rows = 1;
    EXPECT_EQ(ComposeHevcTiles(none, nullptr, grid), kTaskFailed);
    EXPECT_EQ(grid.format.width, 100) << "a failed composition keeps the target";
    FreeHevcPackets(packets);
}

TEST_F(HeifDecoding, DecoderHandsOutEachFrameOnce)
{
    const std::string bytes = Fixture(L"odd.heic");
    LMemoryReadStream stream;
    stream.SetMemory(bytes.data(), bytes.size());
    HeifStreamSource source(&stream);
    HeifItemTables tables;
    HeifPrimaryImage primary;
    ASSERT_TRUE(ReadHeifPrimaryImage(source, tables, primary));
    HevcPacket packet;
    packet.TakeBlock(primary.tiles->bitstream, primary.tiles->size);
    FreeHevcTiles(primary.tiles);
    FreeHeifItemTables(tables);

    AvCodecContext* slot = nullptr;
    ASSERT_EQ(EnsureHevcDecoder(nullptr, slot), kTaskDone);
    AvCodecContext* first = slot;
    EXPECT_EQ(EnsureHevcDecoder(nullptr, slot), kTaskDone);
    EXPECT_EQ(slot, first) << "a decoder in the slot is kept";
    HevcDecoder& decoder = *static_cast<HevcDecoder*>(slot);
    ASSERT_TRUE(decoder.IsOpen());

    HevcPacket noTimeBase;
    noTimeBase.timeBaseDenominator = 0;
    EXPECT_FALSE(decoder.Decode(noTimeBase));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(decoder.Decode(packet));
        decoder.SetEndOfInput();
        LImage frame;
        ASSERT_TRUE(decoder.ReceiveFrame(nullptr, frame));
        EXPECT_EQ(frame.format.width, 64);
        EXPECT_EQ(frame.format.height, 64);
        EXPECT_TRUE(frame.format.format == 8 || frame.format.format == 9);
        EXPECT_EQ(decoder.OutputFormat(), frame.format.format);
        LImage again;
        EXPECT_FALSE(decoder.ReceiveFrame(nullptr, again));
    }
    delete slot;

    // Without the libheif component no decoder is made.
    RemoveComponent(L"libheif");
    slot = nullptr;
    EXPECT_EQ(EnsureHevcDecoder(nullptr, slot), kTaskFailed);
    EXPECT_EQ(slot, nullptr);
}

class HeifFrames : public HeifDecoding {
protected:
    LFileReadStream* OpenFixture(const wchar_t* name)
    {
        LFileReadStream* stream = new LFileReadStream;
        EXPECT_TRUE(stream->Open(FixturePath(name).c_str()));
        return stream;
    }
};

TEST_F(HeifFrames, SeveralImagesAreFramesOfTheirPngFiles)
{
    LFileReadStream* stream = OpenFixture(L"two.heic");
    {
        HeifFrameSource source(stream);
        ASSERT_EQ(source.Open(nullptr), kTaskDone);
        ASSERT_EQ(source.GetFrameCount(), 2u);
        EXPECT_NE(std::wstring(source.FramePaths().GetAt(0)).find(L"temp-"), std::wstring::npos);
        LImage frame;
        EXPECT_EQ(source.ReadFrame(nullptr, 0, frame), kTaskFailed);
        EXPECT_EQ(source.ReadFrame(nullptr, 3, frame), kTaskFailed);
        LImage second, secondBgra, original;
        ASSERT_EQ(source.ReadFrame(nullptr, 2, second), kTaskDone);
        ASSERT_TRUE(Bgra(second, secondBgra));
        ASSERT_TRUE(LoadPpmFixture(L"second.ppm", original));
        EXPECT_LT(MeanDifference(secondBgra, original), 6.0);
        EXPECT_EQ(source.GetFrameFormat(1).format, -1) << "no frame records";

        // A second Open leaves only its own folder.
        const std::wstring firstFolder = source.TempFolder();
        ASSERT_EQ(source.Open(nullptr), kTaskDone);
        EXPECT_FALSE(PathExists(firstFolder.c_str()));
        EXPECT_TRUE(PathExists(source.TempFolder()));
        const std::wstring secondFolder = source.TempFolder();
        source.Close();
        EXPECT_FALSE(PathExists(secondFolder.c_str()));
        EXPECT_EQ(source.GetFrameCount(), 0u);
    }
    stream->Release();
}

TEST_F(HeifFrames, EditorRequestsReachTheSourceByExtension)
{
    const std::wstring path = WriteScratchFile(L"two.heic", Fixture(L"two.heic"));
    LImage image;
    ImageFrameRequest request;
    request.Init(path.c_str(), &image, nullptr);
    request.frameNumber = 2;
    LNullTaskContext task;
    ASSERT_EQ(LoadImageFrame(&task, request), kTaskDone);
    EXPECT_EQ(request.frameCount, 2u);
    EXPECT_EQ(image.format.width, 64);
    EXPECT_EQ(image.format.height, 48);
}

TEST_F(HeifFrames, FirstFrameComesFromTheOwnDecoding)
{
    LImage own;
    {
        UseSilentConverter();
        ASSERT_EQ(Decode(L"odd.heic", own), kTaskDone);
        RegisterBuiltHeifComponents();
    }
    LFileReadStream* stream = OpenFixture(L"odd.heic");
    std::wstring folder;
    {
        HeifFrameSource source(stream);
        ASSERT_EQ(source.Open(nullptr), kTaskDone);
        ASSERT_EQ(source.GetFrameCount(), 1u);
        EXPECT_NE(std::wstring(source.FramePaths().GetAt(0)).find(L"temp.png"), std::wstring::npos);
        folder = source.TempFolder();
        LImage frame;
        ASSERT_EQ(source.ReadFrame(nullptr, 1, frame), kTaskDone);
        EXPECT_EQ(MaxDifference(frame, own), 0) << "decoded by the program, not read from temp.png";
    }
    EXPECT_FALSE(PathExists(folder.c_str())) << "the destructor deletes the folder";
    stream->Release();

    // With a converter that writes nothing the file's copy is the one frame, served the same way.
    UseSilentConverter();
    stream = OpenFixture(L"odd.heic");
    {
        HeifFrameSource source(stream);
        ASSERT_EQ(source.Open(nullptr), kTaskDone);
        ASSERT_EQ(source.GetFrameCount(), 1u);
        EXPECT_NE(std::wstring(source.FramePaths().GetAt(0)).find(L"intermediate.heif"), std::wstring::npos);
        LImage frame;
        ASSERT_EQ(source.ReadFrame(nullptr, 1, frame), kTaskDone);
        EXPECT_EQ(MaxDifference(frame, own), 0);
    }
    stream->Release();
}

} // namespace

namespace {

// Run by the ctest entry codecs_without_component, in a process that never found the video
// component: the decoder exists but every operation fails.
TEST(FfmpegWithoutComponent, DISABLED_HevcDecoderFailsWithoutTheComponent)
{
    RemoveFfmpegComponent();
    HevcDecoder decoder;
    EXPECT_FALSE(decoder.IsOpen());
    uint8_t bytes[8] = {0, 0, 0, 1, 0x40, 1, 0, 0};
    HevcPacket packet;
    packet.data = bytes;
    packet.size = sizeof(bytes);
    EXPECT_FALSE(decoder.Decode(packet));
    decoder.SetEndOfInput();
    LImage image;
    EXPECT_FALSE(decoder.ReceiveFrame(nullptr, image));
    EXPECT_FALSE(image.IsValid());
}

} // namespace
