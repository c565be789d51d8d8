// Writes every image XObject of the interop script's PDF file as our decoder sees it, one PPM file per
// object number, for the script to compare with what pdfimages extracts.
#include "codecs/GdiplusCodecs.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfStream.h"
#include "pdf/images/PdfImage.h"
#include "pdf/tests/PdfTestComponents.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

TEST(PdfImageInterop, DecodesEveryImageForPeers)
{
    const char* folder = std::getenv("QUORVEL_PDF_IMAGE_INTEROP_DIR");
    if (!folder || !folder[0])
        GTEST_SKIP() << "QUORVEL_PDF_IMAGE_INTEROP_DIR is not set";
    InstallPdfTestComponents();
    FindGdiplusEncoders(); // starts GDI+, which decodes JPEG data that fall short of their image
    ASSERT_TRUE(RegisterBuiltComponent(L"libjpeg", QUORVEL_LIBJPEG_FILE));
    ASSERT_TRUE(RegisterBuiltComponent(L"jasper"));
    ASSERT_TRUE(RegisterBuiltComponent(L"ccittfax3"));
    ASSERT_TRUE(RegisterBuiltComponent(L"jbig2decoder", QUORVEL_JBIG2DEC_FILE));
    std::ifstream in(std::string(folder) + "\\images.pdf", std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PdfFile file;
    file.OpenBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    int major = 0;
    int minor = 0;
    file.ReadHeader(major, minor);
    LNullTaskContext task;
    ASSERT_EQ(0, file.ReadCrossReference(task));
    int written = 0;
    for (int32_t number = 1; number <= 200; ++number) {
        PdfPtr<PdfStream> stream = file.ResolveStream(number, 0);
        if (!stream || !stream->dictionary || !stream->dictionary->NameIs("Subtype", "Image"))
            continue;
        PdfImage image;
        ASSERT_TRUE(ReadPdfImage(*stream, image)) << number;
        image.useSoftMask = false; // pdfimages extracts the colour samples alone
        LImage decoded;
        const int status = DecodeImage(image, task, decoded);
        EXPECT_EQ(0, status) << number;
        if (status != 0)
            continue;
        const int channels = decoded.format.format == kPixelFormatBGRA32 ? 4 : 3;
        std::ofstream out(std::string(folder) + "\\" + std::to_string(number) + ".ppm", std::ios::binary);
        out << "P6\n" << decoded.format.width << " " << decoded.format.height << "\n255\n";
        const uint8_t* pixels = decoded.GetPixels();
        for (int32_t y = 0; y < decoded.format.height; ++y) {
            const uint8_t* row = pixels + size_t(y) * decoded.rowStride0;
            for (int32_t x = 0; x < decoded.format.width; ++x) {
                const uint8_t* at = row + size_t(x) * size_t(channels);
                const char rgb[3] = {char(at[2]), char(at[1]), char(at[0])};
                out.write(rgb, 3);
            }
        }
        ++written;
    }
    EXPECT_GT(written, 0);
}
