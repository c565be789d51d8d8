#include "codecs/ImageCodecs.h"
#include "testsupport/ImageCodecsSession.h"
#include "foundation/memory/LBuffer.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

const bool kImageCodecsImageRequests = RegisterImageCodecsSession();

// A 4 x 3 opaque image with a distinct colour per pixel.
void MakeTestImage(LImage& image, int32_t format = kPixelFormatBGR24)
{
    image.Create(format, 4, 3);
    ASSERT_TRUE(image.IsValid());
    uint8_t* pixels = image.GetPixels();
    const int32_t bytes = GetBytesPerPixel(format);
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4 * bytes; ++x)
            pixels[y * image.rowStride0 + x] = static_cast<uint8_t>(40 * y + 17 * x);
}

// File names in the folder, to see that no temporary file is left behind.
std::vector<std::wstring> FilesIn(const wchar_t* folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    const std::wstring pattern = std::wstring(folder) + L"\\*";
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (wcscmp(data.cFileName, L".") && wcscmp(data.cFileName, L".."))
            names.push_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

class ImageRequests : public ScratchFolderTest {
protected:
    int Load(const std::wstring& path, ImageFormatFilter* filter = nullptr, uint32_t waitMs = 0)
    {
        ImageLoadRequest request;
        request.Init(path.c_str(), waitMs, filter, &m_image);
        const int result = LoadImageFileByType(&m_task, request);
        m_sourceBits = request.sourceBits;
        return result;
    }
    int Save(LImage& image, const std::wstring& path)
    {
        LImageSaveOptions options;
        options.SetDefaults();
        ImageSaveRequest request;
        request.Init(&image, path.c_str(), &options);
        return SaveImageFileByType(&m_task, request);
    }
    std::vector<std::wstring> Errors() const { return m_task.errors; }

    RecordingTaskContext m_task;
    LImage m_image;
    int32_t m_sourceBits = -1;
};

// A decoder that claims success but makes no image.
int EmptyDecoder(LTaskContext*, ImageDecodeRequest&)
{
    return kTaskDone;
}

} // namespace

TEST_F(ImageRequests, LoadFailuresReportTheirMessages)
{
    const std::string png = ReadTestDataFile(L"ppm2835.png");
    ASSERT_FALSE(png.empty());
    EditorImageFormatFilter editor;
    const struct {
        std::wstring path;
        ImageFormatFilter* filter;
        const wchar_t* message; // null: fails with no message
    } cases[] = {
            {PathOf(L"missing.png"), nullptr, L"The file could not be found."},
            {WriteScratchFile(L"picture.xyz", png), nullptr, L"The file type is not recognized."},
            {WriteScratchFile(L"drawing.svg", "<svg/>"), &editor, L"The file format is not supported."},
            {WriteScratchFile(L"document.pdf", "%PDF-1.4"), nullptr, nullptr},
            {WriteScratchFile(L"garbage.png", "not a picture at all"), nullptr, L"The image could not be loaded."},
            {WriteScratchFile(L"empty.jpg", ""), nullptr, L"The image could not be loaded."},
    };
    for (const auto& c : cases) {
        m_task.errors.clear();
        EXPECT_EQ(kTaskFailed, Load(c.path, c.filter)) << c.path;
        const std::vector<std::wstring> expected =
                c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{};
        EXPECT_EQ(expected, Errors()) << c.path;
        EXPECT_EQ(0, m_sourceBits);
    }
}

TEST_F(ImageRequests, LockedFileCannotBeOpened)
{
    const std::wstring path = WriteScratchFile(L"held.png", ReadTestDataFile(L"ppm2835.png"));
    HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EXPECT_EQ(kTaskFailed, Load(path));
    CloseHandle(held);
    EXPECT_EQ(std::vector<std::wstring>{L"The file could not be opened."}, Errors());
}

TEST_F(ImageRequests, LoadShowsAShortenedNameAndProgress)
{
    const std::wstring name = std::wstring(56, L'n') + L".png"; // 60 characters
    const std::wstring path = WriteScratchFile(name.c_str(), ReadTestDataFile(L"ppm2835.png"));
    ASSERT_EQ(kTaskDone, Load(path));
    ASSERT_FALSE(m_task.statuses.empty());
    const std::wstring& status = m_task.statuses[0];
    ASSERT_EQ(0u, status.find(L"Loading "));
    const std::wstring shown = status.substr(8);
    EXPECT_EQ(39u, shown.size()) << shown;
    EXPECT_NE(std::wstring::npos, shown.find(L"...")) << shown;
    EXPECT_EQ(0, m_task.statusLevels[0]);
    // The decoder's status one line down; progress from 0.1 up to the whole.
    EXPECT_NE(m_task.statuses.end(), std::find(m_task.statuses.begin(), m_task.statuses.end(), L"Decoding PNG image"));
    ASSERT_FALSE(m_task.progress.empty());
    EXPECT_DOUBLE_EQ(0.1, m_task.progress.front());
    EXPECT_DOUBLE_EQ(1.0, m_task.progress.back());
    EXPECT_EQ(16, m_image.format.width);
}

