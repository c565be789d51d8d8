#include "imaging/ImagePixelIterator.h"

#include "imaging/LImage.h"

namespace {

void WriteNowhere(uint8_t*, const uint8_t*)
{}

} // namespace

int32_t GetWalkBytesPerPixel(int32_t format)
{
    switch (format) {
    case 0:
    case 5:
        return 4;
    case 1:
    case 6:
        return 3;
    case 2:
    case 3:
    case 4:
        return 2;
    default:
        return 1;
    }
}

ImagePixelIterator::ImagePixelIterator() : read(GetPixelReader(-1)), write(WriteNowhere)
{}

void ImagePixelIterator::Init(LImage& image, int32_t orientation)
{
    InitRegion(image, 0, 0, image.format.width, image.format.height, orientation);
}

void ImagePixelIterator::InitRegion(LImage& image, int32_t x, int32_t y, int32_t width, int32_t height,
                                    int32_t orientation)
{
    *this = ImagePixelIterator();
    if (!image.IsValid() || orientation < 0 || orientation > 7)
        return;
    uint8_t* base = image.GetPixels();
    if (!base || !image.FitsInt32Size() || width < 0 || height < 0 || width == 0 || height == 0)
        return;
    if (x < 0 || y < 0 || int64_t(x) + width > image.format.width || int64_t(y) + height > image.format.height)
        return;
    intptr_t b = GetWalkBytesPerPixel(image.format.format);
    intptr_t s = intptr_t(image.rowStride0);
    if (s == 0)
        return;
    intptr_t e = b * (width - 1), f = s * (height - 1);
    intptr_t offset = 0;
    switch (orientation) {
    case 0:
        pixelStep = b, runStep = s, runLength = width, offset = 0;
        break;
    case 1:
        pixelStep = s, runStep = -b, runLength = height, offset = e;
        break;
    case 2:
        pixelStep = -b, runStep = -s, runLength = width, offset = e + f;
        break;
    case 3:
        pixelStep = -s, runStep = b, runLength = height, offset = f;
        break;
    case 4:
        pixelStep = s, runStep = b, runLength = height, offset = 0;
        break;
    case 5:
        pixelStep = b, runStep = -s, runLength = width, offset = f;
        break;
    case 6:
        pixelStep = -s, runStep = -b, runLength = height, offset = e + f;
        break;
    default:
        pixelStep = -b, runStep = s, runLength = width, offset = e;
        break;
    }
    start = base + intptr_t(x) * b + intptr_t(y) * s + offset;
    writeStart = start;
    current = start;
    total = width * height;
    runEndAdjust = runStep - pixelStep * runLength;
    read = GetPixelReader(image.format.format);
}

void ImagePixelIterator::Next()
{
    if (index < 0) {
        index = 0; // back from before the first pixel, which Prev did not move from
        return;
    }
    if (index >= total)
        return;
    current += pixelStep;
    ++posInRun;
    ++index;
    if (posInRun == runLength) {
        posInRun = 0;
        current += runEndAdjust;
    }
}

void ImagePixelIterator::Prev()
{
    if (index <= 0) {
        index = -1;
        return;
    }
    if (posInRun == 0) {
        current -= runEndAdjust;
        posInRun = runLength;
    }
    current -= pixelStep;
    --posInRun;
    --index;
}

void ImagePixelIterator::MoveTo(int32_t column, int32_t row)
{
    if (runLength <= 0 || column < 0 || column >= runLength || row < 0 || row >= total / runLength) {
        index = total;
        return;
    }
    posInRun = column;
    current = start + column * pixelStep + row * runStep;
    index = column + row * runLength;
}

void ImagePixelIterator::Read(uint8_t* bgra) const
{
    if (AtEnd())
        GetPixelReader(-1)(nullptr, bgra);
    else
        read(current, bgra);
}

void ImagePixelIterator::Write(const uint8_t* bgra) const
{
    if (!AtEnd())
        write(current, bgra);
}

int32_t ImagePixelIterator::ReadRun(uint8_t* bgra, int32_t count)
{
    int32_t done = 0;
    while (done < count && !AtEnd()) {
        read(current, bgra + 4 * done);
        ++done;
        Next();
    }
    return done;
}

bool LImage::BeginPixelReadWrite(int32_t orientation, ImagePixelIterator& iterator)
{
    iterator.Init(*this, orientation);
    if (iterator.total == 0)
        return false;
    iterator.write = GetPixelWriter(format.format);
    return true;
}

bool LImage::BeginRegionReadWrite(int32_t x, int32_t y, int32_t width, int32_t height, ImagePixelIterator& iterator)
{
    iterator.InitRegion(*this, x, y, width, height, 0);
    if (iterator.total == 0)
        return false;
    iterator.write = GetPixelWriter(format.format);
    return true;
}
