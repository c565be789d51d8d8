#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "codecs/ImageCodecs.h"
#include "codecs/heif/HeifEncoder.h"
#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "codecs/tests/ToolComponents.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/text/LString.h"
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

const bool kImageCodecsHeifEncoder = RegisterImageCodecsSession();

// A gradient with hard-edged squares; the top left 8 x 8 pixels transparent when asked.
void MakePicture(LImage& image, int32_t width, int32_t height, bool transparentCorner)
{
    image.Create(0, width, height);
    ASSERT_TRUE(image.IsValid());
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t alpha = transparentCorner && x < 8 && y < 8 ? 0 : 255;
            SetPixel(image, x, y,
                     alpha << 24 | uint32_t(x * 255 / width) << 16 | uint32_t(y * 255 / height) << 8 |
                             ((x / 8 + y / 8) % 2 ? 200u : 40u));
        }
    }
}

int EncodeToBuffer(LTaskContext* task, LImage& image, const LImageSaveOptions& options, LBuffer& out)
{
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(out);
    ImageEncodeRequest request;
    request.InitMemory(&image, kImageFileHeif, &options, stream);
    const int result = EncodeImageStream(task, request);
    stream->Release();
    return result;
}

LImageSaveOptions HeifOptions(int32_t mode, int32_t quality)
{
    LImageSaveOptions options;
    options.SetDefaults();
    options.heifMode = mode;
    options.heifQuality = quality;
    return options;
}

// Unique temporary folders of this thread ("Quorvel-<thread id>-<n>") in the user's temp folder.
int CountOwnTempFolders()
{
    return CountInTempFolder(L"Quorvel-" + std::to_wstring(GetCurrentThreadId()) + L"-*");
}

} // namespace

TEST(HeifEncCommandLine, LosslessAndLossyLines)
{
    const struct {
        int32_t mode;
        int32_t quality;
        const wchar_t* expected;
    } cases[] = {
            {1, 90,
             L"\"C:\\t\\heif-enc.exe\" -L -p chroma=444 --matrix_coefficients=0 -o \"C:\\o u\\x.heic\" \"a.png\" "},
            {1, 55,
             L"\"C:\\t\\heif-enc.exe\" -L -p chroma=444 --matrix_coefficients=0 -o \"C:\\o u\\x.heic\" \"a.png\" "},
            {0, 90, L"\"C:\\t\\heif-enc.exe\" -q 90 -o \"C:\\o u\\x.heic\" \"a.png\" "},
            {2, 7, L"\"C:\\t\\heif-enc.exe\" -q 7 -o \"C:\\o u\\x.heic\" \"a.png\" "},
    };
    for (const auto& c : cases) {
        LString line;
        BuildHeifEncCommandLine(line, L"C:\\t\\heif-enc.exe", L"C:\\o u\\x.heic", L"\"a.png\" ", {c.mode, c.quality});
        EXPECT_STREQ(c.expected, line.Text()) << c.mode << " " << c.quality;
    }
}

class HeifEncoderStandIn : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_tool = CopyStandIn(m_folder, L"heif-enc.exe");
        ASSERT_FALSE(m_tool.empty());
        ASSERT_TRUE(RegisterComponent(L"libheif", m_folder));
        MakePicture(m_image, 40, 30, true);
    }
    void TearDown() override
    {
        RemoveComponent(L"libheif");
        ScratchFolderTest::TearDown();
    }

    // The stand-in's record: its command line.
    std::string RecordedCommandLine() const
    {
        const std::string record = ReadWholeFile(PathOf(L"commandline.txt"));
        return record == "<missing>" ? record : record.substr(0, record.find('\n'));
    }

    std::wstring m_tool;
    LImage m_image;
};

