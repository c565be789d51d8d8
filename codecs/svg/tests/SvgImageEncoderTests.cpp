#include "codecs/ImageCodecs.h"
#include "codecs/svg/SvgImageEncoder.h"
#include "testsupport/ImageCodecsSession.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/TaskResult.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

const bool kImageCodecsSvgImageEncoder = RegisterImageCodecsSession();

// A 32-bit image whose pixels differ from each other, alpha included.
void MakeImage(LImage& image, int32_t width, int32_t height)
{
    image.Create(0, width, height);
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image.GetPixels() + static_cast<size_t>(y) * image.format.stride0);
        for (int32_t x = 0; x < width; ++x)
            row[x] = (static_cast<uint32_t>(x * 7 + y * 13) & 0xFF) << 24 | static_cast<uint32_t>(x * 31) << 16 |
                     static_cast<uint32_t>(y * 17) << 8 | static_cast<uint32_t>((x ^ y) & 0xFF) | 0x01000000u;
    }
}

std::string EncodeToText(LImage& image)
{
    LBuffer buffer;
    EXPECT_EQ(kTaskDone, LImage::EncodeToMemory(image, buffer, kMemoryImageSvg));
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.size);
}

std::vector<std::string> SplitCrLfLines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start != text.size())
        lines.push_back("<after the last CR LF>" + text.substr(start));
    return lines;
}

std::string PngBase64(LImage& image)
{
    LBuffer png;
    EXPECT_EQ(kTaskDone, LImage::EncodeToMemory(image, png, kMemoryImagePng));
    LByteString text;
    EncodeBase64(text, png.data, png.size, kBase64NoLineBreaks);
    return text.Text();
}

} // namespace

// The document is eleven CR LF lines around one image of the picture's size, whatever the size; its
// base64 is one line with its "=" fill, the same PNG the program would save.
TEST(SvgImageEncoder, WritesElevenLinesAroundTheImage)
{
    struct Case {
        int32_t width, height;
    };
    for (const Case c : {Case{1, 1}, Case{3, 1}, Case{200, 150}}) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        LImage image;
        MakeImage(image, c.width, c.height);
        const std::vector<std::string> lines = SplitCrLfLines(EncodeToText(image));
        const std::string w = std::to_string(c.width);
        const std::string h = std::to_string(c.height);
        const std::string base64 = PngBase64(image);
        const std::vector<std::string> expected = {"<svg",
                                                   " xmlns=\"http://www.w3.org/2000/svg\"",
                                                   " xmlns:xlink=\"http://www.w3.org/1999/xlink\"",
                                                   " version=\"1.1\"",
                                                   " width=\"" + w + "\"",
                                                   " height=\"" + h + "\">",
                                                   " <g>",
                                                   "    <image x=\"0\" y=\"0\" width=\"" + w + "\" height=\"" + h +
                                                           "\"",
                                                   "       xlink:href=\"data:image/png;base64," + base64 + "\"/>",
                                                   " </g>",
                                                   "</svg>"};
        EXPECT_EQ(expected, lines);
        EXPECT_EQ(std::string::npos, base64.find_first_of("\r\n"));
        EXPECT_EQ(0u, base64.size() % 4);
    }
}

// The embedded PNG keeps every pixel, alpha included.
TEST(SvgImageEncoder, EmbeddedPngKeepsThePixelsAndAlpha)
{
    LImage image;
    MakeImage(image, 9, 5);
    LBuffer png;
    ASSERT_EQ(kTaskDone, LImage::EncodeToMemory(image, png, kMemoryImagePng));
    LImage decoded;
    ASSERT_NE(0, LImage::LoadFromMemory(decoded, png.data, png.size, kMemoryImagePng));
    ASSERT_EQ(9, decoded.format.width);
    ASSERT_EQ(5, decoded.format.height);
    for (int32_t y = 0; y < 5; ++y) {
        EXPECT_EQ(0, std::memcmp(image.GetPixels() + static_cast<size_t>(y) * image.format.stride0,
                                 decoded.GetPixels() + static_cast<size_t>(y) * decoded.format.stride0, 9 * 4))
                << "row " << y;
    }
    EXPECT_NE(std::string::npos, EncodeToText(image).find("base64," + PngBase64(image) + "\""));
}

// A stop request after the encoding or before the write gives 1 and leaves the output empty.
TEST(SvgImageEncoder, StopRequestsWriteNothing)
{
    LImage image;
    MakeImage(image, 4, 4);
    for (int checksBeforeStop : {0, 1}) {
        SCOPED_TRACE(checksBeforeStop);
        LBuffer buffer;
        LMemoryWriteStream stream;
        stream.Attach(buffer);
        RecordingTaskContext task(checksBeforeStop);
        EXPECT_EQ(kTaskStopped, EncodeSvgWrappedImage(image, stream, &task));
        EXPECT_EQ(0u, buffer.size);
    }
    RecordingTaskContext running;
    LBuffer buffer;
    LMemoryWriteStream stream;
    stream.Attach(buffer);
    EXPECT_EQ(kTaskDone, EncodeSvgWrappedImage(image, stream, &running));
    ASSERT_FALSE(running.progress.empty());
    EXPECT_NEAR(0.8, running.progress.front(), 1e-9);
}

// Saving by the ".svg" extension writes the same document; when the PNG cannot be made the save fails
// and the old file stays as it was.
TEST(SvgImageEncoder, SavesFilesAndKeepsTheOldFileOnFailure)
{
    LImage image;
    MakeImage(image, 6, 4);
    TempFilePath temp;
    const std::wstring path = std::wstring(temp.c_str()) + L".svg";
    ASSERT_TRUE(LImage::SaveToFile(image, path.c_str()));
    TempFilePath saved;
    saved.path = path;
    const std::string written = saved.Read();
    EXPECT_EQ(EncodeToText(image), written);

    const ImageEncoder png = GetImageEncoder(kImageFilePng);
    RegisterImageEncoder(kImageFilePng, [](LTaskContext*, ImageEncodeRequest&) { return int(kTaskFailed); });
    LImage other;
    MakeImage(other, 2, 2);
    EXPECT_FALSE(LImage::SaveToFile(other, path.c_str()));
    LBuffer buffer;
    EXPECT_EQ(kTaskFailed, LImage::EncodeToMemory(other, buffer, kMemoryImageSvg));
    RegisterImageEncoder(kImageFilePng, png);
    EXPECT_EQ(written, saved.Read());

    LImage empty;
    EXPECT_EQ(kTaskFailed, LImage::EncodeToMemory(empty, buffer, kMemoryImageSvg));
}
