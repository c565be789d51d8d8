// PdfWriter: pictures as image XObjects, RGB with a gray soft mask (Flate-compressed when the zlib
// component is there), or JPEG bytes passed through.
#include "targets/pdf/PdfWriter.h"

#include "foundation/memory/LBuffer.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/LFormat.h"
#include "imaging/BgraRowReader.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"
#include "imaging/PixelFormat.h"
#include "targets/pdf/PdfFlate.h"
#include "targets/pdf/PdfJpegHeader.h"

#include <cstring>

void PdfWriter::NextImageName(char* name)
{
    FormatToBufferNarrow(name, "/IMG_%.6d", ++m_imageCounter);
}

void PdfWriter::AddPageXObject(const char* name, int32_t number)
{
    char entry[64];
    FormatToBufferNarrow(entry, "%s %d 0 R", name, number);
    // Entries are stored as " entry "; the same picture is listed once.
    char padded[68];
    FormatToBufferNarrow(padded, " %s ", entry);
    if (m_pageXObjects.characters && std::strstr(m_pageXObjects.characters, padded))
        return;
    AddResourceEntry(m_pageXObjects, entry);
}

int32_t PdfWriter::WriteImageObjects(LImage& image, char* name)
{
    if (!image.IsValid())
        return 0;
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    if (width <= 0 || height <= 0)
        return 0;
    BgraRowReader reader;
    if (!reader.Init(image))
        return 0;
    // Rows are converted one at a time, compressed or straight into the file; no copy of the whole
    // picture is held.
    uint8_t* samples = static_cast<uint8_t*>(LMalloc(static_cast<size_t>(width) * 3));
    if (!samples)
        return 0;

    // One image stream: the rows the converter makes (count bytes each), Flate-compressed when the zlib
    // component is there, else as they are; entries are the dictionary's entries before /Filter and /Length, tail those after.
    auto writeStream = [&](const char* entries, const char* tail, size_t rowBytes, auto&& convert) {
        PdfFlate flate;
        bool packed = flate.Begin();
        for (int32_t y = 0; packed && y < height; ++y) {
            convert(reader.Row(y));
            packed = flate.Add(samples, rowBytes);
        }
        packed = packed && flate.Finish();
        char dictionary[320];
        if (packed)
            FormatToBufferNarrow(dictionary, "<<%s /Filter /FlateDecode /Length %I64u%s>>", entries,
                                 static_cast<uint64_t>(flate.Output().size()), tail);
        else
            FormatToBufferNarrow(dictionary, "<<%s /Length %I64u%s>>", entries,
                                 static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height), tail);
        const int32_t number = BeginStreamObject(dictionary);
        if (packed) {
            m_sink.Write(flate.Output().data(), flate.Output().size());
        } else {
            for (int32_t y = 0; y < height; ++y) {
                convert(reader.Row(y));
                m_sink.Write(samples, rowBytes);
            }
        }
        EndStreamObject();
        return number;
    };

    int32_t mask = 0;
    char entries[260];
    if (HasAlphaChannel(image.format.format)) {
        FormatToBufferNarrow(entries,
                             "/Type /XObject /Subtype /Image /BitsPerComponent 8 /ColorSpace /DeviceGray /Width %d "
                             "/Height %d",
                             width, height);
        mask = writeStream(entries, "", static_cast<size_t>(width), [&](const uint8_t* bgra) {
            for (int32_t x = 0; x < width; ++x)
                samples[x] = bgra[x * 4 + 3];
        });
    }

    NextImageName(name);
    FormatToBufferNarrow(entries,
                         "/Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB "
                         "/BitsPerComponent 8",
                         width, height);
    char tail[40] = " ";
    if (mask > 0)
        FormatToBufferNarrow(tail, " /SMask %d 0 R ", mask);
    const int32_t number = writeStream(entries, tail, static_cast<size_t>(width) * 3, [&](const uint8_t* bgra) {
        uint8_t* rgb = samples;
        for (int32_t x = 0; x < width; ++x, bgra += 4, rgb += 3) {
            rgb[0] = bgra[2];
            rgb[1] = bgra[1];
            rgb[2] = bgra[0];
        }
    });
    LFree(samples);
    m_colourImageUsed = true;
    return number;
}

