#include "imaging/gpu/GpuImagePass.h"

#include <cstring>

#include "foundation/memory/ComRelease.h"
#include "foundation/memory/LMemory.h"
#include "imaging/gpu/GpuConstants.h"
#include "imaging/gpu/GpuShaders.h"
#include "imaging/gpu/GpuTextures.h"
#include "imaging/PixelFormat.h"

namespace {

GpuTextureStorage* TextureOf(LImage& image)
{
    return image.IsGpuHeld() ? static_cast<GpuTextureStorage*>(image.storage) : nullptr;
}

ID3D11ShaderResourceView* MakeView(LGpuDevice& gpu, ID3D11Texture2D* texture, DXGI_FORMAT format)
{
    D3D11_SHADER_RESOURCE_VIEW_DESC description = {};
    description.Format = format;
    description.ViewDimension = D3D11_SRV_DIMENSION_TEXTURE2D;
    description.Texture2D.MipLevels = 1;
    ID3D11ShaderResourceView* view = nullptr;
    if (FAILED(gpu.device->CreateShaderResourceView(texture, &description, &view)))
        return nullptr;
    return view;
}

ID3D11RenderTargetView* MakeTarget(LGpuDevice& gpu, ID3D11Texture2D* texture, DXGI_FORMAT format)
{
    D3D11_RENDER_TARGET_VIEW_DESC description = {};
    description.Format = format;
    description.ViewDimension = D3D11_RTV_DIMENSION_TEXTURE2D;
    ID3D11RenderTargetView* view = nullptr;
    if (FAILED(gpu.device->CreateRenderTargetView(texture, &description, &view)))
        return nullptr;
    return view;
}

// One R8 plane as a temporary texture of the pass.
ID3D11Texture2D* MakePlaneTexture(LGpuDevice& gpu, const uint8_t* pixels, uint32_t pitch, uint32_t width,
                                  uint32_t height)
{
    D3D11_SUBRESOURCE_DATA initial = {pixels, pitch, pitch * height};
    GpuTextureStorage* storage = CreateGpuTexture(&gpu, DXGI_FORMAT_R8_UNORM, width, height, &initial);
    if (!storage)
        return nullptr;
    ID3D11Texture2D* texture = storage->texture;
    storage->texture = nullptr;
    delete storage;
    return texture;
}

bool CopyConstants(LGpuDevice& gpu, const GpuConstants& constants)
{
    D3D11_BUFFER_DESC description;
    gpu.passConstantBuffer->GetDesc(&description);
    if (description.ByteWidth < constants.length || description.Usage != D3D11_USAGE_DYNAMIC)
        return false;
    D3D11_MAPPED_SUBRESOURCE mapped = {};
    if (FAILED(gpu.context->Map(gpu.passConstantBuffer, 0, D3D11_MAP_WRITE_DISCARD, 0, &mapped)) || !mapped.pData)
        return false;
    memcpy(mapped.pData, constants.bytes, constants.length);
    gpu.context->Unmap(gpu.passConstantBuffer, 0);
    return true;
}

ID3D11Buffer* MakeQuadBuffer(LGpuDevice& gpu, const float quad[4][6])
{
    float wide[4][8] = {};
    for (int v = 0; v < 4; ++v)
        for (int i = 0; i < 6; ++i)
            wide[v][i] = quad[v][i];
    bool widen = gpu.VertexStride() == 32;
    D3D11_BUFFER_DESC description = {};
    description.ByteWidth = widen ? sizeof(wide) : sizeof(float) * 24;
    description.Usage = D3D11_USAGE_IMMUTABLE;
    description.BindFlags = D3D11_BIND_VERTEX_BUFFER;
    D3D11_SUBRESOURCE_DATA initial = {widen ? static_cast<const void*>(wide) : static_cast<const void*>(quad), 0, 0};
    ID3D11Buffer* buffer = nullptr;
    if (FAILED(gpu.device->CreateBuffer(&description, &initial, &buffer)))
        return nullptr;
    return buffer;
}

// Holds a shader that did not fit the device table until the pass ends.
struct ShaderHold {
    ID3D11PixelShader* shader = nullptr;
    bool owned = false;
    ~ShaderHold()
    {
        if (owned && shader)
            shader->Release();
    }
};

void UnbindAll(LGpuDevice& gpu)
{
    ID3D11ShaderResourceView* noViews[8] = {};
    ID3D11SamplerState* noSampler = nullptr;
    ID3D11Buffer* noBuffer = nullptr;
    gpu.context->PSSetShaderResources(0, 8, noViews);
    gpu.context->PSSetSamplers(0, 1, &noSampler);
    gpu.context->PSSetConstantBuffers(0, 1, &noBuffer);
    gpu.context->OMSetRenderTargets(0, nullptr, nullptr);
    gpu.context->VSSetConstantBuffers(0, 1, &noBuffer);
    gpu.context->IASetInputLayout(nullptr);
    gpu.context->VSSetShader(nullptr, nullptr, 0);
    gpu.context->PSSetShader(nullptr, nullptr, 0);
}

void DrawQuad(LGpuDevice& gpu, ID3D11Buffer* quad, float width, float height)
{
    D3D11_VIEWPORT viewport = {0, 0, width, height, 0, 1};
    UINT stride = gpu.VertexStride(), offset = 0;
    gpu.context->RSSetState(gpu.rasterizerState);
    gpu.context->RSSetViewports(1, &viewport);
    gpu.context->IASetVertexBuffers(0, 1, &quad, &stride, &offset);
    gpu.context->IASetPrimitiveTopology(D3D11_PRIMITIVE_TOPOLOGY_TRIANGLESTRIP);
    gpu.context->Draw(4, 0);
}

// The pass itself on a destination that is already GPU-held on the device.
bool DrawPass(LImage& destination, LGpuDevice& gpu, GpuShaderRef& pass, GpuSourceViews& views,
              const GpuConstants* constants, ID3D11Buffer* quad, ID3D11Buffer* transform)
{
    GpuTextureStorage* target = TextureOf(destination);
    if (!target || target->deviceSlot != &gpu || !PrepareTextureForWriting(*target))
        return false;
    bool nv12 = destination.format.format == kPixelFormatNv12;
    if (!nv12 && destination.format.format != kPixelFormatBGRA32)
        return false;
    if (nv12 && !HasSharedNv12())
        return false;
    ID3D11RenderTargetView* luma =
            MakeTarget(gpu, target->texture, nv12 ? DXGI_FORMAT_R8_UNORM : DXGI_FORMAT_B8G8R8A8_UNORM);
    ID3D11RenderTargetView* chroma = nv12 ? MakeTarget(gpu, target->texture, DXGI_FORMAT_R8G8_UNORM) : nullptr;
    ShaderHold main, second;
    main.shader = GetPassShader(gpu, pass.main, main.owned);
    if (nv12 && pass.HasSecond())
        second.shader = GetPassShader(gpu, pass.second, second.owned);
    bool ready = luma && (!nv12 || chroma) && main.shader && (!nv12 || !pass.HasSecond() || second.shader);
    bool drawn = false;
    if (ready) {
        gpu.Enter();
        ID3D11ShaderResourceView* noViews[8] = {};
        gpu.context->PSSetShaderResources(0, 8, noViews);
        gpu.context->PSSetShader(main.shader, nullptr, 0);
        gpu.context->PSSetShaderResources(0, UINT(views.count), views.views);
        bool constantsReady = true;
        if (constants) {
            constantsReady = CopyConstants(gpu, *constants);
            if (constantsReady)
                gpu.context->PSSetConstantBuffers(0, 1, &gpu.passConstantBuffer);
        }
        if (constantsReady) {
            gpu.context->OMSetRenderTargets(1, &luma, nullptr);
            gpu.context->VSSetShader(gpu.vertexShader, nullptr, 0);
            gpu.context->IASetInputLayout(gpu.inputLayout);
            ID3D11Buffer* vertexConstants = transform ? transform : gpu.transformBuffer;
            gpu.context->VSSetConstantBuffers(0, 1, &vertexConstants);
            ID3D11Buffer* vertices = quad ? quad : gpu.quadVertexBuffer;
            DrawQuad(gpu, vertices, float(target->width), float(target->height));
            if (nv12) {
                gpu.context->OMSetRenderTargets(1, &chroma, nullptr);
                if (second.shader) {
                    gpu.context->PSSetShader(second.shader, nullptr, 0);
                    DrawQuad(gpu, vertices, float(target->width / 2), float(target->height / 2));
                } else {
                    const float neutral[4] = {0.5f, 0.5f, 0.5f, 0.5f};
                    gpu.context->ClearRenderTargetView(chroma, neutral);
                }
            }
            drawn = true;
        }
        UnbindAll(gpu);
        gpu.context->Flush();
        gpu.Leave();
    }
    ReleaseCom(luma);
    ReleaseCom(chroma);
    return drawn;
}

bool RunPassOnDevice(LImage& destination, GpuShaderRef& pass, const GpuConstants* constants, LImage& source,
                     LImage& sizeReference, ID3D11Buffer* (*makeQuad)(LGpuDevice&, const void*), const void* quadData)
{
    if (!LGpuDevice::IsAvailable() || !source.IsValid() || !sizeReference.format.IsValid())
        return false;
    if (&destination == &source)
        return false;
    LGpuDevice* gpu = GetPassDevice(destination, source);
    if (!gpu || !gpu->device)
        return false;
    GpuSourceViews views;
    if (!views.Build(gpu, source))
        return false;
    if (!destination.CreateOnGpuLike(sizeReference, gpu))
        return false;
    ID3D11Buffer* quad = makeQuad ? makeQuad(*gpu, quadData) : nullptr;
    if (makeQuad && !quad)
        return false;
    bool done = DrawPass(destination, *gpu, pass, views, constants, quad, nullptr);
    ReleaseCom(quad);
    return done;
}

ID3D11Buffer* QuadFromVertices(LGpuDevice& gpu, const void* data)
{
    return MakeQuadBuffer(gpu, static_cast<const float(*)[6]>(data));
}

// BT.601 video range, from 0..1 colour channels.
void ColourToYuvVideo(LImageColour colour, float& y, float& cb, float& cr)
{
    float b = float(colour & 0xFF) / 255.0f, g = float((colour >> 8) & 0xFF) / 255.0f,
          r = float((colour >> 16) & 0xFF) / 255.0f;
    y = 0.25678822f * r + 0.5041294f * g + 0.09790588f * b + 0.0627451f;
    cb = -0.14822291f * r - 0.2909928f * g + 0.4392157f * b + 0.5019608f;
    cr = 0.4392157f * r - 0.36778834f * g - 0.071427375f * b + 0.5019608f;
}

} // namespace

