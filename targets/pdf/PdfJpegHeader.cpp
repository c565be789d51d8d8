#include "targets/pdf/PdfJpegHeader.h"

#include <cstring>

namespace {

// Bytes in order; -1 past the end.
struct ByteCursor {
    const uint8_t* bytes;
    size_t count;
    size_t position = 0;

    int Next() { return position < count ? bytes[position++] : -1; }
    // Big-endian 16-bit value; -1 past the end.
    int Next16()
    {
        const int high = Next();
        const int low = Next();
        return high < 0 || low < 0 ? -1 : high << 8 | low;
    }
    bool Skip(size_t n)
    {
        if (n > count - position)
            return false;
        position += n;
        return true;
    }
};

bool IsFrameMarker(int marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

} // namespace

bool ScanJpegHeader(const uint8_t* bytes, size_t count, JpegFrameInfo& info)
{
    info = JpegFrameInfo{};
    if (!bytes || count < 2 || bytes[0] != 0xFF || bytes[1] != 0xD8)
        return false;
    ByteCursor in{bytes, count, 2};
    for (;;) {
        int value = in.Next();
        while (value >= 0 && value != 0xFF)
            value = in.Next();
        while (value == 0xFF)
            value = in.Next();
        if (value < 0)
            return false;
        const int marker = value;
        if (marker == 0xD9 || marker == 0xDA)
            return false;
        const int length = in.Next16();
        if (length < 2)
            return false;
        if (IsFrameMarker(marker)) {
            const int precision = in.Next();
            const int height = in.Next16();
            const int width = in.Next16();
            const int components = in.Next();
            if (precision < 0 || height < 0 || width < 0 || components < 0)
                return false;
            if (components > 0) {
                info.width = width;
                info.height = height;
                info.components = components;
                return width > 0 && height > 0;
            }
            // A frame without components: its remaining bytes are skipped.
            if (length < 8 || !in.Skip(static_cast<size_t>(length) - 8))
                return false;
            continue;
        }
        const size_t body = static_cast<size_t>(length) - 2;
        if (marker == 0xEE && body >= 5 && in.count - in.position >= 5 &&
            std::memcmp(in.bytes + in.position, "Adobe", 5) == 0)
            info.adobe = true;
        if (!in.Skip(body))
            return false;
    }
}
