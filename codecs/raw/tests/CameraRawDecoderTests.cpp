#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "codecs/ImageCodecs.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "codecs/raw/CameraRawDecoder.h"
#include "testsupport/ImageCodecsSession.h"
#include "codecs/tests/ToolComponents.h"
#include "foundation/files/FileQueries.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LFileReadStream.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TempFilePath.h"

using namespace rastertest;
using namespace toolcomponents;

namespace {

const bool kImageCodecsCameraRawDecoder = RegisterImageCodecsSession();

// Decodes the bytes through the decoder directly, from a file or from memory.
int DecodeBytes(LTaskContext* task, const std::wstring& filePath, const std::string& bytes, bool fromFile, int32_t code,
                LImage& target, int32_t& sourceBits)
{
    ImageDecodeRequest request;
    int result;
    if (fromFile) {
        LFileReadStream* stream = new LFileReadStream;
        stream->Open(filePath.c_str());
        request.InitFile(stream, code, &target);
        result = DecodeCameraRaw(task, request);
        stream->Release();
    } else {
        LMemoryReadStream* stream = new LMemoryReadStream;
        stream->SetMemory(bytes.data(), bytes.size());
        request.InitMemory(stream, code, &target);
        result = DecodeCameraRaw(task, request);
        stream->Release();
    }
    sourceBits = request.sourceBits;
    return result;
}

// Temporary files of this process ("<pid>-*.tmp") in the user's temp folder.
int CountOwnTempFiles()
{
    return CountInTempFolder(std::to_wstring(GetCurrentProcessId()) + L"-*.tmp");
}

} // namespace

class CameraRawStandIn : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_converter = CopyStandIn(m_folder, L"converter.exe");
        ASSERT_FALSE(m_converter.empty());
        ASSERT_TRUE(RegisterComponent(L"dcraw", m_converter));
    }
    void TearDown() override
    {
        RemoveComponent(L"dcraw");
        ScratchFolderTest::TearDown();
    }

    // The stand-in's record: its command line and the size of the file it was given.
    std::pair<std::string, std::string> Record() const
    {
        const std::string record = ReadWholeFile(PathOf(L"commandline.txt"));
        const size_t end = record.find('\n');
        if (end == std::string::npos)
            return {record, ""};
        return {record.substr(0, end), record.substr(end + 1, record.find('\n', end + 1) - end - 1)};
    }

    std::wstring m_converter;
};

// The converter gets "<converter>" -c -w "<temporary copy>" and writes its picture in pieces of
// 1,000 bytes with pauses: the whole picture is read, from either stream kind, and the copy is gone.
TEST_F(CameraRawStandIn, ReadsTheConvertersWholeOutputAsPnm)
{
    const std::string source = "RAW" + std::string(9000, '\x5A');
    const std::wstring sourcePath = WriteScratchFile(L"photo.cr2", source);
    for (bool fromFile : {true, false}) {
        for (int32_t code : {kImageFileDng, kImageFileRaw, kImageFileRawLast}) {
            LNullTaskContext task;
            LImage image;
            int32_t bits = 0;
            ASSERT_EQ(kTaskDone, DecodeBytes(&task, sourcePath, source, fromFile, code, image, bits)) << fromFile;
            EXPECT_EQ(24, bits);
            ASSERT_EQ(200, image.format.width);
            ASSERT_EQ(150, image.format.height);
            for (auto [x, y] : {std::pair{0, 0}, {199, 0}, {37, 75}, {0, 149}, {199, 149}})
                EXPECT_EQ(0xFF000000u | uint32_t(x) << 16 | uint32_t(y) << 8 | uint32_t((x * y) & 255),
                          Pixel(image, x, y))
                        << x << "," << y;

            const auto [line, size] = Record();
            const std::string converter(m_converter.begin(), m_converter.end());
            ASSERT_EQ(0u, line.find("\"" + converter + "\" -c -w \"")) << line;
            const std::string temp = line.substr(converter.size() + 10, line.size() - converter.size() - 11);
            EXPECT_EQ('"', line.back());
            EXPECT_EQ(".tmp", temp.substr(temp.size() - 4));
            wchar_t tempFolder[MAX_PATH];
            GetTempPathW(MAX_PATH, tempFolder);
            const std::wstring wideTemp(temp.begin(), temp.end());
            EXPECT_EQ(0u, wideTemp.find(tempFolder)) << temp;
            EXPECT_EQ(std::to_string(source.size()), size);
            EXPECT_FALSE(PathExists(wideTemp.c_str()));
        }
    }
}

// A memory source is copied from its current position: only the bytes left go to the converter.
TEST_F(CameraRawStandIn, CopiesTheBytesLeftOfAMemorySource)
{
    const std::string bytes = "skip" + std::string(5000, 'r');
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(bytes.data(), bytes.size());
    stream->SetPosition(4);
    LImage image;
    ImageDecodeRequest request;
    request.InitMemory(stream, kImageFileRaw, &image);
    LNullTaskContext task;
    EXPECT_EQ(kTaskDone, DecodeCameraRaw(&task, request));
    stream->Release();
    EXPECT_EQ("5000", Record().second);
}

