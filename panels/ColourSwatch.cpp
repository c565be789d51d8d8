#include "panels/ColourSwatch.h"

#include "foundation/system/SystemInfo.h"
#include "foundation/text/LFontDesc.h"
#include "graphics/GdipFlat.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "graphics/LTextFormat.h"
#include "graphics/LTextureBrush.h"
#include "ui/window/LWindow.h"

#include <cmath>
#include <cwchar>

namespace {

ColourPickerHook g_picker = nullptr;

// The colour SetItemBitmap keeps transparent on a button.
constexpr COLORREF kButtonKeyColour = RGB(0xC0, 0xC0, 0xC0);
constexpr const wchar_t* kLabelFace = L"Tahoma";

// Buttons show pictures without alpha: fully transparent pixels take the key colour the button leaves
// out, partly covered ones (the label's smoothed edges) are laid over the button face.
void FlattenForButton(HBITMAP bitmap)
{
    DIBSECTION section = {};
    if (!bitmap || GetObjectW(bitmap, sizeof(section), &section) != sizeof(section) || section.dsBm.bmBitsPixel != 32 ||
        !section.dsBm.bmBits)
        return;
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const uint32_t faceChannels[3] = {GetBValue(face), GetGValue(face), GetRValue(face)};
    const uint32_t height = static_cast<uint32_t>(std::abs(section.dsBm.bmHeight));
    for (uint32_t y = 0; y < height; ++y) {
        uint8_t* pixel =
                static_cast<uint8_t*>(section.dsBm.bmBits) + static_cast<size_t>(y) * section.dsBm.bmWidthBytes;
        for (int x = 0; x < section.dsBm.bmWidth; ++x, pixel += 4) {
            const uint32_t alpha = pixel[3];
            if (alpha == 255)
                continue;
            if (alpha == 0) {
                pixel[0] = GetBValue(kButtonKeyColour);
                pixel[1] = GetGValue(kButtonKeyColour);
                pixel[2] = GetRValue(kButtonKeyColour);
            } else {
                for (int c = 0; c < 3; ++c)
                    pixel[c] = static_cast<uint8_t>((pixel[c] * alpha + faceChannels[c] * (255 - alpha) + 127) / 255);
            }
            pixel[3] = 255;
        }
    }
}

// Whether the owner already paints the item from its WM_DRAWITEM (a skinned push button does, and draws
// the picture the button holds).
bool IsPaintedByOwner(LWindow& owner, int32_t id)
{
    for (const LMessageRecord* record = owner.Messages().First(); record; record = record->next)
        if (!record->removed && record->message == WM_DRAWITEM && record->data.key == static_cast<uintptr_t>(id))
            return true;
    return false;
}

} // namespace

ColourPickerHook SetColourPickerHook(ColourPickerHook hook)
{
    ColourPickerHook previous = g_picker;
    g_picker = hook;
    return previous;
}

ColourPickerHook GetColourPickerHook()
{
    return g_picker;
}

ColourSwatch::ColourSwatch(uint32_t width, uint32_t height) : m_width(width), m_height(height)
{
    m_scratch.Create(0, static_cast<int32_t>(width), static_cast<int32_t>(height));
}

ColourSwatch::~ColourSwatch()
{
    for (uint32_t i = 0; i < m_drawnIds.count; ++i) {
        if (m_owner)
            m_owner->Messages().Remove(WM_DRAWITEM, OnDrawItem, static_cast<uintptr_t>(m_drawnIds[i]));
        if (m_drawnPictures[i])
            DeleteObject(m_drawnPictures[i]);
    }
}

bool ColourSwatch::AddToWindow(LWindow* owner, int32_t id, const wchar_t* label, const LColor& colour)
{
    m_owner = owner;
    if (owner && owner->Handle()) {
        HWND button = GetDlgItem(owner->Handle(), id);
        const LONG_PTR style = button ? GetWindowLongPtrW(button, GWL_STYLE) : 0;
        if ((style & BS_TYPEMASK) == BS_OWNERDRAW && !IsPaintedByOwner(*owner, id) &&
            m_drawnIds.SetCount(m_drawnIds.count + 1)) {
            if (!m_drawnPictures.SetCount(m_drawnIds.count)) {
                m_drawnIds.SetCount(m_drawnIds.count - 1);
            } else {
                m_drawnIds[m_drawnIds.count - 1] = id;
                m_drawnPictures[m_drawnIds.count - 1] = nullptr;
                owner->Messages().Add(WM_DRAWITEM, OnDrawItem, static_cast<uintptr_t>(id),
                                      reinterpret_cast<uintptr_t>(this), 0);
            }
        }
    }
    return Add(id, label, colour);
}

