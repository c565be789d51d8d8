// Writes the grey PGF fixture of tests/data with Debian's libpgf: 23 x 17 pixels of (x * 7 + y * 9)
// mod 256, lossless. Build: g++ -O2 pgf-make-grey.cpp $(pkg-config --cflags --libs libpgf)
#include <PGFimage.h>
#include <PGFstream.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pgf-make-grey out.pgf\n");
        return 2;
    }
    const int width = 23, height = 17;
    std::vector<UINT8> pixels(size_t(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[size_t(y) * width + x] = UINT8((x * 7 + y * 9) & 255);
    const int file = open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (file < 0)
        return 1;
    try {
        CPGFFileStream stream(file);
        CPGFImage image;
        PGFHeader header;
        header.width = width;
        header.height = height;
        header.quality = 0;
        header.bpp = 8;
        header.channels = 1;
        header.mode = ImageModeGrayScale;
        image.SetHeader(header);
        image.ImportBitmap(width, pixels.data(), 8);
        UINT32 written = 0;
        image.Write(&stream, &written);
    } catch (const IOException& failure) {
        std::fprintf(stderr, "libpgf error 0x%x\n", unsigned(failure.error));
        close(file);
        return 1;
    }
    close(file);
    return 0;
}
