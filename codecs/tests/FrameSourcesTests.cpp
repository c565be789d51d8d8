// Fixtures (codecs/tests/data):
//   frames-alpha.tif  convert -units PixelsPerInch -size 8x4 xc:red -size 6x3 xc:"rgba(0,0,255,0.5)" -depth 8
//                     -compress none frames-alpha.tif; tiffset -d 0 -s 282 300 …; tiffset -d 0 -s 283 300 …
//                     (page 1 red RGB at 300 dpi, page 2 half-transparent blue RGBA)
//   exif-old.jpg      a 16 x 8 JPEG (see ExifMetadataTests.cpp)
#include "codecs/FrameSources.h"
#include "codecs/svg/SvgPictures.h"
#include "foundation/memory/LMemory.h"
#include "testsupport/ImageCodecsSession.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/PixelFormat.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"
#include "testsupport/TestDataFiles.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

const bool kImageCodecsFrameSources = RegisterImageCodecsSession();

class FrameSources : public ScratchFolderTest {
protected:
    std::wstring CopyFixture(const wchar_t* name)
    {
        const std::string bytes = ReadTestDataFile(name);
        EXPECT_FALSE(bytes.empty()) << "set QUORVEL_TEST_DATA";
        return WriteScratchFile(name, bytes);
    }

    int Load(const std::wstring& path, uint32_t frame, LTaskContext* task = nullptr)
    {
        ImageFrameRequest request;
        request.Init(path.c_str(), &m_image, nullptr);
        request.frameNumber = frame;
        const int result = LoadImageFrame(task ? task : &m_task, request);
        m_bits = request.frameBits;
        m_count = request.frameCount;
        return result;
    }

    RecordingTaskContext m_task;
    LImage m_image;
    int32_t m_bits = -1;
    uint32_t m_count = 0;
};

TEST_F(FrameSources, TiffPagesAreListedWithTheirFormatsAndRead)
{
    const std::wstring path = CopyFixture(L"frames-alpha.tif");
    const struct {
        uint32_t frame;
        int result;
        int32_t format;
        int32_t bits;
        int32_t width;
    } cases[] = {
            {1, kTaskDone, kPixelFormatBGR24, 24, 8},
            {2, kTaskDone, kPixelFormatBGRA32, 32, 6},
            {3, kTaskFailed, -1, 0, 0},
            {0, kTaskFailed, -1, 0, 0},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.frame);
        LImage fresh;
        m_image.TakeFrom(fresh);
        m_bits = 0;
        EXPECT_EQ(test.result, Load(path, test.frame));
        EXPECT_EQ(2u, m_count);
        if (test.result != kTaskDone)
            continue;
        EXPECT_EQ(test.bits, m_bits);
        ASSERT_TRUE(m_image.IsValid());
        EXPECT_EQ(test.format, m_image.format.format);
        EXPECT_EQ(test.width, m_image.format.width);
        const uint8_t* pixel = m_image.GetPixels() + m_image.rowStride0 + 4 * GetBytesPerPixel(test.format);
        if (test.frame == 1) {
            EXPECT_EQ(11811, m_image.format.xResolution); // 300/1 dots per inch
            EXPECT_EQ(11811, m_image.format.yResolution);
            EXPECT_EQ(0, pixel[0]);
            EXPECT_EQ(255, pixel[2]);
        } else {
            EXPECT_EQ(255, pixel[0]);
            EXPECT_NEAR(128, pixel[3], 1);
        }
    }
}

TEST_F(FrameSources, ZeroResolutionDenominatorIsIgnored)
{
    std::string bytes = ReadTestDataFile(L"frames-alpha.tif");
    ASSERT_GT(bytes.size(), 8u);
    auto get32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                                     static_cast<uint8_t>(bytes[at + 2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24);
    };
    const uint32_t ifd = get32(4);
    const uint32_t entries = static_cast<uint8_t>(bytes[ifd]) | static_cast<uint8_t>(bytes[ifd + 1]) << 8;
    bool patched = false;
    for (uint32_t i = 0; i < entries; ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        if (static_cast<uint8_t>(bytes[entry]) == 282 % 256 && bytes[entry + 1] == 1) {
            const uint32_t value = get32(entry + 8);
            bytes.replace(value + 4, 4, std::string(4, '\0'));
            patched = true;
        }
    }
    ASSERT_TRUE(patched);
    EXPECT_EQ(kTaskDone, Load(WriteScratchFile(L"zero.tif", bytes), 1));
    EXPECT_EQ(0, m_image.format.xResolution);
    EXPECT_EQ(11811, m_image.format.yResolution);
}

