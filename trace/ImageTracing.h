// The image tracing pipeline: a bitmap becomes vector elements.
//
// Vectorization mode (detail 0 to 100; the image element's "Use Vectorization of Image" and the
// editor's vectorize prompt): denoise, blur and posterise by the detail, trace in tiles, and make one
// VectorizationPathElement per region, a polygon filled with the region's average colour.
// Shape mode (detail -1; "Auto Trace Image" after its set-up dialog prepared the picture): trace the
// whole picture, simplify and smooth each outline, make white and transparent areas inside a coloured
// one holes of it, and make a filled PenStroke of every remaining region.
// Every step runs inside the caller's task and answers 0 done, 1 stopped, 2 failed.
#pragma once

#include "trace/TraceRequest.h"
#include "trace/PhasedProgress.h"

#include <atomic>
#include <cstdint>

class Element;
class LImage;
class LTaskContext;

// The whole vectorization pipeline on the request's image; its elements go to request.elements. The
// result is also written into *result when given.
int TraceImage(LTaskContext& task, TraceRequest& request, int* result = nullptr);

// Traces image (not the request's own) by the request's detail: in shape mode (detail -1) the
// elements go to shapes, otherwise to request.elements. Sets request.shapeMode.
int TracePaths(LTaskContext& task, TraceRequest& request, LImage& image, Element*& shapes);

// Turns the regions (taken over, regions ends empty) into elements pushed onto the front of out: up to
// 20 workers of at least 20 regions each in vectorization mode, one in shape mode.
int CreateTracedElements(int* result, LTaskContext& task, TracedRegionList& regions, Element*& out,
                         TraceRequest& request);

// How vectorization mode spreads n regions: workers = n / 20, at least 1 and at most 20, each taking
// n / workers regions (the last one also the rest).
void SplitAmongElementWorkers(uint32_t n, uint32_t& workers, uint32_t& each);

// False when both sides are at most 1000 pixels; otherwise true with the size that fits the image
// into 1000 x 1000 keeping its proportions.
bool FitTraceSize(const LImage& image, int32_t& width, int32_t& height);

// The blur of a detail level: box radius (110 - detail) / 20 and 3, 2, 1 or 3 passes each way up to
// detail 30, 60, 90 and above; radius 0 leaves the image as it is. One band per processor.
void GetDetailBlur(int32_t detail, uint32_t& radius, uint32_t& passes);
int BlurForDetail(LTaskContext& task, LImage& image, int32_t detail);

// The colour level of a detail (0 to 5) and what it makes of one byte.
int32_t GetPosteriseLevel(int32_t detail);
uint8_t PosteriseByte(int32_t level, uint8_t value);
// Posterises all four bytes of every pixel of a format-0 image (a stop check every 500 pixels).
int PosteriseImage(LTaskContext& task, LImage& image, int32_t detail);

// Makes the elements of a list of regions; runs on a band-pool worker or the caller.
class TraceWorkerThread {
public:
    Element* output = nullptr; // linked through next; owned until moved out

    // Takes regions over (the list ends empty).
    TraceWorkerThread(TracedRegionList& regions, const TraceRequest& request);
    TraceWorkerThread(const TraceWorkerThread&) = delete;
    TraceWorkerThread& operator=(const TraceWorkerThread&) = delete;
    ~TraceWorkerThread();

    // Makes the elements: 0 done, 1 stopped, 2 when memory ran out.
    int Run(LTaskContext& context);
    void BeginPhase(double share);
    void SetProgress(double fraction);
    double Progress() const { return m_progress.Get(); }
    int Result() const { return m_result; }
    uint32_t CountOutput() const;

private:
    int RunVectorization(LTaskContext& context);
    int RunShapes(LTaskContext& context);

    TracedRegionList m_regions;
    const TraceRequest& m_request;
    PhasedProgress m_progress;
    int m_result = 0;
};

// The tracer the image element calls (elements/images/ImageTracer.h): vectorization of the picture
// at the detail.
int TraceImageForElement(LTaskContext* progress, LImage& picture, int32_t detail, Element*& chain);
// Installs TraceImageForElement as the image element's tracer; hands back the one it replaces.
using ImageTracerEntry = int (*)(LTaskContext*, LImage&, int32_t, Element*&);
ImageTracerEntry InstallImageTracing();

// Frees a chain of elements linked through next.
void DeleteTracedElements(Element* chain);
