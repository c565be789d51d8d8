// Stamping the dabs of a layer into the stroke texture.
#include "imaging/brush/D3D9Compositor.h"

#include "foundation/system/SharedRandom.h"
#include "imaging/brush/CustomBrushStyle.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

struct DabPlacement {
    float x;
    float y;
    float angle; // degrees
    float scale;
};

float RandomUnitFloat()
{
    return static_cast<float>(NextSharedRandom()) / 32767.0f;
}

float RandomSign()
{
    return (NextSharedRandom() & 1) ? 1.0f : -1.0f;
}

void GrowDirty(LRectF& dirty, bool& any, float x, float y, float size)
{
    const LRectF square = {x - size, y - size, x + size, y + size};
    if (!any) {
        dirty = square;
        any = true;
        return;
    }
    dirty.left = std::fmin(dirty.left, square.left);
    dirty.top = std::fmin(dirty.top, square.top);
    dirty.right = std::fmax(dirty.right, square.right);
    dirty.bottom = std::fmax(dirty.bottom, square.bottom);
}

// The stamps of one custom-brush dab: count, scatter, rotation and size variations.
class StampVariation {
public:
    StampVariation(const CustomBrushStyle& s, float dabSize, float strokeScale, float carriedCount,
                   float carriedScatter)
            : m_style(s), m_size(dabSize)
    {
        m_count = carriedCount >= 0.0f ? carriedCount : static_cast<float>(m_style.count);
        const float fullScatter = m_style.scatter * strokeScale * m_size * 2.0f;
        m_scatter = carriedScatter >= 0.0f ? carriedScatter : fullScatter;
    }

    template <typename Draw>
    void StampDab(const Dab& dab, Draw&& draw)
    {
        if (m_style.countFade > 0) {
            m_count -= m_count / static_cast<float>(m_style.countFade);
            if (m_count < 1.0f)
                m_count = 1.0f;
        }
        int32_t n = static_cast<int32_t>(std::lround(m_count));
        if (n < 1)
            n = 1;
        if (m_style.countJitter > 0.0f) {
            float a = n * (1.0f - RandomUnitFloat() * m_style.countJitter);
            if (m_style.countJitterByPressure)
                a *= dab.weight;
            if (a >= 0.5f)
                n = std::max<int32_t>(1, static_cast<int32_t>(std::lround(n - a)));
        }
        if (m_style.countByPressure)
            n = std::max<int32_t>(1, static_cast<int32_t>(std::lround(dab.weight * n)));
        for (int32_t i = 0; i < n; ++i) {
            DabPlacement p = {dab.x, dab.y, 0.0f, 1.0f};
            if (m_style.scatterX) {
                float offset = RandomUnitFloat() * m_scatter * RandomSign();
                if (m_style.scatterByPressure)
                    offset *= dab.weight;
                p.x += offset;
            }
            if (m_style.scatterY) {
                float offset = RandomUnitFloat() * m_scatter * RandomSign();
                if (m_style.scatterByPressure)
                    offset *= dab.weight;
                p.y += offset;
            }
            const float jitter = m_style.angleJitter;
            float angle = m_style.angle;
            if (jitter > 0.0f) {
                const int32_t range = std::max<int32_t>(1, static_cast<int32_t>(2.0f * jitter));
                angle += jitter - static_cast<float>(NextSharedRandom() % range);
            }
            if (m_style.angleByPressure)
                angle *= dab.weight;
            p.angle = angle;
            float factor = 1.0f;
            if (m_style.sizeJitter > 0.0f) {
                float z = m_style.sizeJitter * m_size * 2.0f;
                if (m_style.sizeJitterByPressure)
                    z *= dab.weight;
                const int32_t range = std::max<int32_t>(1, static_cast<int32_t>(std::lround(2.0f * z)));
                factor = (z - static_cast<float>(NextSharedRandom() % range)) / (m_size * 2.0f) + 1.0f;
            }
            if (m_style.sizeByPressure)
                factor *= dab.weight;
            if (m_style.angle == 0.0f && jitter <= 0.0f && m_style.sizeJitter <= 0.0f && !m_style.sizeByPressure)
                factor = dab.weight;
            p.scale = factor;
            draw(p);
        }
        if (m_style.scatterDivisor > 0) {
            m_scatter -= m_style.scatter / static_cast<float>(m_style.scatterDivisor) * m_size * 2.0f;
            if (m_scatter < 0.0f)
                m_scatter = 0.0f;
        }
    }

