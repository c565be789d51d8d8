#include "editor/layers/LayerPanelColours.h"
#include "editor/layers/LayerRow.h"

#include "editor/layers/LayerPanelPictures.h"
#include "foundation/text/LFontDesc.h"
#include "graphics/LGraphics.h"
#include "graphics/LTextFormat.h"
#include "imaging/LImage.h"

#include <commctrl.h>

#include <cmath>
#include <cwchar>

namespace {

constexpr COLORREF kCurrentGround = RGB(0x7D, 0x7D, 0x7D);
constexpr COLORREF kDimGround = RGB(0x30, 0x30, 0x30);
constexpr COLORREF kSeparator = RGB(0x64, 0x64, 0x64);
constexpr COLORREF kSecondaryText = RGB(0xA0, 0xA0, 0xA0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kOpacityHover = RGB(100, 200, 255);
constexpr COLORREF kAccent = RGB(0, 168, 243);
constexpr float kTextLines = 1.25f;

void SetArial(LGraphics& graphics, float pixels)
{
    LFontDesc font;
    font.Set(L"Arial", pixels, LFontDesc::UnitPixels, 0);
    graphics.SetFont(font);
}

float RectHeight(const RECT& rect)
{
    return static_cast<float>(rect.bottom - rect.top);
}

} // namespace

const wchar_t* LayerRowZoneTip(int zone)
{
    switch (zone) {
    case kLayerZoneEye:
        return L"Toggle this layer's visibility";
    case kLayerZoneLock:
        return L"Lock this layer and prevent any changes";
    case kLayerZoneName:
        return L"Change this layer's name";
    case kLayerZoneExpand:
        return L"Show/hide this layer's list of elements";
    case kLayerZoneOpacity:
        return L"Change layer opacity";
    default:
        return nullptr;
    }
}

LayerRowZones LayerRow::Zones() const
{
    const float charWidth = static_cast<float>(CharWidthsToPixels(100.0f)) / 100.0f;
    const float line = static_cast<float>(LinesToPixels(100.0f)) / 100.0f;
    return ComputeLayerRowZones(width, height, charWidth, line);
}

void LayerRow::OnSize()
{
    // The opacity font is fitted again for the new zones.
    m_opacityFontSize = -1;
}

void LayerRow::DrawIcon(LGraphics& graphics, int resourceId, const RECT& zone, float side)
{
    if (const LImage* picture = LayerPanelPicture(resourceId))
        graphics.DrawImage(*picture, static_cast<float>(zone.left), static_cast<float>(zone.top), side, side, 1.0f, 2);
}

void LayerRow::Paint(LGraphics& graphics)
{
    const bool lit = m_state.current || IsMouseInside();
    const COLORREF ground = lit ? kCurrentGround : (!m_state.visible || m_state.locked) ? kDimGround : kLayerRowGround;
    graphics.FillRectColourI(ground, 0, 0, width, height);
    graphics.DrawLineColour(kSeparator, 0.0f, height - 0.5f, static_cast<float>(width), height - 0.5f, 1.0f);
    const LayerRowZones zones = Zones();
    const int pressedState = m_pressed ? kLayerIconPressed : kLayerIconHovered;
    auto stateOf = [&](int zone) { return m_hoveredZone == zone ? pressedState : kLayerIconNormal; };
    DrawIcon(graphics, ExpandPicture(m_state.expanded, stateOf(kLayerZoneExpand)), zones.expand,
             RectHeight(zones.expand));
    if (!zones.narrow) {
        graphics.SetAntiAlias(true);
        graphics.SetTextRenderingHint(4); // anti-aliased text
        const float line = static_cast<float>(LinesToPixels(100.0f)) / 100.0f;

        wchar_t percent[16];
        std::swprintf(percent, 16, L"%u%%", m_state.percent);
        if (m_opacityFontSize < 0) {
            // The largest size, from 1.25 text lines down, whose text fits the zone's height.
            int size = static_cast<int>(std::lround(kTextLines * line));
            const float fit = RectHeight(zones.opacityText);
            for (; size > 1; --size) {
                SetArial(graphics, static_cast<float>(size));
                float w = 0.0f;
                float h = 0.0f;
                graphics.MeasureString(LRectF{0, 0, 1000.0f, 1000.0f}, LTextFormat::Zeroed(), &w, &h, percent);
                if (h <= fit)
                    break;
            }
            m_opacityFontSize = size;
        }
        const bool opacityHot = m_hoveredZone == kLayerZoneOpacity && !m_rowOwner.IsOpacityPopupOpen();
        graphics.textColour = LColor{opacityHot ? kOpacityHover : m_state.visible ? kWhite : RGB(0, 0, 0), 255};
        SetArial(graphics, static_cast<float>(m_opacityFontSize));
        graphics.DrawText(percent, static_cast<float>(zones.opacityText.left),
                          static_cast<float>(zones.opacityText.top));

        graphics.textColour = LColor{lit ? kWhite : kSecondaryText, 255};
        SetArial(graphics, std::round(kTextLines * line));
        LTextFormat format;
        format.wrap = 0;
        format.trimming = LTextFormat::TrimEllipsisCharacter;
        const LRectF nameBox{static_cast<float>(zones.name.left), static_cast<float>(zones.name.top),
                             static_cast<float>(zones.name.right), static_cast<float>(zones.name.bottom)};
        graphics.DrawStringInFillColour(m_state.name, nameBox, format);

        const float iconSide = static_cast<float>(CharWidthsToPixels(3.143f));
        DrawIcon(graphics, OpacityArrowPicture(stateOf(kLayerZoneOpacity)), zones.opacityArrow,
                 static_cast<float>(CharWidthsToPixels(2.25f)));
        DrawIcon(graphics, EyePicture(m_state.visible, stateOf(kLayerZoneEye)), zones.eye, iconSide);
        DrawIcon(graphics, LockPicture(m_state.locked, stateOf(kLayerZoneLock)), zones.lock, iconSide);
    }
    if (m_state.dropMarker)
        graphics.FillRectColourI(kAccent, 0, height - 3, width, 3);
}

void LayerRow::SetHovered(int zone)
{
    if (zone == m_hoveredZone)
        return;
    m_hoveredZone = zone;
    if (m_tooltip && m_window && !m_rowOwner.IsOpacityPopupOpen()) {
        const wchar_t* tip = LayerRowZoneTip(zone);
        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        info.hwnd = GetParent(m_window);
        info.uId = reinterpret_cast<UINT_PTR>(m_window);
        info.lpszText = const_cast<wchar_t*>(tip ? tip : kLayerItemTip);
        SendMessageW(m_tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    }
    Invalidate();
}

void LayerRow::OnMouseEnter()
{
    Invalidate();
}

void LayerRow::OnMouseLeave()
{
    SetHovered(kLayerZoneNone);
    Invalidate();
}

void LayerRow::OnMouseMove(int x, int y)
{
    if (m_dragging) {
        POINT screen = {x, y};
        ClientToScreen(m_window, &screen);
        m_rowOwner.RowDragged(screen);
        return;
    }
    const int zone = HitTestLayerRow(Zones(), x, y);
    if (m_pressed && m_pressedZone == kLayerZoneName && zone != kLayerZoneName) {
        // Moving off the name with the button held starts a drag too.
        m_dragging = true;
        m_rowOwner.RowDragStarted();
        return;
    }
    SetHovered(zone);
}

void LayerRow::OnLButtonDown(int x, int y)
{
    m_pressed = true;
    m_pressedZone = HitTestLayerRow(Zones(), x, y);
    SetHovered(m_pressedZone);
    if (m_window)
        SetCapture(m_window);
    if (m_pressedZone == kLayerZoneRow) {
        m_dragging = true;
        ::SetCursor(LoadCursorW(nullptr, IDC_SIZEALL));
        m_rowOwner.RowDragStarted();
    }
    Invalidate();
}

void LayerRow::OnLButtonUp(int x, int y)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (HasCapture())
        ReleaseCapture();
    if (m_dragging) {
        m_dragging = false;
        ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
        m_rowOwner.RowDropped();
        return;
    }
    const LayerRowZones zones = Zones();
    const int zone = HitTestLayerRow(zones, x, y);
    Invalidate();
    switch (zone) {
    case kLayerZoneEye:
        m_rowOwner.RowToggleVisible();
        break;
    case kLayerZoneLock:
        m_rowOwner.RowToggleLock();
        break;
    case kLayerZoneName:
        m_rowOwner.RowNameClicked();
        break;
    case kLayerZoneExpand:
        m_rowOwner.RowToggleExpand();
        break;
    case kLayerZoneOpacity: {
        POINT corner = {zones.opacityArrow.right, zones.opacityArrow.bottom};
        if (m_window)
            ClientToScreen(m_window, &corner);
        m_rowOwner.RowOpenOpacity(corner);
        break;
    }
    default:
        m_rowOwner.RowSelect();
        break;
    }
}

void LayerRow::OnRButtonDown(int, int)
{
    m_rowOwner.RowMenu();
}