TEST_F(CameraRawStandIn, FailsWithoutPictureOrConverter)
{
    const struct {
        const char* source;
        const char* what;
    } cases[] = {{"EMPTY", "nothing written"}, {"TEXT", "not PNM"}};
    for (const auto& c : cases) {
        const std::string source = std::string(c.source) + std::string(100, '-');
        const std::wstring path = WriteScratchFile(L"in.nef", source);
        for (bool fromFile : {true, false}) {
            RecordingTaskContext task;
            LImage image;
            int32_t bits = 0;
            EXPECT_EQ(kTaskFailed, DecodeBytes(&task, path, source, fromFile, kImageFileRaw, image, bits)) << c.what;
            EXPECT_EQ(std::to_string(source.size()), Record().second) << c.what;
            EXPECT_FALSE(image.IsValid());
        }
    }

    // An empty source file is copied as an empty file; this converter still writes its picture.
    const std::wstring empty = WriteScratchFile(L"empty.nef", "");
    LNullTaskContext task;
    LImage image;
    int32_t bits = 0;
    EXPECT_EQ(kTaskDone, DecodeBytes(&task, empty, "", true, kImageFileRaw, image, bits));
    EXPECT_EQ("0", Record().second);

    RemoveComponent(L"dcraw");
    const std::string source(100, 'r');
    image.Free();
    DeleteFileW(PathOf(L"commandline.txt").c_str());
    EXPECT_EQ(kTaskFailed, DecodeBytes(&task, L"", source, false, kImageFileRaw, image, bits));
    EXPECT_EQ("<missing>", Record().first);
}

TEST_F(CameraRawStandIn, StopDuringTheCopyLeavesNoTemporaryFile)
{
    const std::string source(5 * 4096, 'r');
    const int before = CountOwnTempFiles();
    for (int stopAfter : {0, 1, 3}) {
        RecordingTaskContext task(stopAfter);
        LImage image;
        int32_t bits = 0;
        EXPECT_EQ(kTaskStopped, DecodeBytes(&task, L"", source, false, kImageFileRaw, image, bits)) << stopAfter;
        EXPECT_EQ(before, CountOwnTempFiles()) << stopAfter;
    }
    EXPECT_EQ("<missing>", Record().first);
}

// The capture polls: a stop request while the converter is still writing ends it with 1.
TEST(CameraRawCapture, ReadsToTheEndOfThePipeAndStopsOnRequest)
{
    // A pipe filled in pieces whose writer closes: everything is taken, not only the first piece.
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 65536));
    std::string sent;
    for (int i = 0; i < 5; ++i) {
        const std::string piece(1000, char('a' + i));
        DWORD written = 0;
        WriteFile(writeEnd, piece.data(), DWORD(piece.size()), &written, nullptr);
        sent += piece;
    }
    CloseHandle(writeEnd);
    LBuffer out;
    LMemoryWriteStream* sink = new LMemoryWriteStream;
    sink->Attach(out);
    LNullTaskContext task;
    // The process handle of a child that never ends: the end of the pipe ends the capture.
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(kTaskDone, CaptureChildOutput(&task, never, readEnd, *sink));
    EXPECT_EQ(sent, std::string(reinterpret_cast<char*>(out.data), out.size));
    CloseHandle(readEnd);

    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, nullptr, 65536));
    RecordingTaskContext stopping(2);
    EXPECT_EQ(kTaskStopped, CaptureChildOutput(&stopping, never, readEnd, *sink));
    CloseHandle(readEnd);
    CloseHandle(writeEnd);
    CloseHandle(never);
    sink->Release();
}

// With QUORVEL_RAW_INTEROP_DNG naming a DNG file, decodes it with the built converter and writes the
// picture as P6 into QUORVEL_RAW_INTEROP_OUT, for codecs/raw/tests/raw-interop.sh to compare with
// Debian's dcraw -c -w.
TEST(CameraRawBuiltConverter, DecodesADngForComparison)
{
    const wchar_t* dng = _wgetenv(L"QUORVEL_RAW_INTEROP_DNG");
    const wchar_t* out = _wgetenv(L"QUORVEL_RAW_INTEROP_OUT");
    if (!dng || !dng[0] || !out || !out[0])
        GTEST_SKIP() << "QUORVEL_RAW_INTEROP_DNG and QUORVEL_RAW_INTEROP_OUT are not set";
    ASSERT_TRUE(RegisterComponent(L"dcraw", BuiltRawConverter()));
    LImage image;
    EXPECT_EQ(24, LImage::LoadFile(dng, image));
    RemoveComponent(L"dcraw");
    ASSERT_TRUE(image.IsValid());
    LImageSaveOptions ppm;
    ppm.SetDefaults();
    EXPECT_TRUE(LImage::SaveToFileWithOptions(image, out, ppm));
}