    float m_count;
    float m_scatter;

private:
    const CustomBrushStyle& m_style;
    float m_size;
};

} // namespace

void D3D9Compositor::DrawLayers(LRectF& dirty)
{
    dirty = {0.0f, 0.0f, 0.0f, 0.0f};
    bool any = false;
    if (overlayShown)
        DrawLayer(overlayLayer, dirty, any);
    DrawLayer(mainLayer, dirty, any);
}

void D3D9Compositor::DrawLayer(StrokeLayer& layer, LRectF& dirty, bool& anyDrawn)
{
    IDirect3DDevice9* device = deviceView->GetDevice();
    if (!device || !layer.generator.head || !strokeHolder || !strokeHolder->GetTexture() || !layer.GetTexture() ||
        frameWidth <= 0 || frameHeight <= 0)
        return;
    const bool ownScene = deviceView->BeginOwnScene();

    deviceView->Clear(static_cast<uint32_t>(GetRValue(brushColour)) << 16 |
                      static_cast<uint32_t>(GetGValue(brushColour)) << 8 | GetBValue(brushColour));
    if (firstFrame) {
        firstFrame = false;
    } else {
        deviceView->SetBlending(false);
        strokeHolder->DrawFull(1.0f);
        SetDabBlendStates();
    }
    device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
    device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
    device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, layer.straightAlpha ? D3DBLEND_SRCALPHA : D3DBLEND_ONE);
    device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);

    const float width = static_cast<float>(frameWidth);
    const float height = static_cast<float>(frameHeight);
    const float size = brushSize;
    const LRectF whole = {0.0f, 0.0f, 1.0f, 1.0f};
    // Corners are placed in pixels, then mapped to clip space, so square dabs stay square on any target.
    auto drawDab = [&](const DabPlacement& p) {
        const float half = size * 0.5f * p.scale;
        const float radians = p.angle * kDegreesToRadians;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        const float offsets[4][2] = {{-half, half}, {half, half}, {-half, -half}, {half, -half}};
        LPointF corners[4];
        for (int i = 0; i < 4; ++i) {
            const float px = p.x + offsets[i][0] * c - offsets[i][1] * s;
            const float py = p.y + offsets[i][0] * s + offsets[i][1] * c;
            corners[i] = {px / width * 2.0f - 1.0f, (height - py) / height * 2.0f - 1.0f};
        }
        layer.DrawQuad(whole, corners, 1.0f);
    };

    if (layer.style) {
        StampVariation variation(*layer.style, size, smoother.scale, carriedStampCount, layer.carriedScatter);
        for (const Dab* dab = layer.generator.head; dab; dab = dab->next) {
            variation.StampDab(*dab, drawDab);
            GrowDirty(dirty, anyDrawn, dab->x, dab->y, size);
        }
        carriedStampCount = variation.m_count;
        layer.carriedScatter = variation.m_scatter;
    } else {
        for (const Dab* dab = layer.generator.head; dab; dab = dab->next) {
            DabPlacement p = {dab->x, dab->y, 0.0f, 1.0f};
            if (layer.randomRotation) {
                p.angle = static_cast<float>(NextSharedRandom() % 360);
                p.scale = dab->weight;
            } else if (dab->weight != 1.0f) {
                p.scale = dab->weight;
            }
            drawDab(p);
            GrowDirty(dirty, anyDrawn, dab->x, dab->y, size);
        }
    }

    D3DMATRIX identity = {};
    identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
    device->SetTransform(D3DTS_WORLD, &identity);
    layer.generator.Clear();
    SetDabBlendStates();
    strokeHolder->CaptureFrame();
    deviceView->EndOwnScene(ownScene);
}
