// JPEG, PNG, GIF and TIFF through GDI+: one decoder for all four (Exif orientation, resolution and the
// pages of a multi-page file), the encoder path with the four encoder identifiers, the bitmap that
// lets GDI+ read an LImage's pixels in place, and the bitmap header for drawing an LImage.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>

class LImage;
class LTaskContext;
struct ImageDecodeRequest;
struct ImageEncodeRequest;
struct PngSaveOptions;

// Starts GDI+ (once per run) and finds the class identifiers of the encoders described exactly as
// "JPEG", "GIF", "TIFF" and "PNG"; an encoder missing from the system leaves its identifier zero.
void FindGdiplusEncoders();
// Shuts GDI+ down at exit when FindGdiplusEncoders started it.
void ShutdownGdiplusEncoders();

enum GdiplusEncoderKind : int { kGdiplusJpeg = 0, kGdiplusGif = 1, kGdiplusTiff = 2, kGdiplusPng = 3 };
// The identifier of an encoder; null while it is zero (not found or not looked up).
const CLSID* GetGdiplusEncoderId(GdiplusEncoderKind kind);
// Fills the identifiers from a list of encoders (what FindGdiplusEncoders reads from GDI+).
void TakeGdiplusEncoderIds(const Gdiplus::ImageCodecInfo* encoders, uint32_t count);

// How a frame of one GDI+ pixel format is read: the format its pixels are locked in, the LImage code
// made for it and the bit depth reported as the source's. False for a format the decoder refuses.
struct GdiplusPixelMapping {
    Gdiplus::PixelFormat readAs;
    int32_t imageFormat;
    int32_t sourceBits;
};
bool MapGdiplusPixelFormat(Gdiplus::PixelFormat format, GdiplusPixelMapping& out);

struct ImageDecodeJob {
    int32_t resultBits;
    IStream* stream;
    int32_t resolutionMode; // 0 none, 1 GDI+ resolution, 2 PNG pixels per unit, then GDI+ resolution
    uint8_t applyOrientation;
    uint8_t readAllPages;
    LImage* target;
    int32_t sourceBits; // the largest over all frames read

    // PNG settings: mode 2, orientation and pages.
    void Init(IStream* source, LImage* image);
    // JPEG and TIFF: mode 1.
    void InitJpeg(IStream* source, LImage* image);
};

// GdipCreateBitmapFromStream over a stream of outside data: a GIF that declares larger pictures than its
// bytes can hold is refused (codecs/GifImageAreas.h), and one without a global colour table is handed
// over with a default one (codecs/GifColourTable.h), which Wine's decoder needs.
Gdiplus::Status CreateBitmapFromOutsideStream(IStream* stream, Gdiplus::GpBitmap** bitmap);

// Decodes every page (TIFF: no more than the file's chain of IFDs holds, at most kMaxImagePages, within
// a time bound; codecs/TiffPageChain.h) stacked from the top; a single page is turned upright by its
// Exif orientation with the program's own kernels.
int DecodeWithGdiplus(ImageDecodeJob& job, LTaskContext* task);
int DecodeJpegWithGdiplus(LTaskContext* task, ImageDecodeRequest& request);
int DecodePngWithGdiplus(LTaskContext* task, ImageDecodeRequest& request);
int DecodeGifWithGdiplus(LTaskContext* task, ImageDecodeRequest& request);
int DecodeTiffWithGdiplus(LTaskContext* task, ImageDecodeRequest& request);

// A GDI+ bitmap over the image's own pixels (formats 0 to 3); the image must outlive it. Result 0 with
// *bitmap set, or 1 or 2 with none. An indexed requested format is written in full colour.
int CreateGdiplusBitmapForImage(LImage& image, LTaskContext* task, Gdiplus::GpBitmap** bitmap,
                                Gdiplus::PixelFormat requested);

struct GdiplusEncodeJob {
    LImage* image;
    const CLSID* encoder;
    const Gdiplus::EncoderParameters* parameters; // or null
    IStream* sink;
    Gdiplus::PixelFormat requested; // PixelFormatUndefined for none
};
int EncodeWithGdiplus(LTaskContext* task, const GdiplusEncodeJob& job);

int EncodeGifWithGdiplus(LTaskContext* task, LImage& image, IStream* sink);
// A null options part keeps alpha and full colour.
int EncodePngWithGdiplus(LTaskContext* task, LImage& image, IStream* sink, const PngSaveOptions* options);
int EncodeTiffWithGdiplus(LTaskContext* task, LImage& image, IStream* sink);
int EncodeJpegImage(LTaskContext* task, LImage& image, IStream* sink, int32_t quality);
// The requested pixel format of a PNG palette size: indexed 1, 4 or 8 bits, or none.
Gdiplus::PixelFormat PngRequestedPixelFormat(uint32_t paletteSize);

// The dispatcher's entries of the four formats.
void RegisterGdiplusCodecs();

// The header for drawing an image: BITMAPV4HEADER, top-down rows; bit count 0 for a format that
// must be converted first.
void BuildDibHeaderForImage(const LImage& image, BITMAPV4HEADER& header);
