// Writes a rendered page (32-bit BGRA) as a binary PPM, which the interop scripts compare with pdftoppm's.
#pragma once

#include "imaging/LImage.h"

#include <cstdint>
#include <fstream>
#include <string>

inline bool WritePageImagePpm(LImage& image, const std::string& path)
{
    std::ofstream out(path, std::ios::binary);
    const int32_t width = image.format.width;
    const int32_t height = image.format.height;
    out << "P6\n" << width << " " << height << "\n255\n";
    std::string row(size_t(width) * 3, '\0');
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* pixels = image.GetPixels() + size_t(y) * image.rowStride0;
        for (int32_t x = 0; x < width; ++x) {
            row[size_t(x) * 3] = static_cast<char>(pixels[x * 4 + 2]);
            row[size_t(x) * 3 + 1] = static_cast<char>(pixels[x * 4 + 1]);
            row[size_t(x) * 3 + 2] = static_cast<char>(pixels[x * 4]);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
    return out.good();
}
