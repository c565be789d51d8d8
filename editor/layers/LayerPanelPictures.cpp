#include "editor/layers/LayerPanelColours.h"
#include "editor/layers/LayerPanelPictures.h"

#include "graphics/LGraphics.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

#include <map>
#include <memory>

namespace {

constexpr COLORREF kGround = RGB(0x30, 0x30, 0x30);

int ByState(int state, int normal, int hovered, int pressed)
{
    return state == kLayerIconPressed ? pressed : state == kLayerIconHovered ? hovered : normal;
}

} // namespace

int EyePicture(bool visible, int state)
{
    return visible ? ByState(state, 2214, 2213, 2215) : ByState(state, 2211, 2210, 2212);
}

int LockPicture(bool locked, int state)
{
    return locked ? ByState(state, 2223, 2222, 2221) : ByState(state, 2220, 2219, 2218);
}

int ExpandPicture(bool expanded, int state)
{
    return expanded ? ByState(state, 2206, 2208, 2208) : ByState(state, 2205, 2207, 2207);
}

int OpacityArrowPicture(int state)
{
    return ByState(state, 2216, 2217, 2217);
}

const LImage* LayerPanelPicture(int resourceId)
{
    // One copy per picture for the whole run (the user-interface thread's); a picture that does not load
    // is not asked for again.
    static std::map<int, std::unique_ptr<LImage>> pictures;
    auto found = pictures.find(resourceId);
    if (found == pictures.end()) {
        std::unique_ptr<LImage> picture(new (std::nothrow) LImage);
        if (picture && !LImage::LoadFromResource(*picture, MAKEINTRESOURCEW(resourceId), kMemoryImagePng))
            picture.reset();
        found = pictures.emplace(resourceId, std::move(picture)).first;
    }
    return found->second.get();
}

void LayerPictureButton::Paint(LGraphics& graphics)
{
    const bool enabled = m_window && IsWindowEnabled(m_window);
    graphics.FillRectColourI(enabled && IsMouseInside() ? kLayerHoverGround : kGround, 0, 0, width, height);
    if (const LImage* picture = LayerPanelPicture(m_picture)) {
        const float inset = m_pressed ? 1.0f : 0.0f;
        graphics.DrawImage(*picture, inset, inset, static_cast<float>(width), static_cast<float>(height),
                           enabled ? 1.0f : 0.35f, 2);
    }
}

void LayerPictureButton::OnLButtonDown(int, int)
{
    if (!m_window || !IsWindowEnabled(m_window))
        return;
    m_pressed = true;
    SetCapture(m_window);
    Invalidate();
}

void LayerPictureButton::OnLButtonUp(int x, int y)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (HasCapture())
        ReleaseCapture();
    Invalidate();
    if (x >= 0 && y >= 0 && x < width && y < height && m_window)
        SendMessageW(GetParent(m_window), WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(m_window)), 0);
}
