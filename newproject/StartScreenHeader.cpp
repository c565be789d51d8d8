#include "newproject/StartScreenHeader.h"

#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/FeatureFlags.h"
#include "graphics/LGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/ImageFileTypes.h"
#include "newproject/StartScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace {

constexpr int kShButtonPicture = 2194;
constexpr int kShButtonHotPicture = 2193;
constexpr int kShEmblemPicture = 2196;
constexpr int kShEmblemClassicPicture = 2195;
constexpr int kShClosePicture = 2188;
constexpr int kShCloseClassicPicture = 2189;
constexpr int kShCloseHotPicture = 2190;
constexpr uint32_t kShWhite = RGB(255, 255, 255);

int RoundToPixel(float value)
{
    return static_cast<int>(RoundFloat(value));
}

void LoadPicture(LImage& image, int id)
{
    LImage::LoadFromResource(image, MAKEINTRESOURCEW(id), kMemoryImagePng);
}

bool ContainsPoint(const RECT& rect, int x, int y)
{
    return x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom;
}

void ScaleToFit(LImage& source, LImage& target, int width, int height)
{
    target.Free();
    if (source.IsValid() && width > 0 && height > 0)
        LImage::ResizeTo(source, target, width, height, true, 1);
}

// The dialog font ("MS Shell Dlg 2") at a size in pixels, made through GDI, which maps the face to the
// font it stands for (GDI+ knows fonts only by their real family names).
void SetDialogFont(LGraphics& graphics, float pixels, bool bold)
{
    HFONT font = CreateFontW(-static_cast<int>(pixels + 0.5f), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0,
                             DEFAULT_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, L"MS Shell Dlg 2");
    if (!font)
        return;
    graphics.SetFontFromHandle(font);
    DeleteObject(font);
}

} // namespace

void StartScreenEntry::SetRect(int x, int y, int width, int height)
{
    rect = RECT{x, y, x + width, y + height};
    if (!icon.IsValid())
        return;
    int iconWidth = 0;
    int iconHeight = 0;
    StartIconSize(width, icon.format.width, icon.format.height, iconWidth, iconHeight);
    if (iconWidth > 0 && iconHeight > 0 && (iconWidth != icon.format.width || iconHeight != icon.format.height)) {
        LImage resized;
        if (LImage::ResizeTo(icon, resized, iconWidth, iconHeight, false, 1) == 0 && resized.IsValid())
            icon.TakeFrom(resized);
    }
}

StartScreenHeader::StartScreenHeader()
{
    m_newStyle = GetFeatureFlagByKeys(L"QUORVELNewstartscreenon", L"QUORVELNewstartscreenoff");
    m_noHeaderPicture = GetFeatureFlag(L"C0ti");
    LoadPicture(m_button, kShButtonPicture);
    LoadPicture(m_buttonHot, kShButtonHotPicture);
    LoadPicture(m_emblem, m_newStyle ? kShEmblemPicture : kShEmblemClassicPicture);
    LoadPicture(m_closePicture, m_newStyle ? kShClosePicture : kShCloseClassicPicture);
    LoadPicture(m_closeHot, kShCloseHotPicture);
    if (m_button.IsValid())
        m_baseButton = SIZE{m_button.format.width, m_button.format.height};
    m_close.command = kStartCloseCommand;
    m_close.newStyle = m_newStyle;
}

void StartScreenHeader::AddEntry(int command, const wchar_t* caption, const LImage* icon)
{
    auto entry = std::make_unique<StartScreenEntry>();
    entry->command = command;
    entry->newStyle = m_newStyle;
    if (caption)
        wcsncpy(entry->caption, caption, 259);
    if (icon && icon->IsValid())
        entry->icon.CopyFrom(*const_cast<LImage*>(icon));
    entry->background = &m_buttonScaled;
    entry->hoveredBackground = &m_buttonHotScaled;
    m_entries.push_back(std::move(entry));
    m_laidOut = false;
    Invalidate();
}

void StartScreenHeader::SetHeaderPicture(LImage& picture)
{
    m_header.Free();
    m_header.TakeFrom(picture);
    m_laidOut = false;
}

StartScreenEntry* StartScreenHeader::HitTest(int x, int y)
{
    if (m_hovered && ContainsPoint(m_hovered->rect, x, y))
        return m_hovered;
    for (auto& entry : m_entries)
        if (ContainsPoint(entry->rect, x, y))
            return entry.get();
    return ContainsPoint(m_close.rect, x, y) ? &m_close : nullptr;
}

void StartScreenHeader::ScalePictures(int width, int height)
{
    const float sx = width * 0.000625f;
    const float sy = height * 0.0011111111f;
    const SIZE button = StartButtonSize(width, height, m_baseButton.cx, m_baseButton.cy, m_newStyle);
    if (m_header.IsValid())
        ScaleToFit(m_header, m_headerScaled, RoundToPixel(sx * m_header.format.width),
                   RoundToPixel(sy * m_header.format.height));
    if (m_emblem.IsValid())
        ScaleToFit(m_emblem, m_emblemScaled, RoundToPixel(sx * m_emblem.format.width),
                   RoundToPixel(sy * m_emblem.format.height));
    ScaleToFit(m_button, m_buttonScaled, button.cx, button.cy);
    ScaleToFit(m_buttonHot, m_buttonHotScaled, button.cx, button.cy);
}

