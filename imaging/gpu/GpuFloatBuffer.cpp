#include "imaging/gpu/GpuFloatBuffer.h"

#include <cstring>

#include "foundation/memory/ComRelease.h"
#include "imaging/gpu/GpuConstants.h"
#include "imaging/gpu/GpuShaders.h"

namespace {

// Fixed passes of the denoiser: batch normalisation and array resampling.
GpuShaderRef batchNormPass = {{824, 825, -1}, {0, 0, -1}};
GpuShaderRef resampleArrayPass = {{766, 767, -1}, {0, 0, -1}};

LGpuDevice* FloatDevice()
{
    if (!FloatPassesAvailable())
        return nullptr;
    LGpuDevice* gpu = GetFloatPassDevice();
    return gpu && gpu->device ? gpu : nullptr;
}

} // namespace

void GpuFloatBuffer::DropViews()
{
    ReleaseCom(shaderView);
    ReleaseCom(targetView);
}

void GpuFloatBuffer::Release()
{
    DropViews();
    ReleaseCom(texture);
    columns = rows = count = 0;
}

bool GpuFloatBuffer::Init(uint32_t n)
{
    Release();
    if (!FloatPassesAvailable())
        return false;
    return Allocate(n, nullptr);
}

bool GpuFloatBuffer::Allocate(uint32_t n, const float* data)
{
    if (n == 0) {
        Release();
        return true;
    }
    LGpuDevice* gpu = FloatDevice();
    if (!gpu)
        return false;
    bool uploadAfter = data != nullptr;
    if (!texture || Capacity() < n) {
        uint32_t limit = GetGpuMaxTextureSize();
        if (limit == 0)
            return false;
        uint32_t newColumns = n < limit ? n : limit;
        uint32_t newRows = (n + newColumns - 1) / newColumns;
        if (newRows > limit)
            return false;
        D3D11_TEXTURE2D_DESC description = {};
        description.Width = newColumns;
        description.Height = newRows;
        description.MipLevels = 1;
        description.ArraySize = 1;
        description.Format = DXGI_FORMAT_R32_FLOAT;
        description.SampleDesc.Count = 1;
        description.Usage = D3D11_USAGE_DEFAULT;
        description.BindFlags = D3D11_BIND_SHADER_RESOURCE | D3D11_BIND_RENDER_TARGET | D3D11_BIND_UNORDERED_ACCESS;
        // The data goes in as initial content only when it fills the texture exactly.
        bool exact = data && uint64_t(newColumns) * newRows == n;
        D3D11_SUBRESOURCE_DATA initial = {data, newColumns * 4, newColumns * newRows * 4};
        ID3D11Texture2D* created = nullptr;
        if (FAILED(gpu->device->CreateTexture2D(&description, exact ? &initial : nullptr, &created)) || !created)
            return false;
        Release();
        texture = created;
        columns = newColumns;
        rows = newRows;
        uploadAfter = data && !exact;
    }
    count = n;
    if (uploadAfter && !Upload(0, n, data)) {
        Release();
        return false;
    }
    return true;
}

bool GpuFloatBuffer::Resize(uint32_t n)
{
    if (texture && n <= Capacity() && n >= Capacity() / 4 && n > 0) {
        count = n;
        return true;
    }
    ID3D11Texture2D* oldTexture = texture;
    uint32_t oldColumns = columns, oldRows = rows, oldCount = count;
    DropViews();
    texture = nullptr;
    columns = rows = count = 0;
    if (Allocate(n, nullptr)) {
        ReleaseCom(oldTexture);
        return true;
    }
    texture = oldTexture;
    columns = oldColumns;
    rows = oldRows;
    count = oldCount;
    return false;
}

bool GpuFloatBuffer::Ensure(uint32_t n)
{
    if (IsValid() && Capacity() == n)
        return true;
    Release();
    GpuFloatBuffer fresh;
    bool made = fresh.Init(n);
    fresh.MoveTo(*this);
    return made;
}