// The tool gets the intermediate PNG and a ".heic" output in a temporary folder of its own, and what
// it writes there is what the sink receives; the folder is gone afterwards.
TEST_F(HeifEncoderStandIn, RunsTheToolOnAnIntermediatePngAndCopiesItsOutput)
{
    const struct {
        int32_t mode;
        std::string options;
    } cases[] = {{1, " -L -p chroma=444 --matrix_coefficients=0 -o \""},
                 {0, " -q 90 -o \""},
                 {3, " -q 1 -o \""},
                 {0, " -q 100 -o \""}};
    for (const auto& c : cases) {
        const int32_t quality = c.options.find("-q 1 ") != std::string::npos    ? 1
                                : c.options.find("-q 100") != std::string::npos ? 100
                                                                                : 90;
        LNullTaskContext task;
        LBuffer out;
        ASSERT_EQ(kTaskDone, EncodeToBuffer(&task, m_image, HeifOptions(c.mode, quality), out)) << c.options;
        EXPECT_EQ(std::string("heif:\x89PNG\r\n\x1a\n", 13), std::string(reinterpret_cast<char*>(out.data), out.size));

        const std::string line = RecordedCommandLine();
        const std::string tool = "\"" + std::string(m_tool.begin(), m_tool.end()) + "\"";
        ASSERT_EQ(0u, line.find(tool + c.options)) << line;
        // -o "<temp folder>\<pid>-<tid>-<n>.heic" "<temp folder>\intermediate.png" (and a blank)
        const size_t outStart = tool.size() + c.options.size();
        const size_t outEnd = line.find('"', outStart);
        const std::string output = line.substr(outStart, outEnd - outStart);
        const std::string folder = output.substr(0, output.find_last_of('\\'));
        EXPECT_EQ(".heic", output.substr(output.size() - 5));
        EXPECT_EQ(std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetCurrentThreadId()) + "-",
                  output.substr(folder.size() + 1,
                                output.find('-', output.find('-', folder.size()) + 1) - folder.size()));
        EXPECT_EQ(" \"" + folder + "\\intermediate.png\" ", line.substr(outEnd + 1));
        EXPECT_FALSE(PathExists(std::wstring(folder.begin(), folder.end()).c_str())) << folder;
    }
}

// Quality outside 1 to 100 fails in either mode before the component is looked up: nothing runs and no
// progress is reported.
TEST_F(HeifEncoderStandIn, QualityOutsideOneToHundredFailsBeforeTheLookUp)
{
    for (int32_t mode : {0, 1}) {
        for (int32_t quality : {0, 101, -5}) {
            RecordingTaskContext task;
            LBuffer out;
            EXPECT_EQ(kTaskFailed, EncodeToBuffer(&task, m_image, HeifOptions(mode, quality), out));
            EXPECT_EQ(0u, out.size);
            EXPECT_TRUE(task.progress.empty()) << mode << " " << quality;
            EXPECT_EQ(std::vector<std::wstring>{L"The image could not be saved"}, task.errors);
        }
    }
    EXPECT_EQ("<missing>", RecordedCommandLine());
}

TEST_F(HeifEncoderStandIn, StopAfterTheComponentCheckLeavesNoTemporaryFolder)
{
    const int before = CountOwnTempFolders();
    RecordingTaskContext task(0);
    LBuffer out;
    EXPECT_EQ(kTaskStopped, EncodeToBuffer(&task, m_image, HeifOptions(0, 90), out));
    EXPECT_EQ(0u, out.size);
    EXPECT_EQ(before, CountOwnTempFolders());
    EXPECT_EQ("<missing>", RecordedCommandLine());
}

TEST_F(HeifEncoderStandIn, FailsWithoutTheComponentOrWithoutAnExistingInput)
{
    LNullTaskContext task;
    const std::wstring output = PathOf(L"out.heic");
    const std::wstring missing = PathOf(L"missing.png");
    const wchar_t* none[] = {missing.c_str()};
    EXPECT_EQ(kTaskFailed, RunHeifEnc(&task, none, 1, output.c_str(), {}));
    EXPECT_EQ("<missing>", RecordedCommandLine());

    // Only the inputs that exist go on the line, in list order.
    const std::wstring a = WriteScratchFile(L"a b.png", "A");
    const std::wstring c = WriteScratchFile(L"c.png", "C");
    const wchar_t* some[] = {a.c_str(), missing.c_str(), c.c_str()};
    ASSERT_EQ(kTaskDone, RunHeifEnc(&task, some, 3, output.c_str(), {}));
    const std::string line = RecordedCommandLine();
    const std::string narrowA(a.begin(), a.end()), narrowC(c.begin(), c.end());
    EXPECT_EQ("\"" + narrowA + "\" \"" + narrowC + "\" ", line.substr(line.find(".heic\" ") + 7));

    RemoveComponent(L"libheif");
    LBuffer out;
    EXPECT_EQ(kTaskFailed, EncodeToBuffer(&task, m_image, HeifOptions(0, 90), out));
    EXPECT_EQ(kTaskFailed, RunHeifEnc(&task, some, 3, output.c_str(), {}));
}