GpuSourceViews::~GpuSourceViews()
{
    for (auto& view : views)
        ReleaseCom(view);
    for (auto& texture : temporaries)
        ReleaseCom(texture);
}

bool GpuSourceViews::Build(LGpuDevice* passDevice, LImage& source)
{
    gpu = passDevice;
    if (!gpu || !gpu->device || !source.IsValid())
        return false;
    int32_t format = source.format.format;
    bool nv12Views = format == kPixelFormatNv12 && HasSharedNv12();
    if (format == kPixelFormatBGRA32 || nv12Views) {
        ID3D11Texture2D* texture = nullptr;
        GpuTextureStorage* held = TextureOf(source);
        if (held && OpenOnDevice(*held, gpu)) {
            texture = held->texture;
        } else {
            GpuTextureStorage* upload = held ? CloneTextureToDevice(gpu, *held) : UploadImageTexture(gpu, source);
            if (!upload)
                return false;
            texture = temporaries[0] = upload->texture;
            upload->texture = nullptr;
            delete upload;
        }
        if (format == kPixelFormatBGRA32) {
            views[0] = MakeView(*gpu, texture, DXGI_FORMAT_B8G8R8A8_UNORM);
            count = views[0] ? 1 : 0;
        } else {
            views[0] = MakeView(*gpu, texture, DXGI_FORMAT_R8_UNORM);
            views[1] = MakeView(*gpu, texture, DXGI_FORMAT_R8G8_UNORM);
            count = views[0] && views[1] ? 2 : 0;
        }
        return count > 0;
    }
    if (format == kPixelFormatNv12) {
        // Without shareable NV12 textures the planes go as three R8 textures, the chroma pairs
        // split into a U and a V plane.
        LImage cpu;
        LImage* planes = &source;
        if (source.IsGpuHeld()) {
            if (!ReadImageFromGpu(cpu, source))
                return false;
            planes = &cpu;
        }
        uint8_t* luma = planes->GetPixels();
        uint8_t* chroma = planes->GetPlane1();
        if (!luma || !chroma)
            return false;
        uint32_t width = uint32_t(planes->format.width), height = uint32_t(planes->format.height);
        uint32_t chromaWidth = uint32_t(planes->format.GetPlane1Width());
        uint32_t chromaHeight = uint32_t(planes->format.GetPlaneHeight());
        auto* split = static_cast<uint8_t*>(LMalloc(size_t(chromaWidth) * chromaHeight * 2));
        if (!split)
            return false;
        uint8_t* u = split;
        uint8_t* v = split + size_t(chromaWidth) * chromaHeight;
        for (uint32_t row = 0; row < chromaHeight; ++row) {
            const uint8_t* pair = chroma + size_t(planes->rowStride1) * row;
            for (uint32_t x = 0; x < chromaWidth; ++x) {
                u[size_t(row) * chromaWidth + x] = pair[2 * x];
                v[size_t(row) * chromaWidth + x] = pair[2 * x + 1];
            }
        }
        temporaries[0] = MakePlaneTexture(*gpu, luma, planes->rowStride0, width, height);
        temporaries[1] = MakePlaneTexture(*gpu, u, chromaWidth, chromaWidth, chromaHeight);
        temporaries[2] = MakePlaneTexture(*gpu, v, chromaWidth, chromaWidth, chromaHeight);
        LFree(split);
    } else if (format == kPixelFormatI420 && !source.IsGpuHeld()) {
        uint8_t* y = source.GetPixels();
        uint8_t* u = source.GetPlane1();
        uint8_t* v = source.GetPlane2();
        if (!y || !u || !v)
            return false;
        uint32_t chromaWidth = uint32_t(source.format.GetPlane1Width());
        uint32_t chromaHeight = uint32_t(source.format.GetPlaneHeight());
        temporaries[0] = MakePlaneTexture(*gpu, y, source.rowStride0, uint32_t(source.format.width),
                                          uint32_t(source.format.height));
        temporaries[1] = MakePlaneTexture(*gpu, u, source.rowStride1, chromaWidth, chromaHeight);
        temporaries[2] =
                MakePlaneTexture(*gpu, v, source.rowStride2, uint32_t(source.format.GetPlane2Width()), chromaHeight);
    } else {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!temporaries[i] || !(views[i] = MakeView(*gpu, temporaries[i], DXGI_FORMAT_R8_UNORM)))
            return false;
    }
    count = 3;
    return true;
}