TEST_F(FrameSources, SinglePictureIsDecodedOnceAndHandedOver)
{
    const std::wstring path = CopyFixture(L"exif-old.jpg");
    EXPECT_EQ(kTaskDone, Load(path, 1));
    EXPECT_EQ(24, m_bits);
    EXPECT_EQ(1u, m_count);
    EXPECT_EQ(16, m_image.format.width);
    EXPECT_EQ(kTaskFailed, Load(path, 2));
    EXPECT_EQ(1u, m_count);

    ImageFrameSourceHolder holder;
    ASSERT_EQ(kTaskDone, OpenImageFrameSource(holder, &m_task, path.c_str(), 0));
    ASSERT_NE(nullptr, holder.source);
    EXPECT_EQ(8, holder.source->GetFrameFormat(1).height);
    LImage first;
    LImage second;
    EXPECT_EQ(kTaskDone, holder.source->ReadFrame(&m_task, 1, first));
    EXPECT_EQ(kTaskDone, holder.source->ReadFrame(&m_task, 1, second)); // decoded again
    EXPECT_TRUE(first.IsValid() && second.IsValid());
    EXPECT_EQ(kTaskFailed, holder.source->ReadFrame(&m_task, 2, second));
}

// A one-frame source that counts how often it was made.
int madeSources = 0;
class OneFrameSource : public FrameSource {
public:
    OneFrameSource() : FrameSource(34) {}
    int Open(LTaskContext*) override
    {
        LImageFormat descriptor;
        descriptor.Init(kPixelFormatBGRA32, 3, 2);
        return AppendFrame(descriptor, 32) ? kTaskDone : kTaskFailed;
    }
    int ReadFrame(LTaskContext*, uint32_t, LImage& destination) override
    {
        destination.CreateWithFormat(GetFrameFormat(1));
        return destination.IsValid() ? kTaskDone : kTaskFailed;
    }
    void Close() override {}
};
FrameSource* MakeOneFrameSource(ImageFrameSourceHolder&, const wchar_t*, PdfDocumentContext*)
{
    ++madeSources;
    return new OneFrameSource;
}

TEST_F(FrameSources, TypesWithoutASourceFailUntilOneIsRegistered)
{
    RegisterFrameSourceFactory(kImageFileSvg, nullptr);
    for (const wchar_t* name : {L"a.svg", L"a.heic", L"a.pdf", L"a.xyz", L""}) {
        SCOPED_TRACE(name);
        const std::wstring path = name[0] ? WriteScratchFile(name, "<svg/>") : std::wstring();
        EXPECT_EQ(kTaskFailed, Load(path, 1));
        EXPECT_EQ(0u, m_count);
    }
    EXPECT_EQ(kTaskFailed, Load(PathOf(L"missing.png"), 1));

    RegisterFrameSourceFactory(kImageFileSvg, &MakeOneFrameSource);
    madeSources = 0;
    EXPECT_EQ(kTaskDone, Load(WriteScratchFile(L"b.svg", "<svg/>"), 1));
    EXPECT_EQ(32, m_bits);
    EXPECT_EQ(1, madeSources);
    // A document too large to render is refused before a source is made.
    const std::wstring huge = PathOf(L"huge.svg");
    HANDLE file = CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    LARGE_INTEGER size;
    const uint64_t needed = GetAvailableMemory() / 20 + 1; // 20 times the file's size must not fit
    size.QuadPart = static_cast<LONGLONG>(needed > 300000000u ? needed : 300000000u);
    SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
    SetEndOfFile(file);
    CloseHandle(file);
    EXPECT_EQ(kTaskFailed, Load(huge, 1));
    EXPECT_EQ(1, madeSources);
    RegisterSvgPictures(); // the program's own source again
}

TEST_F(FrameSources, StopRequestGivesStoppedWhateverHappened)
{
    StoppedContext stopped;
    for (const wchar_t* name : {L"frames-alpha.tif", L"exif-old.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(kTaskStopped, Load(CopyFixture(name), 1, &stopped));
    }
}

} // namespace