class CopyFileToStreamTest : public ScratchFolderTest {};

TEST_F(CopyFileToStreamTest, CopiesWholeFilesInBlocks)
{
    const struct {
        size_t size;
        size_t progressReports;
    } cases[] = {{0, 0}, {1, 1}, {4096, 1}, {4097, 2}, {20000, 5}};
    for (const auto& c : cases) {
        std::string bytes(c.size, '\0');
        for (size_t i = 0; i < c.size; ++i)
            bytes[i] = char(i * 7 + i / 256);
        const std::wstring path = WriteScratchFile(L"f.bin", bytes);
        RecordingTaskContext task;
        LBuffer out;
        LMemoryWriteStream* stream = new LMemoryWriteStream;
        stream->Attach(out);
        EXPECT_EQ(kTaskDone, CopyFileToStream(&task, path.c_str(), stream));
        stream->Release();
        EXPECT_EQ(bytes, std::string(reinterpret_cast<char*>(out.data), out.size)) << c.size;
        ASSERT_EQ(c.progressReports, task.progress.size()) << c.size;
        if (!task.progress.empty()) {
            EXPECT_DOUBLE_EQ(0.2, task.progress.back());
        }
    }
}

TEST_F(CopyFileToStreamTest, MissingFileStopAndFailingSink)
{
    const std::wstring path = WriteScratchFile(L"f.bin", std::string(10000, 'x'));
    LBuffer out;
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(out);
    LNullTaskContext task;
    EXPECT_EQ(kTaskFailed, CopyFileToStream(&task, PathOf(L"none.bin").c_str(), stream));

    RecordingTaskContext stopping(1);
    EXPECT_EQ(kTaskStopped, CopyFileToStream(&stopping, path.c_str(), stream));
    EXPECT_EQ(8192u, out.size);
    stream->Release();

    LMemoryWriteStream* unbound = new LMemoryWriteStream;
    EXPECT_EQ(kTaskFailed, CopyFileToStream(&task, path.c_str(), unbound));
    unbound->Release();
}

// The built heif-enc makes HEIF files ("ftyp" with the brand "heic") in both modes and into both sink
// kinds; with QUORVEL_HEIF_INTEROP_OUT set, the files are left there for Debian's heif-info and
// heif-convert (codecs/heif/tests/heif-interop.sh).
TEST(HeifEncoderBuiltTool, WritesHeifFiles)
{
    ASSERT_TRUE(RegisterComponent(L"libheif", BuiltHeifToolsFolder()));
    LImage image;
    MakePicture(image, 96, 64, false);
    const wchar_t* folder = _wgetenv(L"QUORVEL_HEIF_INTEROP_OUT");
    const std::wstring base = folder && folder[0] ? std::wstring(folder) + L"\\" : std::wstring();
    for (int32_t mode : {1, 0}) {
        LNullTaskContext task;
        LBuffer out;
        ASSERT_EQ(kTaskDone, EncodeToBuffer(&task, image, HeifOptions(mode, 90), out)) << mode;
        ASSERT_GT(out.size, 24u);
        EXPECT_EQ(0, memcmp(out.data + 4, "ftypheic", 8)) << mode;

        // The file kind of sink, through a save to a path.
        wchar_t path[kPathChars];
        if (!base.empty()) {
            wcscpy(path, (base + (mode == 1 ? L"lossless.heic" : L"lossy.heic")).c_str());
        } else {
            MakeUniqueTempFilePath(path, L".heic");
        }
        EXPECT_TRUE(LImage::SaveToFileWithOptions(image, path, HeifOptions(mode, 90)));
        EXPECT_GT(GetFileSizeOfPath(path), 24u);
        if (base.empty())
            DeleteFileW(path);
    }
    if (!base.empty()) {
        LImageSaveOptions ppm;
        ppm.SetDefaults();
        EXPECT_TRUE(LImage::SaveToFileWithOptions(image, (base + L"source.ppm").c_str(), ppm));
    }
    RemoveComponent(L"libheif");
}
