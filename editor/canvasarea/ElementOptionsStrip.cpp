#include "editor/canvasarea/ElementOptionsStrip.h"

#include "document/bases/Tool.h"
#include "editor/canvas/TextToolKinds.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/ImageFileTypes.h"
#include "ui/window/LWindow.h"

#include <cmath>
#include <cwchar>

namespace {

constexpr int32_t kImageKind = 11;

struct ItemText {
    const wchar_t* name;
    const wchar_t* disabledMessage;
};
constexpr ItemText kItemTexts[kElementOptionsItemCount] = {
        {L"Border Color", L"Select an element with border properties to use this tool."},
        {L"Fill Color", L"Select an element with fill properties to use this tool."},
        {L"Flip Horizontal", L"Select an element that can be flipped to use this tool."},
        {L"Flip Vertical", L"Select an element that can be flipped to use this tool."},
        {L"Bring to Front", L"Selected element is already the top-most element in this layer."},
        {L"Send to Back", L"Selected element is already the bottom-most element in this layer."},
        {L"Visibility", L"Select an element that can be hidden to use this tool."},
        {L"Duplicate", L"Select an element that can be duplicated to use this tool."},
        {L"Delete", L"Select an element that can be deleted to use this tool."},
};

void CopyText(wchar_t (&to)[260], const wchar_t* text)
{
    std::wcsncpy(to, text, 259);
    to[259] = 0;
}

} // namespace

bool MakeDisabledIcon(LImage& icon, LImage& out)
{
    out.Free();
    if (!icon.IsValid() || !out.CopyFrom(icon))
        return false;
    uint8_t* pixels = out.GetPixels();
    if (!pixels) {
        out.Free();
        return false;
    }
    for (int32_t y = 0; y < out.format.height; ++y) {
        uint8_t* p = pixels + static_cast<size_t>(y) * out.rowStride0;
        for (int32_t x = 0; x < out.format.width; ++x, p += 4) {
            // Half as opaque, and grey by luminance scaled by the new alpha (over 255).
            const double alpha = std::trunc(p[3] * 0.5);
            const double grey = std::trunc((p[1] * 0.59 + p[2] * 0.30 + p[0] * 0.11) * alpha * 0.00392156862745098);
            p[0] = p[1] = p[2] = static_cast<uint8_t>(grey);
            p[3] = static_cast<uint8_t>(alpha);
        }
    }
    return true;
}

bool ElementTypeHasOptionsPopup(int32_t type)
{
    if (type >= 20 && type <= 26)
        return false;
    return type != 28 && type != 29 && type != 31 && type != 33 && type != 34;
}

ElementOptionsStrip::ElementOptionsStrip()
{
    for (int i = 0; i < kElementOptionsItemCount; ++i) {
        ElementOptionsItem& item = m_items[i];
        LImage::LoadFromResource(item.icon, MAKEINTRESOURCEW(kElementOptionsFirstPicture + i), kMemoryImagePng);
        MakeDisabledIcon(item.icon, item.disabledIcon);
        CopyText(item.name, kItemTexts[i].name);
        CopyText(item.disabledMessage, kItemTexts[i].disabledMessage);
    }
}

void ElementOptionsStrip::UpdateItems(const Tool& tool, bool topMost, bool bottomMost)
{
    const int32_t kind = tool.GetKind();
    const bool strokeEditing = tool.editsPath != 0;
    m_items[kOptionBorderColour].enabled = tool.UsesStrokeColour();
    m_items[kOptionFillColour].enabled = tool.UsesFillColour();
    m_items[kOptionFlipHorizontal].enabled = strokeEditing || kind == kImageKind;
    m_items[kOptionFlipVertical].enabled = m_items[kOptionFlipHorizontal].enabled;
    m_items[kOptionBringToFront].enabled = !topMost;
    m_items[kOptionSendToBack].enabled = !bottomMost;
    for (int i = kOptionVisibility; i <= kOptionDelete; ++i)
        m_items[i].enabled = true;
    const wchar_t* colourName = strokeEditing                                      ? L"Stroke Color"
                                : kind == kRichTextKind || kind == kCurvedTextKind ? L"Font Color"
                                                                                   : L"Border Color";
    CopyText(m_items[kOptionBorderColour].name, colourName);
    m_hover = -1;
    if (Handle())
        Invalidate();
}

void ElementOptionsStrip::SetItemEnabled(int index, bool enabled)
{
    if (index < 0 || index >= kElementOptionsItemCount || m_items[index].enabled == enabled)
        return;
    m_items[index].enabled = enabled;
    if (Handle())
        Invalidate();
}

int ElementOptionsStrip::IconSize() const
{
    return m_items[0].icon.IsValid() ? m_items[0].icon.format.height : 0;
}

int ElementOptionsStrip::HitTest(int y)
{
    const int gap = Gap();
    const int v = y + static_cast<int>(std::trunc(-0.5 * gap));
    m_hover = v < 0 || gap + IconSize() <= 0 ? -1 : v / (gap + IconSize());
    return m_hover;
}

void ElementOptionsStrip::Paint(LGraphics& graphics)
{
    if (!m_items[0].icon.IsValid() || !m_items[0].disabledIcon.IsValid())
        return;
    graphics.Clear(RGB(75, 75, 75));
    RECT client = {};
    GetClientRect(Handle(), &client);
    const int width = client.right;
    const int gap = Gap();
    const int size = IconSize();
    for (int k = 0; k < kElementOptionsItemCount; ++k) {
        ElementOptionsItem& item = m_items[k];
        const float x = (width - size) * 0.5f;
        const float y = static_cast<float>(gap + k * (size + gap));
        if (!item.enabled && item.disabledIcon.IsValid()) {
            graphics.DrawImageAt(item.disabledIcon, x, y, 0);
            continue;
        }
        if (!item.icon.IsValid())
            continue;
        if (k == m_hover) {
            const float top = gap * 0.5f + k * (size + gap);
            graphics.FillRectColour(RGB(92, 92, 92), 0.0f, top, static_cast<float>(width),
                                    static_cast<float>(size + gap));
            LSolidBrush white;
            white.FromRgb(0xFFFFFF);
            graphics.DrawRectOutline(white, 0.0f, top, static_cast<float>(width - 1), static_cast<float>(size + gap),
                                     1.0f);
        }
        graphics.DrawImageAt(item.icon, x, y, 0);
    }
}

void ElementOptionsStrip::OnMouseMove(int, int y)
{
    if (!m_items[0].icon.IsValid() || !m_items[0].disabledIcon.IsValid() || !Handle() || !GetParent(Handle()))
        return;
    const int old = m_hover;
    const int now = HitTest(y);
    if (m_tooltip && *m_tooltip && Owner()) {
        if (now < 0 || now >= kElementOptionsItemCount)
            Owner()->UpdateTooltipText(*m_tooltip, Handle(), L"");
        else if (now != old)
            Owner()->UpdateTooltipText(*m_tooltip, Handle(), m_items[now].name);
    }
    if (now != old)
        Invalidate();
}

void ElementOptionsStrip::OnLButtonUp(int, int y)
{
    const int index = HitTest(y);
    if (index < 0 || index >= kElementOptionsItemCount)
        return;
    const ElementOptionsItem& item = m_items[index];
    if (item.enabled)
        NotifyParent(kElementOptionsNotify, static_cast<WPARAM>(index), 0);
    else
        NotifyParent(kElementOptionsNotify, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.disabledMessage));
}

void ElementOptionsStrip::OnMouseLeave()
{
    m_hover = -1;
    m_pointerInside = false;
    if (Handle())
        Invalidate();
}
