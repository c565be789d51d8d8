// One frame of an image file by number: the request the editor uses to open or insert a picture, the
// factory that makes the frame source of a file's type, and the sources of this library: the pages of
// a TIFF through GDI+, and every single-picture format through the decode dispatcher. SVG, HEIF and
// PDF sources register their factories when their readers are built; until then those types fail.
// Results: 0 done, 1 stopped, 2 failed.
#pragma once

#include "foundation/files/Paths.h"
#include "imaging/FrameSource.h"
#include "imaging/LImage.h"

#include <windows.h>
#include <objidl.h>

#include <cstdint>

class LFileReadStream;
class LTaskContext;
class PdfDocumentContext;

struct ImageFrameRequest {
    wchar_t path[kPathChars];
    uint32_t openWaitMs;
    uint32_t frameNumber;           // 1-based
    PdfDocumentContext* pdfContext; // not owned; handed only to the PDF pages source
    LImage* target;
    int32_t frameBits;   // out: bits per pixel of the frame read
    uint32_t frameCount; // out: frames in the file

    // Open wait 3000, frame 1, outputs 0.
    void Init(const wchar_t* sourcePath, LImage* image, PdfDocumentContext* context);
};

// Lives for one load: the resolutions of vector sources, the stream file-based sources read through
// and the source it owns.
struct ImageFrameSourceHolder {
    double xResolution = 72.0;
    double yResolution = 72.0;
    LFileReadStream* stream = nullptr;
    FrameSource* source = nullptr;

    // Makes the stream; false when it cannot be allocated.
    bool Init();
    ~ImageFrameSourceHolder();
};

// The editor's entry: opens the file, stores its frame count, then reads the frame asked for. A
// frame number of 0 or above the count gives 2 after the count was stored.
int LoadImageFrame(LTaskContext* task, ImageFrameRequest& request);
// The source of a path by its extension; a code outside 0 to 37 gives 2.
int OpenImageFrameSource(ImageFrameSourceHolder& holder, LTaskContext* task, const wchar_t* path, uint32_t openWaitMs);
// Makes and opens the source of a format code: 36 pages of a TIFF, 3, 8 and 34 through the
// registered factories, any other code one decoded picture.
int CreateFrameSource(ImageFrameSourceHolder& holder, LTaskContext* task, const wchar_t* path, uint32_t openWaitMs,
                      int32_t code, PdfDocumentContext* pdfContext);
// Closes and deletes the holder's source, then closes its file.
void CloseImageFrameSource(ImageFrameSourceHolder& holder);

// The source factories of the formats whose readers live elsewhere (HEIF 3, PDF 8, SVG 34). A factory
// makes an unopened source; null means it could not. For every code but PDF the holder's stream is
// open on the path. Registered at start-up; null removes one.
using FrameSourceFactory = FrameSource* (*)(ImageFrameSourceHolder& holder, const wchar_t* path,
                                            PdfDocumentContext* pdfContext);
void RegisterFrameSourceFactory(int32_t code, FrameSourceFactory factory);

// The frames of a multi-frame file through GDI+, over the holder's stream.
class GdiplusFrameSource : public FrameSource {
public:
    // mode 1: resolution from GDI+; 2 (TIFF): from the file's resolution tags (0 when there are none).
    GdiplusFrameSource(uint32_t owner, IStream* stream, int32_t resolutionMode);
    int Open(LTaskContext* task) override;
    int ReadFrame(LTaskContext* task, uint32_t index, LImage& destination) override;
    void Close() override {}

private:
    IStream* m_stream; // the holder's; not owned
    int32_t m_resolutionMode;
    uint32_t m_reserved = 0;
};

// The pages of a TIFF file: forwards to the GDI+ source it owns.
class TiffFrameSource : public FrameSource {
public:
    TiffFrameSource(uint32_t owner, IStream* stream);
    ~TiffFrameSource() override;
    int Open(LTaskContext* task) override;
    void GetSelfPair(FrameSourcePair& out) override;
    uint32_t GetFrameCount() const override;
    LImageFormat GetFrameFormat(uint32_t index) const override;
    int32_t GetFrameBitDepth(uint32_t index) const override;
    int ReadFrame(LTaskContext* task, uint32_t index, LImage& destination) override;
    void Close() override;

private:
    GdiplusFrameSource* m_pages;
};

// One picture decoded by the dispatcher in Open and handed over without a copy by the first
// ReadFrame; a later ReadFrame decodes again.
class DecodedImageFrameSource : public FrameSource {
public:
    DecodedImageFrameSource(int32_t code, LFileReadStream* stream);
    int Open(LTaskContext* task) override;
    int ReadFrame(LTaskContext* task, uint32_t index, LImage& destination) override;
    void Close() override {}

private:
    int Decode(LTaskContext* task, LImage& target, int32_t* sourceBits);

    LFileReadStream* m_stream; // the holder's; not owned
    LImage m_cached;
};
