// The "jasper" component's records and entry points, shared by the component (shim/) and the
// program's binding (JasperLibrary). The component is the program's own DLL over OpenJPEG with the
// seventeen entry points below; the binding reads and writes the records directly.
//
// Decoded images hand every component as one byte per sample (prec 8, unsigned), rows top down,
// width x height bytes in the component's stream; other precisions are scaled to 0..255. Images whose
// components are subsampled are refused. Images made with jas_image_create take components of up
// to 8 bits, one byte per sample in the same layout.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// A byte stream of the component: a memory block, a temporary file or a file.
typedef struct JasStream JasStream;

// Colour spaces: the family in the high byte.
enum {
    kJasColourSpaceGrey = 0x301, // family 3: grey
    kJasColourSpaceRgb = 0x401,  // family 4: RGB (sRGB)
    kJasColourSpaceYcc = 0x502,  // family 5: YCbCr (sYCC)
    kJasColourSpaceUnknown = 0x600,
};

// Component types.
enum {
    kJasComponentRed = 0,
    kJasComponentGreen = 1,
    kJasComponentBlue = 2,
    kJasComponentOpacity = 0x8000,
    kJasComponentUnknown = 0x10000,
};

typedef struct JasImageComponent {
    int64_t tlx;
    int64_t tly;
    int64_t hstep;
    int64_t vstep;
    int64_t width;
    int64_t height;
    int32_t prec;
    int32_t sgnd;
    JasStream* stream; // owned by the image
    int32_t cps;       // bytes per sample in the stream
    int32_t type;      // one of the component types
} JasImageComponent;

typedef struct JasImage {
    int64_t tlx; // the image area: top-left and bottom-right (exclusive) corners
    int64_t tly;
    int64_t brx;
    int64_t bry;
    int32_t numcmpts;
    int32_t maxcmpts;
    JasImageComponent** cmpts;
    int32_t clrspc;
} JasImage;

typedef struct JasComponentParams {
    int64_t tlx;
    int64_t tly;
    int64_t hstep;
    int64_t vstep;
    int64_t width;
    int64_t height;
    int32_t prec;
    int32_t sgnd;
} JasComponentParams;

// 0 on success.
typedef int (*JasInitFunction)(void);
typedef void (*JasCleanupFunction)(void);
// mode as fopen's ("rb", "wb", "w+b"); null when the file cannot be opened.
typedef JasStream* (*JasStreamFopenFunction)(const char* path, const char* mode);
// Over the caller's block of size bytes (read and overwritten in place, never grown); a null block
// gives a growing stream of the component's own.
typedef JasStream* (*JasStreamMemopenFunction)(char* block, size_t size);
// Null when the data cannot be decoded; the options text may be empty.
typedef JasImage* (*JasImageDecodeFunction)(JasStream* in, int format, const char* options);
// Options: "rate=R" with R 1.0 or more for reversible (lossless) coding, below 1.0 for lossy coding at
// the compression ratio 1/R. 0 on success.
typedef int (*JasImageEncodeFunction)(JasImage* image, JasStream* out, int format, const char* options);
typedef JasImage* (*JasImageCreateFunction)(int count, const JasComponentParams* params, int colourSpace);
typedef void (*JasImageDestroyFunction)(JasImage* image);
// "jp2" (the file format) or "jpc" (a bare code stream); -1 for any other name.
typedef int (*JasImageLookupFormatFunction)(const char* name);
// A stream that vanishes when closed: a file in the temporary folder when one is set, else memory.
typedef JasStream* (*JasStreamTmpfileFunction)(void);
typedef int (*JasStreamCloseFunction)(JasStream* stream);
typedef int64_t (*JasStreamLengthFunction)(JasStream* stream);
// Bytes read or written; fewer at the end of the data or on failure.
typedef int (*JasStreamReadFunction)(JasStream* stream, void* buffer, int count);
typedef int (*JasStreamWriteFunction)(JasStream* stream, const void* buffer, int count);
typedef int (*JasStreamRewindFunction)(JasStream* stream);
// The folder of temporary streams (an 8-bit path of the system's code page); 0 on success.
typedef int (*JasSetTempFolderFunction)(const char* folder);
typedef const char* (*JasGetTempFolderFunction)(void);

#ifdef __cplusplus
}
#endif
