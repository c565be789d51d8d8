// Images saved as SVG: a small SVG 1.1 document whose one image element carries the whole picture as
// a base64 PNG in a data: URI, at the image's pixel size. Nothing is traced.
#pragma once

#include <cstdint>

class LByteString;
class LFileWriteStream;
class LImage;
class LMemoryWriteStream;
class LTaskContext;

// The document around a base64 PNG: eleven lines, each ended by CR LF. False when the text cannot
// grow to its full length.
bool BuildSvgWrappedImage(LByteString& document, uint32_t width, uint32_t height, const LByteString& base64);

// Encodes the image as PNG with the default save options and writes the document: 0 written, 1
// stopped (nothing written), 2 failed (the PNG could not be made or the text not written whole).
int EncodeSvgWrappedImage(LImage& image, LMemoryWriteStream& stream, LTaskContext* task);
int EncodeSvgWrappedImage(LImage& image, LFileWriteStream& stream, LTaskContext* task);

// Puts the encoder into the codec table (format code 34).
void RegisterSvgImageEncoder();
