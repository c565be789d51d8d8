// CanvasView: Text mode's faded "Click to Add Text" element, built from the text settings and painted over
// the canvas while the text cursor shows it.
#include "editor/canvas/CanvasView.h"

#include "foundation/text/LFontDesc.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/TaskResult.h"
#include "graphics/LGraphics.h"
#include "targets/raster/RasterTarget.h"
#include "text/elements/RichTextElement.h"
#include "text/richtext/TextMeasureContext.h"

#include <cmath>
#include <cwchar>
#include <memory>
#include <new>
#include <utility>

namespace {

constexpr const wchar_t* kClickToAddText = L"Click to Add Text";
constexpr float kPreviewAlpha = 0.65f;
constexpr float kLineHeight = 1.2f;

} // namespace

void CanvasView::PreviewClickToAddText(const RichTextProperties& settings, const PaintValue& stroke)
{
    // The element keeps the same size on screen at every zoom: its font is the settings' size / zoom.
    const float zoom = m_zoom > 0.0f ? m_zoom : 1.0f;
    auto* run = new (std::nothrow) TextRun(settings.defaultRun);
    if (!run)
        return;
    run->fontSize = settings.defaultRun.fontSize / zoom;
    run->text.Assign(kClickToAddText);
    run->colour = LColor{stroke.colour, static_cast<uint8_t>(std::lround(stroke.alpha * kPreviewAlpha))};
    run->paint = PaintValue::FromColour(run->colour);

    LFontDesc font;
    uint32_t style = 0;
    if (run->bold)
        style |= LFontDesc::StyleBold;
    if (run->italic)
        style |= LFontDesc::StyleItalic;
    if (run->underline)
        style |= LFontDesc::StyleUnderline;
    font.Set(run->faceName[0] ? run->faceName : L"Arial", run->fontSize, LFontDesc::UnitWorld, style);
    float width = 0.0f;
    float height = 0.0f;
    {
        TextMeasureContext& measure = TextMeasureContext::Shared();
        TextMeasureLock lock(measure);
        measure.SetFont(font);
        measure.Measure(kClickToAddText, static_cast<uint32_t>(std::wcslen(kClickToAddText)), &width, &height);
    }
    const LRectF box{0.0f, 0.0f, width, height * kLineHeight};
    run->layoutRect = box;

    RichTextProperties record;
    record.CopyFrom(settings);
    FreeTextRunList(record.runs);
    record.defaultRun.CopyFrom(*run);
    record.defaultRun.text.Assign(L"");
    record.box = box;
    record.AppendRun(run);
    auto* element = new (std::nothrow) RichTextElement(record);
    // The settings are kept (copied first: they may be the kept ones) for the next zoom.
    std::shared_ptr<const RichTextProperties> kept(new (std::nothrow) RichTextProperties(settings));
    SetPreviewElement(element);
    if (element) {
        m_textPreviewSettings = std::move(kept);
        m_textPreviewStroke = stroke;
    }
    // A text drag draws no shape of its own.
    SetShapePreviewStyle(DragPreview(), false);
    m_textCursorShown = false;
}

void CanvasView::PaintTextPreview(LGraphics& graphics)
{
    if (!m_textCursorShown || !HasClickToAddTextPreview() || m_zoom <= 0.0f)
        return;
    LRectF bounds{};
    m_previewElement->GetBounds(bounds);
    const int w = static_cast<int>(std::ceil(bounds.Width() * m_zoom)) + 2;
    const int h = static_cast<int>(std::ceil(bounds.Height() * m_zoom)) + 2;
    if (w <= 2 || h <= 2 || w > 16384 || h > 16384)
        return;
    RasterTarget target(w, h);
    LImage* drawn = target.GetImage();
    if (!drawn || !drawn->IsValid() || drawn->Fill(0) != kTaskDone)
        return;
    // Drawn at its place on the page, moved so that its bounds start at the image's corner.
    target.SetElementTile(false);
    target.SetViewTransform(m_zoom, -bounds.left, -bounds.top);
    LNullTaskContext task;
    int result = kTaskDone;
    m_previewElement->DrawVector(&result, &task, &target);
    graphics.DrawImageAt(*drawn, static_cast<float>(PageOriginX()) + bounds.left * m_zoom,
                         static_cast<float>(PageOriginY()) + bounds.top * m_zoom, LGraphics::QualityHighBicubic);
}