void PdfWriter::PlaceImage(const char* name, double x, double y, double w, double h)
{
    // The first cm puts the picture's bottom-left corner at the placement's bottom edge with y up again,
    // the second scales the unit square the picture fills.
    char text[260];
    const uint32_t length = FormatToBufferNarrow(text, "q\r\n1 0 0 %d %f %f cm\r\n%f 0 0 %f 0 0 cm\r\n%s Do\r\nQ\r\n",
                                                 -1, x, y + h, w, h, name);
    EmitContent(text, length);
}

void PdfWriter::DrawImage(LImage& image, float x, float y, float w, float h)
{
    FlushContent();
    if (!m_pageOpen)
        return;
    char name[32];
    const int32_t number = WriteImageObjects(image, name);
    if (number <= 0)
        return;
    if (w <= 0)
        w = static_cast<float>(image.format.width);
    if (h <= 0)
        h = static_cast<float>(image.format.height);
    AddPageXObject(name, number);
    PlaceImage(name, x, y, w, h);
}

void PdfWriter::DrawImage(LImage& image, int x, int y, int w, int h)
{
    DrawImage(image, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h));
}

bool PdfWriter::PlaceJpeg(const uint8_t* bytes, size_t count, double x, double y, double w, double h, bool wholePixels)
{
    FlushContent();
    if (!m_pageOpen)
        return false;
    JpegFrameInfo info;
    if (!ScanJpegHeader(bytes, count, info))
        return false;
    const char* space = nullptr;
    const char* decode = "";
    switch (info.components) {
    case 1:
        space = "/DeviceGray";
        break;
    case 3:
        space = "/DeviceRGB";
        break;
    case 4:
        space = "/DeviceCMYK";
        if (info.adobe)
            decode = " /Decode [1 0 1 0 1 0 1 0]";
        break;
    default:
        return false; // no PDF colour space fits
    }
    char name[32];
    NextImageName(name);
    char dictionary[260];
    FormatToBufferNarrow(dictionary,
                         "<</Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace %s%s /BitsPerComponent 8 "
                         "/Length %I64u /Filter /DCTDecode>>",
                         info.width, info.height, space, decode, static_cast<uint64_t>(count));
    const int32_t number = WriteStreamObject(dictionary, bytes, count);
    if (number <= 0)
        return false;
    if (info.components == 1)
        m_grayImageUsed = true;
    else if (info.components == 3)
        m_colourImageUsed = true;
    if (w <= 0)
        w = info.width;
    if (h <= 0)
        h = info.height;
    AddPageXObject(name, number);
    if (!wholePixels) {
        PlaceImage(name, x, y, w, h);
        return true;
    }
    char text[260];
    const uint32_t length = FormatToBufferNarrow(text, "q\r\n1 0 0 %d %d %d cm\r\n%d 0 0 %d 0 0 cm\r\n%s Do\r\nQ\r\n",
                                                 -1, static_cast<int>(x), static_cast<int>(y + h), static_cast<int>(w),
                                                 static_cast<int>(h), name);
    EmitContent(text, length);
    return true;
}

void PdfWriter::DrawJpegData(const uint8_t* bytes, size_t count, int x, int y, int w, int h)
{
    PlaceJpeg(bytes, count, x, y, w, h, true);
}

int PdfWriter::DrawImageAsJpeg(LImage& image, float x, float y, float w, float h, int quality)
{
    FlushContent();
    if (!m_pageOpen)
        return 2;
    LImageSaveOptions options;
    options.SetDefaults();
    options.jpegQuality = quality < 0 ? 0 : quality > 100 ? 100 : quality;
    LBuffer encoded;
    const int result = LImage::EncodeToMemoryWithOptions(image, encoded, kMemoryImageJpeg, options);
    if (result != 0)
        return result;
    return PlaceJpeg(encoded.data, encoded.size, x, y, w, h, false) ? 0 : 2;
}

int PdfWriter::DrawImageAsJpeg(LImage& image, int x, int y, int w, int h, int quality)
{
    return DrawImageAsJpeg(image, static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
                           static_cast<float>(h), quality);
}
