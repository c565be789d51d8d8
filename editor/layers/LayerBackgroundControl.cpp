// LayerBackgroundControl: the background row of the layers panel: the caption, the background swatch
// and the menu of background commands.
#include "editor/layers/LayerPanelColours.h"
#include "editor/layers/LayersPanel.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/text/LFontDesc.h"
#include "graphics/LGraphics.h"
#include "ui/window/LWindow.h"

namespace {

constexpr COLORREF kEdge = RGB(0xA0, 0xA0, 0xA0);

BackgroundColourPicker g_picker = nullptr;

} // namespace

BackgroundColourPicker SetBackgroundColourPicker(BackgroundColourPicker picker)
{
    const BackgroundColourPicker previous = g_picker;
    g_picker = picker;
    return previous;
}

void LayerBackgroundControl::Paint(LGraphics& graphics)
{
    // The row is a plain control: its paint context comes without GDI+, which every fill and text
    // below draws through.
    const bool attached = graphics.graphics == nullptr;
    if (attached)
        graphics.AttachGdip();
    PaintRow(graphics);
    if (attached)
        graphics.ReleaseGdip();
}

void LayerBackgroundControl::PaintRow(LGraphics& graphics)
{
    graphics.FillRectColourI(IsMouseInside() ? kLayerHoverGround : kLayerRowGround, 0, 0, width, height);
    LFontDesc font;
    font.Set(L"Arial", static_cast<float>(LinesToPixels(1.25f)), LFontDesc::UnitPixels, 0);
    graphics.SetFont(font);
    graphics.textColour = LColor{RGB(255, 255, 255), 255};
    graphics.DrawText(kBackgroundRowCaption, caption.left, caption.top);
    // A see-through background shows over a checkerboard.
    const int w = swatch.right - swatch.left;
    const int h = swatch.bottom - swatch.top;
    if (w > 0 && h > 0) {
        if (alpha < 255)
            graphics.FillCheckerPattern(swatch.left, swatch.top, w, h, 4, RGB(255, 255, 255), RGB(0xC0, 0xC0, 0xC0));
        if (alpha > 0)
            LayerBackgroundRow::Paint(graphics);
        graphics.DrawRectColour(kEdge, static_cast<float>(swatch.left), static_cast<float>(swatch.top),
                                static_cast<float>(w), static_cast<float>(h), 1.0f);
    }
}

void LayerBackgroundControl::OnLButtonUp(int, int)
{
    if (GetFeatureFlag(L"F58g"))
        ShowMenu();
    else
        PickColour();
}

void LayerBackgroundControl::OnRButtonDown(int, int)
{
    if (!GetFeatureFlag(L"F58g"))
        ShowMenu();
}

HMENU LayerBackgroundControl::BuildMenu() const
{
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;
    AppendMenuW(menu, MF_STRING, kBackgroundTransparent, L"Transparent Background");
    AppendMenuW(menu, MF_STRING, kBackgroundColourCommand, L"Background Color...");
    AppendMenuW(menu, MF_STRING, kBackgroundImageCommand, L"Background Image...");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING, kBackgroundCanvasSize, L"Change Canvas Size...");
    return menu;
}

void LayerBackgroundControl::ShowMenu()
{
    if (HMENU menu = BuildMenu()) {
        TrackPopupMenuAtCursor(menu);
        DestroyMenu(menu);
    }
}

void LayerBackgroundControl::PickColour()
{
    uint32_t chosen = colour;
    uint8_t chosenAlpha = alpha;
    if (!g_picker || !g_picker(m_owner ? m_owner->Handle() : m_window, chosen, chosenAlpha))
        return;
    colour = chosen;
    alpha = chosenAlpha;
    Invalidate();
    SendColour(colour, alpha);
}

void LayerBackgroundControl::SendColour(uint32_t colourRef, uint8_t alphaByte)
{
    if (m_sink)
        m_sink->NotifyLayers(kLayerNotifyBackground,
                             static_cast<WPARAM>((colourRef & 0xFFFFFFu) | (static_cast<uint32_t>(alphaByte) << 24)),
                             0);
}

void LayerBackgroundControl::OnCommand(WPARAM wparam, int)
{
    switch (LOWORD(wparam)) {
    case kBackgroundTransparent:
        alpha = 0;
        Invalidate();
        SendColour(colour, 0);
        break;
    case kBackgroundColourCommand:
        PickColour();
        break;
    case kBackgroundBlack:
        SendColour(0x000000, 255);
        break;
    case kBackgroundWhite:
        SendColour(0xFFFFFF, 255);
        break;
    case kBackgroundImageCommand:
        if (m_sink)
            m_sink->NotifyLayers(kLayerNotifyBackgroundImage, 0, 0);
        break;
    case kBackgroundCanvasSize:
        if (m_sink)
            m_sink->NotifyLayers(kLayerNotifyCanvasSize, 0, 0);
        break;
    default:
        break;
    }
}