LGpuDevice* GetPassDevice(LImage& destination, LImage& source)
{
    GpuDeviceSlot slot = GetImagesDevice(destination, source);
    return GetGpuDevice(slot);
}

bool RunImagePassWithConstants(LImage& destination, GpuShaderRef& pass, const GpuConstants* constants, LImage& source,
                               LImage& sizeReference)
{
    return RunPassOnDevice(destination, pass, constants, source, sizeReference, nullptr, nullptr);
}

bool RunImagePass(LImage& destination, GpuShaderRef& pass, LImage& source, LImage& sizeReference)
{
    return RunImagePassWithConstants(destination, pass, nullptr, source, sizeReference);
}

bool RunImagePassAuto(LImage& destination, GpuShaderRef& pass, const GpuConstants* constants, LImage& source)
{
    LImage& reference = destination.format.IsValid() ? destination : source;
    return RunImagePassWithConstants(destination, pass, constants, source, reference);
}

bool RunImagePassInQuad(LImage& destination, GpuShaderRef& pass, LImage& source, const float quad[4][6],
                        LImage& sizeReference, const GpuConstants* constants)
{
    return RunPassOnDevice(destination, pass, constants, source, sizeReference, QuadFromVertices, quad);
}

bool DrawImageRectWithPass(LImage& destination, GpuShaderRef& pass, const GpuConstants* constants, LImage& source,
                           const double sourceRect[4], const double destinationRect[4], LImage& sizeReference)
{
    const double* d = destinationRect;
    const double* s = sourceRect;
    const float quad[4][6] = {
            {float(d[0]), float(d[1]), 0, 1, float(s[0]), float(s[1])},
            {float(d[0]), float(d[3]), 0, 1, float(s[0]), float(s[3])},
            {float(d[2]), float(d[1]), 0, 1, float(s[2]), float(s[1])},
            {float(d[2]), float(d[3]), 0, 1, float(s[2]), float(s[3])},
    };
    return RunImagePassInQuad(destination, pass, source, quad, sizeReference, constants);
}