bool GpuFloatBuffer::UploadRun(LGpuDevice& gpu, uint32_t first, uint32_t n, const float* values)
{
    uint32_t row = first / columns, column = first % columns;
    if (column != 0 && column + n > columns) {
        uint32_t rest = columns - column;
        return UploadRun(gpu, first, rest, values) && UploadRun(gpu, first + rest, n - rest, values + rest);
    }
    if (column == 0 && n >= columns) {
        uint32_t wholeRows = n / columns;
        D3D11_BOX box = {0, row, 0, columns, row + wholeRows, 1};
        gpu.context->UpdateSubresource(texture, 0, &box, values, columns * 4, 0);
        uint32_t done = wholeRows * columns;
        return done == n || UploadRun(gpu, first + done, n - done, values + done);
    }
    D3D11_BOX box = {column, row, 0, column + n, row + 1, 1};
    gpu.context->UpdateSubresource(texture, 0, &box, values, n * 4, 0);
    return true;
}

bool GpuFloatBuffer::Upload(uint32_t first, uint32_t n, const float* values)
{
    LGpuDevice* gpu = FloatDevice();
    if (!gpu || !IsValid() || n == 0 || !values || uint64_t(first) + n > count)
        return false;
    gpu->Enter();
    bool done = UploadRun(*gpu, first, n, values);
    gpu->Leave();
    return done;
}

bool GpuFloatBuffer::Download(float* values, uint32_t n)
{
    LGpuDevice* gpu = FloatDevice();
    if (!gpu || !IsValid() || n > count || !values)
        return false;
    D3D11_TEXTURE2D_DESC description;
    texture->GetDesc(&description);
    description.Usage = D3D11_USAGE_STAGING;
    description.BindFlags = 0;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    description.MiscFlags = 0;
    ID3D11Texture2D* staging = nullptr;
    if (FAILED(gpu->device->CreateTexture2D(&description, nullptr, &staging)) || !staging)
        return false;
    gpu->Enter();
    gpu->context->CopyResource(staging, texture);
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    HRESULT hr = gpu->context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped);
    gpu->Leave();
    bool done = SUCCEEDED(hr) && mapped.pData && mapped.RowPitch >= 4;
    if (done) {
        const auto* source = static_cast<const uint8_t*>(mapped.pData);
        if (mapped.RowPitch == columns * 4) {
            memcpy(values, source, size_t(n) * 4);
        } else {
            for (uint32_t done = 0; done < n; source += mapped.RowPitch) {
                uint32_t part = n - done < columns ? n - done : columns;
                memcpy(values + done, source, size_t(part) * 4);
                done += part;
            }
        }
    }
    if (SUCCEEDED(hr)) {
        gpu->Enter();
        gpu->context->Unmap(staging, 0);
        gpu->Leave();
    }
    staging->Release();
    return done;
}

bool GpuFloatBuffer::Fill(float value)
{
    LGpuDevice* gpu = FloatDevice();
    ID3D11RenderTargetView* target = gpu && IsValid() ? GetTargetView() : nullptr;
    if (!target)
        return false;
    const float clear[4] = {value, 0, 0, 1};
    gpu->Enter();
    gpu->context->ClearRenderTargetView(target, clear);
    gpu->context->Flush();
    gpu->Leave();
    return true;
}

bool GpuFloatBuffer::CopyFrom(GpuFloatBuffer& source)
{
    if (&source == this)
        return true;
    if (source.count == 0) {
        Release();
        return true;
    }
    LGpuDevice* gpu = FloatDevice();
    if (!gpu || !source.texture)
        return false;
    D3D11_TEXTURE2D_DESC description;
    source.texture->GetDesc(&description);
    ID3D11Texture2D* copy = nullptr;
    if (FAILED(gpu->device->CreateTexture2D(&description, nullptr, &copy)) || !copy)
        return false;
    gpu->Enter();
    gpu->context->CopyResource(copy, source.texture);
    gpu->Leave();
    Release();
    texture = copy;
    columns = source.columns;
    rows = source.rows;
    count = source.count;
    return true;
}

