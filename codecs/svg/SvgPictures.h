#pragma once
// SVG files as pictures: the decoder of format code 34 (the document rendered at its natural size and
// 96 dots per inch) and the frame source that opens an SVG file as one frame.
#include "imaging/FrameSource.h"
#include "imaging/LImage.h"

#include "foundation/files/Paths.h"

#include <cstdint>

class LMemoryReadStreamBase;
class LTaskContext;

// The document read from an SVG file's bytes (images from data: URIs only), rendered at 96 dots per
// inch into the target: 0 done, 1 stopped, 2 failed.
int DecodeSvgPicture(LMemoryReadStreamBase& source, LImage& target, LTaskContext* task);

// One frame: the document read in Open (images under the file's folder or from data: URIs) and
// rendered at its natural size at the holder's horizontal resolution; ReadFrame hands the picture over.
class SvgFrameSource : public FrameSource {
public:
    SvgFrameSource(const wchar_t* path, double xResolution, double yResolution);
    int Open(LTaskContext* task) override;
    int ReadFrame(LTaskContext* task, uint32_t index, LImage& destination) override;
    void Close() override {}

private:
    int Render(LTaskContext* task, LImage& target);

    double m_xResolution;
    double m_yResolution;
    int32_t m_reserved[2] = {0, 0};
    wchar_t m_path[kPathChars];
    LImage m_cached;
};

// Puts the decoder (code 34) into the codec table and the frame source into the frame-source factory.
void RegisterSvgPictures();
