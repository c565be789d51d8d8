// Float arrays of the denoiser held on the GPU: one-channel R32_FLOAT textures filled and read
// back from the CPU, and float passes that draw one quad into an array's texture from up to five
// input arrays. Everything runs on the float-pass device; every entry fails without it.
#pragma once

#include <cstdint>

#include "imaging/gpu/GpuDevice.h"

struct GpuConstants;
struct GpuShaderRef;

class GpuFloatBuffer {
public:
    ID3D11Texture2D* texture = nullptr;
    uint32_t columns = 0;
    uint32_t rows = 0;
    uint32_t count = 0;
    ID3D11ShaderResourceView* shaderView = nullptr;
    ID3D11RenderTargetView* targetView = nullptr;

    GpuFloatBuffer() = default;
    ~GpuFloatBuffer() { Release(); }
    GpuFloatBuffer(const GpuFloatBuffer&) = delete;
    GpuFloatBuffer& operator=(const GpuFloatBuffer&) = delete;

    bool Init(uint32_t n);
    bool Allocate(uint32_t n, const float* data);
    bool Resize(uint32_t n);
    bool Ensure(uint32_t n);
    bool Upload(uint32_t first, uint32_t n, const float* values);
    bool Download(float* values, uint32_t n);
    bool Fill(float value);
    bool CopyFrom(GpuFloatBuffer& source);
    void MoveTo(GpuFloatBuffer& destination);
    void Release();
    uint32_t Capacity() const { return columns * rows; }
    bool IsValid() const { return texture && count > 0 && uint64_t(columns) * rows >= count; }
    ID3D11ShaderResourceView* GetShaderView();
    ID3D11RenderTargetView* GetTargetView();

private:
    void DropViews();
    bool UploadRun(LGpuDevice& gpu, uint32_t first, uint32_t n, const float* values);
};

// The 32-byte descriptor of an array: columns, rows, count (int32), 1 / count, columns, rows,
// 1 / columns, 1 / rows (float).
struct GpuArrayDescriptor {
    int32_t columns, rows, count;
    float inverseCount, columnsF, rowsF, inverseColumns, inverseRows;
};
static_assert(sizeof(GpuArrayDescriptor) == 32, "array descriptors are 32 bytes");

int32_t AppendArrayDescriptor(GpuConstants& constants, const GpuFloatBuffer& buffer);
void FillArrayDescriptor(const GpuFloatBuffer& buffer, GpuArrayDescriptor& record);

bool RunFloatPass(GpuShaderRef& pass, GpuFloatBuffer& output, ID3D11ShaderResourceView* const* inputs,
                  uint32_t inputCount, const GpuConstants* constants);
bool RunFloatPass1(GpuShaderRef& pass, GpuFloatBuffer& output, GpuFloatBuffer& input);
bool RunFloatPass2(GpuShaderRef& pass, GpuFloatBuffer& output, GpuFloatBuffer& first, GpuFloatBuffer& second,
                   const GpuConstants* constants);
bool RunFloatPass3(GpuShaderRef& pass, GpuFloatBuffer& output, GpuFloatBuffer& first, GpuFloatBuffer& second,
                   GpuFloatBuffer& third, const GpuConstants* constants);
bool RunBatchNormPass(GpuFloatBuffer& output, GpuFloatBuffer& input, GpuFloatBuffer& mean, GpuFloatBuffer& variance,
                      GpuFloatBuffer& scale, GpuFloatBuffer& bias, const GpuConstants* constants);
bool RunResampleArrayPass(GpuFloatBuffer& output, GpuFloatBuffer& input, const GpuConstants* constants);