bool ColourSwatch::Add(int32_t id, const wchar_t* label, const LColor& colour)
{
    const uint32_t count = m_count + 1;
    if (count > m_ids.capacity && !m_ids.SetCapacity(count * 2))
        return false;
    if (count > m_colours.count && !m_colours.Resize(count * 2)) {
        // Resize empties the array when it fails: the entries' colours are gone with it.
        m_count = 0;
        m_ids.count = 0;
        m_labels.DeleteAll();
        return false;
    }
    if (!m_labels.AddCopy(label ? label : L""))
        return false;
    m_ids.SetCount(count);
    m_ids[m_count] = id;
    m_colours[m_count] = colour;
    m_count = count;
    DrawEntry(id, static_cast<int32_t>(m_count - 1));
    return true;
}

int32_t ColourSwatch::IndexOf(int32_t id) const
{
    for (uint32_t i = 0; i < m_count; ++i)
        if (m_ids[i] == id)
            return static_cast<int32_t>(i);
    return -1;
}

LColor ColourSwatch::GetColour(int32_t id) const
{
    const int32_t index = IndexOf(id);
    return index < 0 ? LColor{0, 255} : m_colours[static_cast<uint32_t>(index)];
}

void ColourSwatch::SetColour(int32_t id, const LColor& colour)
{
    const int32_t index = IndexOf(id);
    if (index < 0)
        return;
    m_colours[static_cast<uint32_t>(index)] = colour;
    DrawEntry(id, index);
}

void ColourSwatch::SetAlpha(int32_t id, uint8_t alpha)
{
    const int32_t index = IndexOf(id);
    if (index < 0)
        return;
    m_colours[static_cast<uint32_t>(index)].alpha = alpha;
    DrawEntry(id, index);
}

const wchar_t* ColourSwatch::Label(int32_t id) const
{
    const int32_t index = IndexOf(id);
    return index < 0 ? nullptr : m_labels.GetAt(static_cast<uint32_t>(index));
}

bool ColourSwatch::SetLabel(int32_t id, const wchar_t* label)
{
    const int32_t index = IndexOf(id);
    if (index < 0)
        return false;
    const wchar_t* text = label ? label : L"";
    const wchar_t* current = m_labels.GetAt(static_cast<uint32_t>(index));
    if (current && std::wcscmp(current, text) == 0)
        return true;
    if (!m_labels.SetAt(static_cast<uint32_t>(index), text))
        return false;
    DrawEntry(id, index);
    return true;
}

bool ColourSwatch::EditColour(int32_t id, LWindow* owner)
{
    const int32_t index = IndexOf(id);
    LWindow* parent = owner ? owner : m_owner;
    if (index < 0 || !parent || !g_picker)
        return false;
    LColor colour = m_colours[static_cast<uint32_t>(index)];
    if (!g_picker(parent, colour, true))
        return false;
    SetColour(id, colour);
    return true;
}

bool ColourSwatch::EditOpaqueColour(LWindow* owner)
{
    const int32_t index = IndexOf(kOpaqueSwatchItem);
    LWindow* parent = owner ? owner : m_owner;
    if (index < 0 || !parent || !g_picker)
        return false;
    LColor colour = m_colours[static_cast<uint32_t>(index)];
    colour.alpha = 255;
    if (!g_picker(parent, colour, false))
        return false;
    SetColour(kOpaqueSwatchItem, colour);
    return true;
}

void ColourSwatch::DrawEntry(int32_t id, int32_t index)
{
    if (index < 0 || static_cast<uint32_t>(index) >= m_count)
        return;
    const LColor colour = m_colours[static_cast<uint32_t>(index)];
    Render(id, m_labels.GetAt(static_cast<uint32_t>(index)), &colour, nullptr);
}

void ColourSwatch::DrawImageEntry(int32_t id, const LImage& image)
{
    const int32_t index = IndexOf(id);
    Render(id, index < 0 ? nullptr : m_labels.GetAt(static_cast<uint32_t>(index)), nullptr, &image);
}