bool DrawImageRectOnGpu(LImage& destination, LImage& source, const double sourceRect[4],
                        const double destinationRect[4], LImage& sizeReference)
{
    int32_t target = sizeReference.format.format;
    int32_t from = source.format.format;
    if (target != kPixelFormatBGRA32 && target != kPixelFormatNv12)
        return false;
    if (IsRgbFormat(target) != IsRgbFormat(from))
        return false;
    GpuShaderRef* pass = from == kPixelFormatBGRA32 ? &GpuPass::copy
                         : from == kPixelFormatNv12 ? &GpuPass::copyNv12
                         : from == kPixelFormatI420 ? &GpuPass::copyPlanar
                                                    : nullptr;
    if (!pass)
        return false;
    return DrawImageRectWithPass(destination, *pass, nullptr, source, sourceRect, destinationRect, sizeReference);
}

bool FilterImageOnGpu(GpuShaderRef& pass, LImage& image)
{
    LImage result;
    if (!RunImagePass(result, pass, image, image))
        return false;
    image.TakeFrom(result);
    return image.IsValid();
}

bool FillImageOnGpu(LImage& image, LImageColour colour)
{
    if (!LGpuDevice::IsAvailable() || !image.format.IsValid())
        return false;
    int32_t format = image.format.format;
    if (format != kPixelFormatBGRA32 && format != kPixelFormatNv12)
        return false;
    if (!image.IsGpuHeld()) {
        GpuDeviceSlot slot = nullptr;
        LImageFormat own = image.format;
        LImage reference;
        reference.format = own;
        if (!image.CreateOnGpuLike(reference, GetGpuDevice(slot)))
            return false;
    }
    GpuTextureStorage* target = TextureOf(image);
    LGpuDevice* gpu = target ? target->deviceSlot : nullptr;
    if (!gpu || !gpu->device || !PrepareTextureForWriting(*target))
        return false;
    if (format == kPixelFormatNv12 && !HasSharedNv12())
        return false;
    ID3D11RenderTargetView* first = MakeTarget(
            *gpu, target->texture, format == kPixelFormatNv12 ? DXGI_FORMAT_R8_UNORM : DXGI_FORMAT_B8G8R8A8_UNORM);
    ID3D11RenderTargetView* second =
            format == kPixelFormatNv12 ? MakeTarget(*gpu, target->texture, DXGI_FORMAT_R8G8_UNORM) : nullptr;
    bool done = first && (format != kPixelFormatNv12 || second);
    if (done) {
        gpu->Enter();
        if (format == kPixelFormatBGRA32) {
            const float rgba[4] = {float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                                   float(colour & 0xFF) / 255.0f, float(colour >> 24) / 255.0f};
            gpu->context->ClearRenderTargetView(first, rgba);
        } else {
            float y, cb, cr;
            ColourToYuvVideo(colour, y, cb, cr);
            const float lumaValue[4] = {y, 0, 0, 0};
            const float chromaValue[4] = {cb, cr, 0, 0};
            gpu->context->ClearRenderTargetView(first, lumaValue);
            gpu->context->ClearRenderTargetView(second, chromaValue);
        }
        gpu->context->Flush();
        gpu->Leave();
    }
    ReleaseCom(first);
    ReleaseCom(second);
    return done;
}
