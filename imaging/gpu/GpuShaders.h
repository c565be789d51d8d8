// Compiled pass shaders stored as RCDATA resources, their pass references and the loader that fills
// each device's shader table on first use.
#pragma once

#include <cstdint>

class LGpuDevice;
struct ID3D11PixelShader;

// One shader of a pass: the resource used at feature level 11_0 or higher, the one used below,
// and the slot index in every device's table (-1 until first use).
struct GpuShaderEntry {
    int32_t level11Name;
    int32_t belowName;
    int32_t slot;
};

// A pass: the main shader and, for NV12 output, the shader of the chroma target ({0, 0, -1} when absent).
struct GpuShaderRef {
    GpuShaderEntry main;
    GpuShaderEntry second;

    bool HasSecond() const { return second.level11Name != 0 || second.belowName != 0; }
};

// The passes with callers in the program.
namespace GpuPass {
extern GpuShaderRef inversion;        // 573 / 572
extern GpuShaderRef copy;             // 539 / 538: source format 0
extern GpuShaderRef copyNv12;         // 539 / 538 with 541 / 540: source format 10
extern GpuShaderRef copyPlanar;       // 639 / 638 with 637 / 636: source format 8
extern GpuShaderRef nv12ToRgb;        // 583 / 634
extern GpuShaderRef rgbToNv12;        // 603 / 602 with 601 / 600
extern GpuShaderRef planarToRgb;      // 635 / 658 (its own resource below level 11)
extern GpuShaderRef resampleFilter;   // 640 / 641 with 642 / 643
extern GpuShaderRef resampleBilinear; // 644 / 645 with 646 / 647
extern GpuShaderRef blurFirst;        // 511 / 510: along rows
extern GpuShaderRef blurSecond;       // 513 / 512: along columns
extern GpuShaderRef colourTransform;  // 557 / 556: matColorTransform (64 bytes)
extern GpuShaderRef saturation;       // 607 / 606: fSaturation
extern GpuShaderRef bounds;           // 503 / 502: LowerBoundsRGB, UpperBoundsRGB
} // namespace GpuPass

// The code of an RCDATA shader resource of the program's module; false when it is missing.
bool FindShaderResource(int32_t name, const void*& code, uint32_t& size);

// The pixel shader of an entry on a device, loaded and stored in the device's table on first use;
// null when the resource is missing or creation fails. Shaders beyond the table are returned
// unstored: the caller then owns the returned reference (ownedByCaller is set).
ID3D11PixelShader* GetPassShader(LGpuDevice& gpu, GpuShaderEntry& entry, bool& ownedByCaller);