void ColourSwatch::Render(int32_t id, const wchar_t* label, const LColor* colour, const LImage* image)
{
    if (!m_scratch.IsValid())
        return;
    const bool labelled = label && *label;
    const int width = static_cast<int>(m_width);
    const int height = static_cast<int>(m_height);
    const int areaHeight = labelled ? height / 2 : height;
    {
        LImageGraphics context(m_scratch);
        if (!context.HasGdip())
            return;
        context.ClearToColor(LColor{0, 0});
        GdipSetPixelOffsetMode(context.graphics, PixelOffsetModeHalf);
        LFontDesc font;
        font.Set(kLabelFace, static_cast<float>(std::lround(0.3 * height)), LFontDesc::UnitPixels, 0);
        context.SetFont(font);
        const COLORREF ink = m_owner && m_owner->IsSkinned() ? RGB(255, 255, 255) : RGB(0, 0, 0);
        LSolidBrush inkBrush;
        inkBrush.FromRgb(ink);

        if (image) {
            LTextureBrush texture(*image);
            context.FillRectI(0, 0, width, areaHeight, texture);
        } else if (colour) {
            const int square = (width < areaHeight ? width : areaHeight) / 4;
            context.FillCheckerboard(0, 0, width, areaHeight, square);
            LSolidBrush fill;
            fill.FromColor(*colour);
            context.FillRectI(0, 0, width, areaHeight, fill);
        }
        const float outlineHeight = static_cast<float>(labelled ? areaHeight : areaHeight - 1);
        context.DrawRect(inkBrush, 0.0f, 0.0f, static_cast<float>(width - 1), outlineHeight, 1.0f, nullptr);

        if (labelled) {
            LTextFormat format = LTextFormat::Zeroed();
            const LRectF layout = {0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
            float textWidth = 0.0f;
            float textHeight = 0.0f;
            context.MeasureString(layout, format, &textWidth, &textHeight, label);
            const float left = std::round((static_cast<float>(width) - textWidth) / 2.0f);
            const float top = static_cast<float>(areaHeight + 4);
            context.DrawString({left, top, static_cast<float>(width), static_cast<float>(height)}, label, format,
                               inkBrush);
        }
    }
    ShowPicture(id);
}

void ColourSwatch::ShowPicture(int32_t id)
{
    if (!m_owner || !m_owner->Handle() || !m_bitmap.SetImage(m_scratch))
        return;
    FlattenForButton(m_bitmap.bitmap);
    for (uint32_t i = 0; i < m_drawnIds.count; ++i) {
        if (m_drawnIds[i] != id)
            continue;
        // An owner-drawn button: the swatch keeps the picture and paints it itself.
        if (m_drawnPictures[i])
            DeleteObject(m_drawnPictures[i]);
        m_drawnPictures[i] = m_bitmap.bitmap;
        m_bitmap.bitmap = nullptr;
        if (HWND button = GetDlgItem(m_owner->Handle(), id))
            InvalidateRect(button, nullptr, FALSE);
        return;
    }
    // The button shows a picture only in a picture style (an icon under Wine); it takes the bitmap over.
    if (HWND button = GetDlgItem(m_owner->Handle(), id)) {
        const LONG_PTR style = GetWindowLongPtrW(button, GWL_STYLE);
        const LONG_PTR picture = IsRunningOnWine() ? BS_ICON : BS_BITMAP;
        if (!(style & (BS_BITMAP | BS_ICON)))
            SetWindowLongPtrW(button, GWL_STYLE, style | picture);
    }
    if (m_owner->SetItemBitmap(id, m_bitmap.bitmap))
        m_bitmap.bitmap = nullptr;
    else
        m_bitmap.Free();
}

INT_PTR ColourSwatch::OnDrawItem(LWindow*, const LMessageParams* params, LHandlerData* data)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(params->lparam);
    if (!item || item->CtlType != ODT_BUTTON || static_cast<uintptr_t>(item->CtlID) != data->key)
        return 0;
    auto* swatch = reinterpret_cast<ColourSwatch*>(data->context);
    HBITMAP picture = nullptr;
    for (uint32_t i = 0; i < swatch->m_drawnIds.count; ++i)
        if (static_cast<uintptr_t>(swatch->m_drawnIds[i]) == data->key)
            picture = swatch->m_drawnPictures[i];
    RECT box = item->rcItem;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const bool disabled = (item->itemState & ODS_DISABLED) != 0;
    DrawFrameControl(item->hDC, &box, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    if (picture) {
        BITMAP info = {};
        GetObjectW(picture, sizeof(info), &info);
        const int height = std::abs(info.bmHeight);
        HDC source = CreateCompatibleDC(item->hDC);
        HGDIOBJ old = SelectObject(source, picture);
        const int x = box.left + (box.right - box.left - info.bmWidth) / 2 + (pressed ? 1 : 0);
        const int y = box.top + (box.bottom - box.top - height) / 2 + (pressed ? 1 : 0);
        TransparentBlt(item->hDC, x, y, info.bmWidth, height, source, 0, 0, info.bmWidth, height, kButtonKeyColour);
        SelectObject(source, old);
        DeleteDC(source);
    }
    if (disabled) {
        // A disabled swatch is veiled in the face colour.
        InflateRect(&box, -2, -2);
        HBRUSH veil = CreateHatchBrush(HS_DIAGCROSS, GetSysColor(COLOR_BTNFACE));
        FillRect(item->hDC, &box, veil);
        DeleteObject(veil);
    }
    if (item->itemState & ODS_FOCUS) {
        InflateRect(&box, -3, -3);
        DrawFocusRect(item->hDC, &box);
    }
    return TRUE;
}