TEST_F(ImageRequests, StopRequestsGiveOneWithoutAMessage)
{
    const std::wstring path = WriteScratchFile(L"stop.png", ReadTestDataFile(L"ppm2835.png"));
    // Stopped before anything, and stopped inside the decoder after its first stop check.
    // Five checks pass the request's and the dispatcher's tests; the sixth is the decoder's.
    for (int checks : {0, 5}) {
        RecordingTaskContext task(checks);
        ImageLoadRequest request;
        request.Init(path.c_str(), 0, nullptr, &m_image);
        EXPECT_EQ(kTaskStopped, LoadImageFileByType(&task, request)) << checks;
        EXPECT_TRUE(task.errors.empty());
        const bool decoding =
                std::find(task.statuses.begin(), task.statuses.end(), L"Decoding PNG image") != task.statuses.end();
        EXPECT_EQ(checks == 5, decoding);
    }
}

TEST_F(ImageRequests, DecoderThatMakesNoImageFails)
{
    // The table is shared by every test of the program: the PCX codec goes back in place at the end.
    const ImageDecoder pcxDecoder = GetImageDecoder(kImageFilePcx);
    RegisterImageDecoder(kImageFilePcx, &EmptyDecoder);
    const std::wstring path = WriteScratchFile(L"empty.pcx", "pcx");
    EXPECT_EQ(kTaskFailed, Load(path));
    RegisterImageDecoder(kImageFilePcx, nullptr);
    EXPECT_EQ(std::vector<std::wstring>{L"The image could not be loaded."}, Errors());
    // A codec not built yet fails as a codec failure.
    m_task.errors.clear();
    EXPECT_EQ(kTaskFailed, Load(path));
    RegisterImageDecoder(kImageFilePcx, pcxDecoder);
    EXPECT_EQ(std::vector<std::wstring>{L"The image could not be loaded."}, Errors());
}

TEST_F(ImageRequests, SaveReplacesTheTargetAndLeavesNoTemporaryFile)
{
    LImage image;
    MakeTestImage(image);
    const std::wstring path = WriteScratchFile(L"picture.png", "old contents");
    ASSERT_EQ(kTaskDone, Save(image, path));
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(std::vector<std::wstring>{L"picture.png"}, FilesIn(m_folder));
    EXPECT_EQ(std::vector<std::wstring>{L"Saving picture.png"},
              std::vector<std::wstring>(m_task.statuses.begin(), m_task.statuses.begin() + 1));
    LImage loaded;
    ASSERT_GT(LImage::LoadFile(path.c_str(), loaded), 0);
    ASSERT_EQ(kPixelFormatBGR24, loaded.format.format);
    for (int32_t y = 0; y < 3; ++y)
        EXPECT_EQ(0, memcmp(image.GetPixels() + y * image.rowStride0, loaded.GetPixels() + y * loaded.rowStride0, 12));
}

TEST_F(ImageRequests, FailedSavesLeaveTheOldFileAsItWas)
{
    LImage image;
    MakeTestImage(image);
    LImage unsupported; // format 4 has no GDI+ bitmap format to be written from
    MakeTestImage(unsupported, kPixelFormat555);
    const std::string old = "old bytes \x01\x02\x03";
    const struct {
        const wchar_t* name;
        LImage* image;
        const wchar_t* message;
    } cases[] = {
            {L"camera.dng", &image, nullptr},
            {L"camera.cr2", &image, nullptr},
            {L"picture.xyz", &image, L"The file type is not recognized."},
            {L"sixteen.png", &unsupported, L"The image could not be saved"},
    };
    for (const auto& c : cases) {
        m_task.errors.clear();
        const std::wstring path = WriteScratchFile(c.name, old);
        EXPECT_EQ(kTaskFailed, Save(*c.image, path)) << c.name;
        const std::vector<std::wstring> expected =
                c.message ? std::vector<std::wstring>{c.message} : std::vector<std::wstring>{};
        EXPECT_EQ(expected, Errors()) << c.name;
        EXPECT_EQ(old, ReadWholeFile(path)) << c.name;
        DeleteFileW(path.c_str());
        EXPECT_TRUE(FilesIn(m_folder).empty()) << c.name;
    }
}