void StartScreenHeader::Layout(int width, int height)
{
    const bool landscape = width > height;
    if (!m_laidOut || landscape != m_landscape || m_laidOutSize.cx != width || m_laidOutSize.cy != height)
        ScalePictures(width, height);
    const int titleHeight = LinesToPixels(3.0f);
    const int side = RoundToPixel(titleHeight * 0.8f);
    const int margin = RoundToPixel((titleHeight - side) * 0.5f);
    m_close.rect = RECT{width - margin - side, margin, width - margin, margin + side};
    const SIZE button = StartButtonSize(width, height, m_baseButton.cx, m_baseButton.cy, m_newStyle);
    std::vector<RECT> rects(m_entries.size());
    PlaceStartButtons(width, height, titleHeight, button, static_cast<int>(m_entries.size()), m_newStyle, rects.data());
    int buttonsBottom = titleHeight;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const RECT& r = rects[i];
        if (!m_laidOut || m_entries[i]->rect.right - m_entries[i]->rect.left != r.right - r.left)
            m_entries[i]->SetRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
        else
            m_entries[i]->rect = r;
        buttonsBottom = std::max<int>(buttonsBottom, r.bottom);
    }
    PlaceEmblem(width, height, buttonsBottom);
    m_laidOut = true;
    m_landscape = landscape;
    m_laidOutSize = SIZE{width, height};
}

void StartScreenHeader::PlaceEmblem(int width, int height, int buttonsBottom)
{
    if (!m_emblemScaled.IsValid())
        return;
    const int space = height - buttonsBottom;
    if (space > 0 && m_emblemScaled.format.height > space) {
        const int h = RoundToPixel(0.8f * space);
        const int w =
                m_emblemScaled.format.height > 0 ? h * m_emblemScaled.format.width / m_emblemScaled.format.height : 0;
        LImage smaller;
        if (h > 0 && w > 0 && LImage::ResizeTo(m_emblemScaled, smaller, w, h, true, 1) == 0 && smaller.IsValid())
            m_emblemScaled.TakeFrom(smaller);
    }
    const int ew = m_emblemScaled.format.width;
    const int eh = m_emblemScaled.format.height;
    if (!m_newStyle && !m_noHeaderPicture) {
        const int headerWidth = m_headerScaled.IsValid() ? m_headerScaled.format.width : 0;
        m_emblemAt.x = (width - headerWidth) / 2 + headerWidth - ew / 2;
        m_emblemAt.y = buttonsBottom + (space - eh) / 2;
    } else {
        const int margin = LinesToPixels(m_noHeaderPicture ? 1.5f : 3.0f);
        m_emblemAt.x = width - margin - ew;
        m_emblemAt.y = height - margin - eh;
    }
    if (m_emblemAt.y < buttonsBottom || m_emblemAt.y + eh > height)
        m_emblemAt.y = height - eh - 2;
}

void StartScreenHeader::PaintTitle(LGraphics& graphics, int width, int titleHeight)
{
    LSolidBrush bar;
    bar.FromLinearGradient(LPointF{0.0f, 0.0f}, LPointF{0.0f, static_cast<float>(titleHeight)},
                           LColor::Opaque(RGB(68, 68, 68)), LColor::Opaque(RGB(48, 48, 48)), 1);
    graphics.FillRect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(titleHeight), bar);
    graphics.DrawLineColour(RGB(32, 32, 32), 1.0f, static_cast<float>(titleHeight), width - 2.0f,
                            static_cast<float>(titleHeight), 1.0f);
    const int titleSize = RoundToPixel(titleHeight * 0.5f);
    SetDialogFont(graphics, static_cast<float>(titleSize), true);
    const int titleWidth = graphics.MeasureTextWidth(m_title);
    const int titleTextHeight = graphics.MeasureTextHeight(m_title, 10000.0f);
    const int titleY = RoundToPixel((titleHeight - titleTextHeight) * 0.65f);
    graphics.textColour = LColor::Opaque(kShWhite);
    graphics.DrawText(m_title, static_cast<float>(CharWidthsToPixels(1.0f)), static_cast<float>(titleY));
    SetDialogFont(graphics, static_cast<float>(RoundToPixel(titleSize * 0.75f)), false);
    const int subtitleHeight = graphics.MeasureTextHeight(m_subtitle, 10000.0f);
    const int subtitleY = RoundToPixel(static_cast<float>(titleY + titleTextHeight - (subtitleHeight + 1)));
    graphics.DrawText(m_subtitle, static_cast<float>(CharWidthsToPixels(3.0f) + titleWidth),
                      static_cast<float>(subtitleY));
}

