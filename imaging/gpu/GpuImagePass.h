// The image pass runner of the GPU engine: one full-target quad drawn from up to three source views
// into a GPU-held image of format 0 (one target) or 10 (luma and chroma targets). Every entry
// answers false when the GPU cannot do the work; callers then run their CPU paths.
#pragma once

#include <cstdint>

#include "imaging/gpu/GpuDevice.h"
#include "imaging/LImage.h"

struct GpuConstants;
struct GpuShaderRef;

// The shader views of one pass source, with the temporary textures made for it.
class GpuSourceViews {
public:
    int count = 0;
    ID3D11ShaderResourceView* views[3] = {};
    ID3D11Texture2D* temporaries[3] = {};
    LGpuDevice* gpu = nullptr;

    GpuSourceViews() = default;
    ~GpuSourceViews();
    GpuSourceViews(const GpuSourceViews&) = delete;
    GpuSourceViews& operator=(const GpuSourceViews&) = delete;

    // Views of the source image on the pass device (format 0, 10 or CPU-held 8); false when none.
    bool Build(LGpuDevice* passDevice, LImage& source);
};

bool RunImagePassWithConstants(LImage& destination, GpuShaderRef& pass, const GpuConstants* constants, LImage& source,
                               LImage& sizeReference);
bool RunImagePass(LImage& destination, GpuShaderRef& pass, LImage& source, LImage& sizeReference);
// The destination is its own size reference when its descriptor is valid, else the source.
bool RunImagePassAuto(LImage& destination, GpuShaderRef& pass, const GpuConstants* constants, LImage& source);
// Quad vertices: four of (x, y, z, w, u, v) in strip order.
bool RunImagePassInQuad(LImage& destination, GpuShaderRef& pass, LImage& source, const float quad[4][6],
                        LImage& sizeReference, const GpuConstants* constants);
// Rectangles are (x0, y0, x1, y1): the destination's in clip space, the source's in texture coordinates.
bool DrawImageRectOnGpu(LImage& destination, LImage& source, const double sourceRect[4],
                        const double destinationRect[4], LImage& sizeReference);
bool DrawImageRectWithPass(LImage& destination, GpuShaderRef& pass, const GpuConstants* constants, LImage& source,
                           const double sourceRect[4], const double destinationRect[4], LImage& sizeReference);
// Runs a pass from the image into a new image and moves the result into the image.
bool FilterImageOnGpu(GpuShaderRef& pass, LImage& image);
// Clears a GPU-held image (a CPU image of format 0 or 10 is made GPU-held first).
bool FillImageOnGpu(LImage& image, LImageColour colour);
// The pass device of a destination and source: whichever is GPU-held (destination first), else
// the calling thread's.
LGpuDevice* GetPassDevice(LImage& destination, LImage& source);
