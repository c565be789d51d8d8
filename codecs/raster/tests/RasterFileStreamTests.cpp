#include "codecs/raster/tests/RasterTestSupport.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/PixelFormat.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

using namespace rastertest;

namespace {

const bool kImageCodecsRasterFileStream = RegisterImageCodecsSession();

std::string ReadWholeFile(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char block[4096];
    DWORD read = 0;
    while (ReadFile(file, block, sizeof(block), &read, nullptr) && read)
        bytes.append(block, read);
    CloseHandle(file);
    return bytes;
}

} // namespace

// Saved through a file and loaded back through a file: the same bytes as the memory encoder gives and
// the same picture as the memory decoder reads.
TEST(RasterFileStreams, SaveAndLoadMatchTheMemoryCodecs)
{
    CpuScalerScope scaler;
    LImage picture;
    picture.Create(kPixelFormatBGRA32, 40, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            uint8_t* p = picture.GetPixels() + size_t(y) * picture.rowStride0 + 4 * x;
            p[0] = uint8_t(x * 6), p[1] = uint8_t(y * 8), p[2] = uint8_t(x < 20 ? 50 : 200), p[3] = 255;
        }
    struct Case {
        const wchar_t* extension;
        int32_t code;
    };
    for (const Case& c : {Case{L".psd", kImageFilePsd}, Case{L".ico", kImageFileIco}}) {
        TempFilePath temp;
        const std::wstring path = std::wstring(temp.c_str()) + c.extension;
        LImageSaveOptions options;
        options.SetDefaults();
        ASSERT_TRUE(LImage::SaveToFileWithOptions(picture, path.c_str(), options)) << c.code;
        const std::string fileBytes = ReadWholeFile(path);
        std::string memoryBytes;
        ASSERT_EQ(EncodeRasterBytes(picture, c.code, options, memoryBytes), kTaskDone);
        EXPECT_EQ(fileBytes, memoryBytes) << c.code;

        LImage fromFile, fromMemory;
        EXPECT_NE(LImage::LoadFile(path.c_str(), fromFile), 0) << c.code;
        ASSERT_EQ(DecodeRasterBytes(memoryBytes, c.code, fromMemory), kTaskDone);
        ASSERT_TRUE(fromFile.IsValid());
        ASSERT_EQ(fromFile.format.width, fromMemory.format.width);
        ASSERT_EQ(fromFile.format.height, fromMemory.format.height);
        for (int32_t y = 0; y < fromFile.format.height; ++y)
            ASSERT_EQ(
                    std::memcmp(PixelAt(fromFile, 0, y), PixelAt(fromMemory, 0, y), size_t(fromFile.format.width) * 4),
                    0)
                    << c.code << " row " << y;
        DeleteFileW(path.c_str());
    }
}
