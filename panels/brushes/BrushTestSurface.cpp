#include "panels/brushes/BrushTestSurface.h"

#include "graphics/LFont.h"
#include "graphics/LGraphics.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/D3D9Compositor.h"
#include "imaging/brush/D3D9Surface.h"

#include <cmath>
#include <new>

namespace {

bool g_forceProcessorStamping = false;

constexpr const wchar_t* kTestSurfacePrompt = L"Draw here to test\n brush settings";

// Straight-alpha source pixel (BGRA) over an opaque destination pixel.
void BlendStampPixel(const uint8_t* source, uint8_t* destination)
{
    const uint32_t alpha = source[3];
    if (alpha == 0)
        return;
    for (int c = 0; c < 3; ++c)
        destination[c] = static_cast<uint8_t>((source[c] * alpha + destination[c] * (255 - alpha) + 127) / 255);
    destination[3] = 255;
}

} // namespace

void BrushTestSurface::ForceProcessorStampingForTesting(bool on)
{
    g_forceProcessorStamping = on;
}

BrushTestSurface::BrushTestSurface()
{
    m_cursor = LoadCursorW(nullptr, IDC_CROSS);
}

BrushTestSurface::~BrushTestSurface()
{
    ReleaseCompositor();
}

void BrushTestSurface::ReleaseCompositor()
{
    // The background texture lives on the compositor's device: it goes first.
    m_background.reset();
    m_compositor.reset();
}

bool BrushTestSurface::EnsureCanvas()
{
    if (width <= 0 || height <= 0)
        return false;
    if (m_canvas.IsValid() && m_canvas.format.width == width && m_canvas.format.height == height)
        return true;
    ReleaseCompositor();
    m_canvas.Create(kPixelFormatBGR24, width, height);
    m_painted.Create(kPixelFormatBGRA32, width, height);
    if (!m_canvas.IsValid() || !m_painted.IsValid()) {
        m_canvas.Free();
        m_painted.Free();
        return false;
    }
    m_canvas.Fill(0xFFFFFFFFu);
    m_painted.Fill(0xFFFFFFFFu);
    if (!g_forceProcessorStamping && IsD3D9CompositorUsable()) {
        auto* compositor = new (std::nothrow) D3D9Compositor(width, height, 0.0f, 0.0f);
        if (compositor && compositor->GetDevice()) {
            m_compositor.reset(compositor);
            m_compositor->smoother.factor = DefaultStrokeSmoothing();
            m_background.reset(new (std::nothrow) D3D9Surface(m_compositor.get()));
            if (!m_background)
                m_compositor.reset();
        } else {
            delete compositor;
        }
    }
    if (m_compositor)
        m_compositor->PrepareBrushTip(m_style, 1.0f);
    UploadCanvas();
    return true;
}

void BrushTestSurface::UploadCanvas()
{
    if (!m_compositor || !m_background)
        return;
    if (m_background->UploadImage(m_canvas)) {
        m_compositor->SetBackground(m_background.get());
    } else {
        // A device that takes no texture is no use: fall back to the processor.
        ReleaseCompositor();
    }
}

void BrushTestSurface::SetStyle(const CustomBrushStyle& style)
{
    m_style = style;
    if (!EnsureCanvas())
        return;
    if (m_compositor)
        m_compositor->PrepareBrushTip(m_style, 1.0f);
}

void BrushTestSurface::Clear()
{
    m_promptShown = true;
    m_drawing = false;
    if (HasCapture())
        ReleaseCapture();
    if (m_painted.IsValid())
        m_painted.Fill(0xFFFFFFFFu);
    if (m_compositor) {
        m_compositor->ResetStroke();
        UploadCanvas();
    }
    Invalidate();
}

void BrushTestSurface::OnSize()
{
    // A new size needs a new canvas; it is made at the next paint or style.
    m_drawing = false;
    ReleaseCompositor();
    m_canvas.Free();
    m_painted.Free();
    Invalidate();
}

void BrushTestSurface::OnLButtonDown(int x, int y)
{
    if (!EnsureCanvas())
        return;
    SetCapture(m_window);
    m_drawing = true;
    m_strokeDrawn = false;
    m_promptShown = false;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (m_compositor) {
        m_compositor->BeginStroke(fx, fy, 1.0f);
    } else {
        StampAt(fx, fy);
        m_carry = 0.0f;
    }
    m_lastX = fx;
    m_lastY = fy;
    Invalidate();
}

void BrushTestSurface::OnMouseMove(int x, int y)
{
    if (!m_drawing)
        return;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (m_compositor) {
        m_compositor->AddPoint(fx, fy, 1.0f, 1.0f);
        LRectF dirty = {};
        m_compositor->DrawLayers(dirty);
        m_strokeDrawn = true;
    } else {
        StampTo(fx, fy);
    }
    Invalidate();
}

void BrushTestSurface::OnLButtonUp(int x, int y)
{
    if (!m_drawing)
        return;
    OnMouseMove(x, y);
    m_drawing = false;
    if (HasCapture())
        ReleaseCapture();
    if (m_compositor) {
        m_compositor->EndStroke(1.0f);
        LRectF dirty = {};
        m_compositor->DrawLayers(dirty);
        // Composes the stroke into the background texture, which keeps it for the next strokes.
        m_compositor->FinishStroke(false, false);
    }
    Invalidate();
}

