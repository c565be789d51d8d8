#include "imaging/BgraRowReader.h"

#include <cstring>

#include "foundation/memory/LMemory.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/convert/PixelCodec.h"

BgraRowReader::~BgraRowReader()
{
    LFree(m_buffer);
}

bool BgraRowReader::Init(LImage& image)
{
    LFree(m_buffer);
    m_buffer = nullptr;
    m_image = &image;
    m_pixels = image.IsValid() ? image.GetPixels() : nullptr;
    if (!m_pixels)
        return false;
    if (image.format.format == kPixelFormatBGRA32)
        return true;
    m_buffer = static_cast<uint8_t*>(AllocateChecked(size_t(image.format.width) * 4));
    return m_buffer != nullptr;
}

const uint8_t* BgraRowReader::Row(int32_t y)
{
    const uint8_t* row = m_pixels + size_t(y) * m_image->rowStride0;
    if (m_image->format.format == kPixelFormatBGRA32)
        return row;
    CopyRow(y, m_buffer);
    return m_buffer;
}

void BgraRowReader::CopyRow(int32_t y, uint8_t* bgra)
{
    const int32_t width = m_image->format.width;
    const uint8_t* row = m_pixels + size_t(y) * m_image->rowStride0;
    switch (m_image->format.format) {
    case kPixelFormatBGRA32:
        std::memcpy(bgra, row, size_t(width) * 4);
        return;
    case kPixelFormatBGR24:
        for (int32_t x = 0; x < width; ++x, row += 3, bgra += 4) {
            bgra[0] = row[0];
            bgra[1] = row[1];
            bgra[2] = row[2];
            bgra[3] = 255;
        }
        return;
    default: {
        const PixelReader read = GetPixelReader(m_image->format.format);
        const int32_t step = GetBytesPerPixel(m_image->format.format);
        for (int32_t x = 0; x < width; ++x, row += step, bgra += 4)
            read(row, bgra);
    }
    }
}