TEST_F(ImageRequests, StoppedSaveLeavesTheOldFile)
{
    LImage image;
    MakeTestImage(image);
    const std::wstring path = WriteScratchFile(L"kept.png", "old");
    RecordingTaskContext stopped(0);
    LImageSaveOptions options;
    options.SetDefaults();
    ImageSaveRequest request;
    request.Init(&image, path.c_str(), &options);
    EXPECT_EQ(kTaskStopped, SaveImageFileByType(&stopped, request));
    EXPECT_TRUE(stopped.errors.empty());
    EXPECT_EQ("old", ReadWholeFile(path));
    EXPECT_EQ(std::vector<std::wstring>{L"kept.png"}, FilesIn(m_folder));
}

TEST_F(ImageRequests, SaveFileLevelFailures)
{
    LImage image;
    MakeTestImage(image);
    // The temporary file cannot be made in a folder that does not exist.
    EXPECT_EQ(kTaskFailed, Save(image, PathOf(L"no such folder\\a.png")));
    EXPECT_EQ(std::vector<std::wstring>{L"The file could not be opened."}, Errors());
    // A folder in the target's place cannot be replaced.
    m_task.errors.clear();
    const std::wstring folder = PathOf(L"taken.png");
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    EXPECT_EQ(kTaskFailed, Save(image, folder));
    EXPECT_EQ(std::vector<std::wstring>{L"File could not be written."}, Errors());
    EXPECT_EQ(std::vector<std::wstring>{L"taken.png"}, FilesIn(m_folder));
}

TEST_F(ImageRequests, MemoryEntryPoints)
{
    LImage image;
    MakeTestImage(image);
    LBuffer buffer;
    ASSERT_EQ(kTaskDone, LImage::EncodeToMemory(image, buffer, kMemoryImagePng));
    ASSERT_GT(buffer.size, 8u);
    EXPECT_EQ(0, memcmp(buffer.data, "\x89PNG", 4));
    LImage decoded;
    EXPECT_EQ(24, LImage::LoadFromMemory(decoded, buffer.data, buffer.size, kMemoryImagePng));
    EXPECT_EQ(4, decoded.format.width);
    // PNG bytes through the JPEG type: the GDI+ decoder reads whatever it is given.
    LImage viaJpegType;
    EXPECT_GT(LImage::LoadFromMemory(viaJpegType, buffer.data, buffer.size, kMemoryImageJpeg), 0);
    // Unknown types and empty input do nothing.
    LImage none;
    EXPECT_EQ(0, LImage::LoadFromMemory(none, buffer.data, buffer.size, 15));
    EXPECT_EQ(0, LImage::LoadFromMemory(none, buffer.data, 0, kMemoryImagePng));
    EXPECT_EQ(0, LImage::LoadFromMemory(none, nullptr, 10, kMemoryImagePng));
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(kTaskFailed, LImage::EncodeToMemory(image, buffer, 99));
    // Types outside the numbering have no encoder and fail.
    EXPECT_EQ(kTaskFailed, LImage::EncodeToMemory(image, buffer, 15));
    // SVG wraps a PNG of the picture.
    EXPECT_EQ(kTaskDone, LImage::EncodeToMemory(image, buffer, kMemoryImageSvg));
}

TEST(ImageScanRequest, InitKeepsTheValueAndAtMost259CharactersOfThePath)
{
    ImageScanRequest request;
    std::memset(&request, 0xCD, sizeof(request)); // every field is written
    const std::wstring longPath = L"C:\\" + std::wstring(300, L'a');
    InitImageScanRequest(-7, longPath.c_str(), request);
    EXPECT_EQ(-7, request.value);
    EXPECT_EQ(259u, wcslen(request.path));
    EXPECT_EQ(0, longPath.compare(0, 259, request.path));
    EXPECT_EQ(1, request.active);
    EXPECT_EQ(0, request.result);
    InitImageScanRequest(3, L"C:\\pictures\\a.jpg", request);
    EXPECT_STREQ(L"C:\\pictures\\a.jpg", request.path);
    InitImageScanRequest(3, nullptr, request);
    EXPECT_STREQ(L"", request.path);
}

TEST_F(ImageRequests, ResourceLoading)
{
    LImage image;
    EXPECT_GT(LImage::LoadFromResource(image, MAKEINTRESOURCEW(9201), kMemoryImagePng), 0);
    EXPECT_EQ(16, image.format.width);
    EXPECT_EQ(8, image.format.height);
    LImage missing;
    EXPECT_EQ(0, LImage::LoadFromResource(missing, MAKEINTRESOURCEW(9299), kMemoryImagePng));
    EXPECT_FALSE(missing.IsValid());
}
