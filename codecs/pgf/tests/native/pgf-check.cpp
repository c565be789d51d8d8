// A native reader of PGF files over Debian's libpgf: prints "width height channels" on the first line
// of its output, then the pixels as B, G, R(, A) bytes, rows top down without padding. Exit code 1
// when libpgf cannot read the file.
// Build: g++ -O2 pgf-check.cpp $(pkg-config --cflags --libs libpgf) -o pgf-check
#include <PGFimage.h>
#include <PGFstream.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pgf-check file.pgf\n");
        return 2;
    }
    const int file = open(argv[1], O_RDONLY);
    if (file < 0) {
        std::perror(argv[1]);
        return 1;
    }
    try {
        CPGFFileStream stream(file);
        CPGFImage image;
        image.Open(&stream);
        image.Read();
        const int width = int(image.Width());
        const int height = int(image.Height());
        const int channels = image.Mode() == ImageModeRGBA ? 4 : 3;
        std::vector<UINT8> pixels(size_t(width) * height * channels);
        image.GetBitmap(width * channels, pixels.data(), BYTE(channels * 8));
        std::printf("%d %d %d\n", width, height, channels);
        std::fwrite(pixels.data(), 1, pixels.size(), stdout);
    } catch (const IOException& failure) {
        std::fprintf(stderr, "libpgf error 0x%x\n", unsigned(failure.error));
        close(file);
        return 1;
    }
    close(file);
    return 0;
}