void GpuFloatBuffer::MoveTo(GpuFloatBuffer& destination)
{
    if (&destination == this)
        return;
    destination.Release();
    destination.texture = texture;
    destination.shaderView = shaderView;
    destination.targetView = targetView;
    destination.columns = columns;
    destination.rows = rows;
    destination.count = count;
    texture = nullptr;
    shaderView = nullptr;
    targetView = nullptr;
    columns = rows = count = 0;
}

ID3D11ShaderResourceView* GpuFloatBuffer::GetShaderView()
{
    LGpuDevice* gpu = FloatDevice();
    if (!shaderView && gpu && texture) {
        D3D11_SHADER_RESOURCE_VIEW_DESC description = {};
        description.Format = DXGI_FORMAT_R32_FLOAT;
        description.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
        description.Texture2D.MipLevels = 1;
        if (FAILED(gpu->device->CreateShaderResourceView(texture, &description, &shaderView)))
            shaderView = nullptr;
    }
    return shaderView;
}

ID3D11RenderTargetView* GpuFloatBuffer::GetTargetView()
{
    LGpuDevice* gpu = FloatDevice();
    if (!targetView && gpu && texture) {
        D3D11_RENDER_TARGET_VIEW_DESC description = {};
        description.Format = DXGI_FORMAT_R32_FLOAT;
        description.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
        if (FAILED(gpu->device->CreateRenderTargetView(texture, &description, &targetView)))
            targetView = nullptr;
    }
    return targetView;
}

void FillArrayDescriptor(const GpuFloatBuffer& buffer, GpuArrayDescriptor& record)
{
    record.columns = int32_t(buffer.columns);
    record.rows = int32_t(buffer.rows);
    record.count = int32_t(buffer.count);
    record.inverseCount = buffer.count ? 1.0f / float(buffer.count) : 0.0f;
    record.columnsF = float(buffer.columns);
    record.rowsF = float(buffer.rows);
    record.inverseColumns = buffer.columns ? 1.0f / float(buffer.columns) : 0.0f;
    record.inverseRows = buffer.rows ? 1.0f / float(buffer.rows) : 0.0f;
}

int32_t AppendArrayDescriptor(GpuConstants& constants, const GpuFloatBuffer& buffer)
{
    if (!buffer.IsValid() || buffer.columns == 0 || buffer.rows == 0 || buffer.count == 0)
        return -1;
    GpuArrayDescriptor record;
    FillArrayDescriptor(buffer, record);
    return constants.AppendBlock(sizeof(record), &record);
}