void StartScreenHeader::Paint(LGraphics& graphics)
{
    RECT client = {};
    GetClientRect(Handle(), &client);
    const int W = client.right;
    const int H = client.bottom;
    if (W <= 0 || H <= 0)
        return;
    if (!m_laidOut || (W > H) != m_landscape || m_laidOutSize.cx != W || m_laidOutSize.cy != H)
        Layout(W, H);
    LSolidBrush ground;
    const LColor top = LColor::Opaque(m_newStyle ? RGB(27, 30, 44) : RGB(16, 19, 28));
    const LColor bottom = LColor::Opaque(m_newStyle ? RGB(66, 69, 84) : RGB(75, 84, 116));
    ground.FromLinearGradient(LPointF{0.0f, 0.0f}, LPointF{0.0f, static_cast<float>(H)}, top, bottom, 1);
    graphics.FillRect(0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H), ground);
    const int titleHeight = LinesToPixels(3.0f);
    PaintTitle(graphics, W, titleHeight);
    PaintEntry(graphics, m_close, m_hovered == &m_close);
    if (m_headerScaled.IsValid() && !m_noHeaderPicture) {
        const float w = m_headerScaled.format.width * 0.6f;
        const float h = m_headerScaled.format.height * 0.6f;
        graphics.DrawImage(m_headerScaled, 0.0f, H - h, w, h, 1.0f, LGraphics::QualityHighBilinear);
    }
    for (const auto& entry : m_entries)
        PaintEntry(graphics, *entry, m_hovered == entry.get());
    if (m_emblemScaled.IsValid())
        graphics.DrawImageAtPoint(m_emblemScaled, m_emblemAt.x, m_emblemAt.y, LGraphics::QualityHighBilinear);
}

void StartScreenHeader::PaintEntry(LGraphics& graphics, const StartScreenEntry& entry, bool hovered)
{
    const int w = entry.rect.right - entry.rect.left;
    const int h = entry.rect.bottom - entry.rect.top;
    if (w <= 0 || h <= 0)
        return;
    graphics.PushTransform();
    graphics.TranslateTransform(static_cast<float>(entry.rect.left), static_cast<float>(entry.rect.top));
    if (entry.newStyle) {
        if (hovered) {
            graphics.FillRectColour(RGB(21, 102, 210), 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
        } else if (entry.caption[0]) {
            graphics.DrawRectColour(kShWhite, 0.0f, 0.0f, static_cast<float>(w - 1), static_cast<float>(h - 1), 1.0f);
        }
    } else {
        const LImage* back = hovered ? entry.hoveredBackground : entry.background;
        if (back && back->IsValid())
            graphics.DrawImageAtPoint(*back, (w - back->format.width) / 2, (h - back->format.height) / 2,
                                      LGraphics::QualityHighBilinear);
    }
    const int iconHeight = entry.icon.IsValid() ? entry.icon.format.height : 0;
    if (entry.caption[0]) {
        float size = w * 0.1f;
        int textWidth = 0;
        int textHeight = 0;
        for (; size >= 1.0f; size -= 1.0f) {
            SetDialogFont(graphics, size, false);
            textWidth = graphics.MeasureTextWidth(entry.caption);
            textHeight = graphics.MeasureTextHeight(entry.caption, 10000.0f);
            if (textWidth <= 0.9f * w && textHeight <= h - iconHeight)
                break;
        }
        const int y0 = RoundToPixel((h - textHeight - iconHeight) * 0.5f);
        graphics.textColour = LColor::Opaque(kShWhite);
        graphics.DrawText(entry.caption, static_cast<float>(RoundToPixel((w - textWidth) * 0.5f)),
                          static_cast<float>(iconHeight + y0));
        if (entry.icon.IsValid())
            graphics.DrawImage(entry.icon, static_cast<float>((w - iconHeight) / 2), static_cast<float>(y0),
                               static_cast<float>(iconHeight), static_cast<float>(iconHeight), 1.0f,
                               LGraphics::QualityHighBilinear);
    } else {
        const LImage& picture = hovered && m_closeHot.IsValid() ? m_closeHot : m_closePicture;
        if (picture.IsValid())
            graphics.DrawImage(picture, 0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h), 1.0f,
                               LGraphics::QualityHighBilinear);
        if (entry.icon.IsValid())
            graphics.DrawImageAtPoint(entry.icon, 0, 0, LGraphics::QualityHighBilinear);
    }
    graphics.PopTransform();
}

void StartScreenHeader::OnMouseMove(int x, int y)
{
    StartScreenEntry* hit = HitTest(x, y);
    if (hit != m_hovered) {
        m_hovered = hit;
        Invalidate();
    }
}

void StartScreenHeader::OnMouseLeave()
{
    if (m_hovered) {
        m_hovered = nullptr;
        Invalidate();
    }
}

void StartScreenHeader::OnLButtonDown(int x, int y)
{
    m_hovered = HitTest(x, y);
    m_pressed = m_hovered;
    Invalidate();
}

void StartScreenHeader::OnLButtonUp(int x, int y)
{
    m_hovered = HitTest(x, y);
    StartScreenEntry* pressed = m_pressed;
    m_pressed = nullptr;
    if (m_hovered && m_hovered == pressed && Owner())
        SendMessageW(Owner()->Handle(), WM_COMMAND, static_cast<WPARAM>(pressed->command), 0);
}