void BrushTestSurface::StampTo(float x, float y)
{
    const float step = std::fmax(1.0f, m_style.size * 2.0f * (m_style.spacing > 0.0f ? m_style.spacing : 0.5f));
    const float dx = x - m_lastX, dy = y - m_lastY;
    const float length = std::sqrt(dx * dx + dy * dy);
    float walked = step - m_carry;
    while (walked <= length) {
        const float t = length > 0.0f ? walked / length : 0.0f;
        StampAt(m_lastX + dx * t, m_lastY + dy * t);
        walked += step;
    }
    m_carry = length - (walked - step);
    m_lastX = x;
    m_lastY = y;
}

void BrushTestSurface::StampAt(float x, float y)
{
    LImage* stamp = m_style.GetTintedStamp();
    if (!stamp || !stamp->IsValid() || stamp->format.format != kPixelFormatBGRA32 || !m_painted.IsValid())
        return;
    const int32_t stampWidth = stamp->format.width, stampHeight = stamp->format.height;
    // The stamp's longer side spans the brush's diameter; roundness squeezes it vertically.
    const float longer = static_cast<float>(stampWidth > stampHeight ? stampWidth : stampHeight);
    const float scale = m_style.size * 2.0f / longer;
    const int32_t drawWidth = static_cast<int32_t>(std::lround(stampWidth * scale));
    const int32_t drawHeight = static_cast<int32_t>(std::lround(stampHeight * scale * m_style.roundness));
    if (drawWidth <= 0 || drawHeight <= 0)
        return;
    const int32_t left = static_cast<int32_t>(std::lround(x - drawWidth * 0.5f));
    const int32_t top = static_cast<int32_t>(std::lround(y - drawHeight * 0.5f));
    const uint8_t* source = stamp->GetPixels();
    uint8_t* target = m_painted.GetPixels();
    if (!source || !target)
        return;
    for (int32_t row = 0; row < drawHeight; ++row) {
        const int32_t ty = top + row;
        if (ty < 0 || ty >= m_painted.format.height)
            continue;
        int32_t sy = static_cast<int32_t>(static_cast<int64_t>(row) * stampHeight / drawHeight);
        if (m_style.flipVertically)
            sy = stampHeight - 1 - sy;
        for (int32_t column = 0; column < drawWidth; ++column) {
            const int32_t tx = left + column;
            if (tx < 0 || tx >= m_painted.format.width)
                continue;
            int32_t sx = static_cast<int32_t>(static_cast<int64_t>(column) * stampWidth / drawWidth);
            if (m_style.flipHorizontally)
                sx = stampWidth - 1 - sx;
            BlendStampPixel(source + static_cast<size_t>(sy) * stamp->rowStride0 + static_cast<size_t>(sx) * 4,
                            target + static_cast<size_t>(ty) * m_painted.rowStride0 + static_cast<size_t>(tx) * 4);
        }
    }
}

void BrushTestSurface::PresentCompositor(HDC dc)
{
    D3D9Compositor& compositor = *m_compositor;
    if (!compositor.BeginFrame(width, height))
        return;
    compositor.Clear(0xFFFFFFFFu);
    compositor.SetBlending(false);
    m_background->DrawFull(1.0f);
    if (m_drawing && m_strokeDrawn && compositor.strokeHolder) {
        // The stroke in progress over the canvas, blended as the compositor composes it.
        IDirect3DDevice9* device = compositor.GetDevice();
        compositor.SetBlending(true);
        device->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, TRUE);
        device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->SetRenderState(D3DRS_SRCBLENDALPHA, D3DBLEND_ONE);
        device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        device->SetRenderState(D3DRS_DESTBLENDALPHA, D3DBLEND_INVSRCALPHA);
        device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        compositor.strokeHolder->DrawFull(1.0f);
    }
    const RECT all = {0, 0, width, height};
    compositor.EndFrameToWindow(all, dc, all);
    compositor.EndFrame();
}

bool BrushTestSurface::ReadCanvas(LImage& out)
{
    if (!EnsureCanvas())
        return false;
    if (m_compositor)
        return m_background->ReadTexture(out);
    return out.CopyFrom(m_painted);
}

void BrushTestSurface::Paint(LGraphics& graphics)
{
    HDC dc = graphics.dc;
    if (!dc || width <= 0 || height <= 0)
        return;
    const bool canvas = EnsureCanvas();
    if (canvas && m_compositor) {
        PresentCompositor(dc);
    } else if (canvas) {
        graphics.DrawImage(m_painted, 0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height), 1.0f,
                           LGraphics::QualityNearest);
    } else {
        const RECT all = {0, 0, width, height};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    if (!m_promptShown)
        return;
    // Grey at half alpha over the white canvas.
    LFont font;
    font.Create(-37, false, false, false, L"Arial");
    HGDIOBJ previous = SelectObject(dc, font.font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(191, 191, 191));
    RECT measure = {0, 0, width, height};
    DrawTextW(dc, kTestSurfacePrompt, -1, &measure, DT_CENTER | DT_CALCRECT | DT_NOPREFIX);
    const int textHeight = measure.bottom - measure.top;
    RECT text = {0, (height - textHeight) / 2, width, (height - textHeight) / 2 + textHeight};
    DrawTextW(dc, kTestSurfacePrompt, -1, &text, DT_CENTER | DT_NOPREFIX);
    SelectObject(dc, previous);
}