bool RunFloatPass(GpuShaderRef& pass, GpuFloatBuffer& output, ID3D11ShaderResourceView* const* inputs,
                  uint32_t inputCount, const GpuConstants* constants)
{
    LGpuDevice* gpu = FloatDevice();
    if (!gpu || !output.IsValid() || inputCount > 8)
        return false;
    ID3D11RenderTargetView* target = output.GetTargetView();
    bool owned = false;
    ID3D11PixelShader* shader = target ? GetPassShader(*gpu, pass.main, owned) : nullptr;
    if (!shader || !gpu->transformBuffer)
        return false;
    ID3D11SamplerState* sampler = GetFloatPassSampler();
    ID3D11ShaderResourceView* noViews[8] = {};
    ID3D11Buffer* noBuffer = nullptr;
    gpu->Enter();
    gpu->context->PSSetSamplers(0, 1, &sampler);
    if (inputCount)
        gpu->context->PSSetShaderResources(0, inputCount, inputs);
    else
        gpu->context->PSSetShaderResources(0, 8, noViews);
    bool ready = true;
    if (constants) {
        D3D11_MAPPED_SUBRESOURCE mapped = {};
        ready = constants->length <= kGpuPassConstantBytes &&
                SUCCEEDED(gpu->context->Map(gpu->passConstantBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped));
        if (ready) {
            memcpy(mapped.pData, constants->bytes, constants->length);
            gpu->context->Unmap(gpu->passConstantBuffer, 0);
            gpu->context->PSSetConstantBuffers(0, 1, &gpu->passConstantBuffer);
        }
    }
    if (ready) {
        gpu->context->OMSetRenderTargets(1, &target, nullptr);
        gpu->context->PSSetShader(shader, nullptr, 0);
        gpu->context->VSSetShader(gpu->vertexShader, nullptr, 0);
        gpu->context->IASetInputLayout(gpu->inputLayout);
        gpu->context->VSSetConstantBuffers(0, 1, &gpu->transformBuffer);
        D3D11_VIEWPORT viewport = {0, 0, float(output.columns), float(output.rows), 0, 1};
        UINT stride = gpu->VertexStride(), offset = 0;
        gpu->context->RSSetState(gpu->rasterizerState);
        gpu->context->RSSetViewports(1, &viewport);
        gpu->context->IASetVertexBuffers(0, 1, &gpu->quadVertexBuffer, &stride, &offset);
        gpu->context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
        gpu->context->Draw(4, 0);
        ID3D11Buffer* noVertices = nullptr;
        UINT zero = 0;
        gpu->context->IASetVertexBuffers(0, 1, &noVertices, &zero, &zero);
    }
    ID3D11SamplerState* noSampler = nullptr;
    gpu->context->PSSetShaderResources(0, 8, noViews);
    gpu->context->PSSetSamplers(0, 1, &noSampler);
    gpu->context->PSSetConstantBuffers(0, 1, &noBuffer);
    gpu->context->OMSetRenderTargets(0, nullptr, nullptr);
    gpu->context->VSSetConstantBuffers(0, 1, &noBuffer);
    gpu->context->IASetInputLayout(nullptr);
    gpu->context->VSSetShader(nullptr, nullptr, 0);
    gpu->context->PSSetShader(nullptr, nullptr, 0);
    gpu->context->Flush();
    gpu->Leave();
    if (owned)
        shader->Release();
    return ready;
}

bool RunFloatPass1(GpuShaderRef& pass, GpuFloatBuffer& output, GpuFloatBuffer& input)
{
    ID3D11ShaderResourceView* views[1] = {input.GetShaderView()};
    return views[0] && RunFloatPass(pass, output, views, 1, nullptr);
}

bool RunFloatPass2(GpuShaderRef& pass, GpuFloatBuffer& output, GpuFloatBuffer& first, GpuFloatBuffer& second,
                   const GpuConstants* constants)
{
    ID3D11ShaderResourceView* views[2] = {first.GetShaderView(), second.GetShaderView()};
    return views[0] && views[1] && RunFloatPass(pass, output, views, 2, constants);
}

bool RunFloatPass3(GpuShaderRef& pass, GpuFloatBuffer& output, GpuFloatBuffer& first, GpuFloatBuffer& second,
                   GpuFloatBuffer& third, const GpuConstants* constants)
{
    ID3D11ShaderResourceView* views[3] = {first.GetShaderView(), second.GetShaderView(), third.GetShaderView()};
    return views[0] && views[1] && views[2] && RunFloatPass(pass, output, views, 3, constants);
}

bool RunBatchNormPass(GpuFloatBuffer& output, GpuFloatBuffer& input, GpuFloatBuffer& mean, GpuFloatBuffer& variance,
                      GpuFloatBuffer& scale, GpuFloatBuffer& bias, const GpuConstants* constants)
{
    ID3D11ShaderResourceView* views[5] = {input.GetShaderView(), mean.GetShaderView(), variance.GetShaderView(),
                                          scale.GetShaderView(), bias.GetShaderView()};
    for (auto* view : views)
        if (!view)
            return false;
    return RunFloatPass(batchNormPass, output, views, 5, constants);
}

bool RunResampleArrayPass(GpuFloatBuffer& output, GpuFloatBuffer& input, const GpuConstants* constants)
{
    ID3D11ShaderResourceView* views[1] = {input.GetShaderView()};
    return views[0] && RunFloatPass(resampleArrayPass, output, views, 1, constants);
}
