// TextEditTool: drawing on the canvas and for export, the placeholder and the bevel preview.
#include "text/elements/TextEditTool.h"

#include "foundation/settings/FeatureFlags.h"
#include "graphics/LGdipPath.h"
#include "graphics/LGraphics.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/PixelFormat.h"
#include "text/elements/TextBevelPass.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"

#include <cmath>
#include <new>

namespace {

constexpr uint32_t kBevelLight = 0x00FFFFFF;

// The largest side of a preview image.
constexpr float kMaxPreviewSide = 16384.0f;

} // namespace

void TextEditTool::PaintFrame(LGraphics& graphics)
{
    if (active || dragging)
        ShapeEditTool::PaintFrame(graphics);
    PaintContent(graphics);
}

void TextEditTool::PaintContent(LGraphics& graphics)
{
    const LRectF b = GetBounds();
    graphics.PushTransform();
    if (rotation != 0.0f) {
        const float cx = (b.left + b.right) * 0.5f;
        const float cy = (b.top + b.bottom) * 0.5f;
        graphics.TranslateTransform(cx, cy);
        graphics.RotateTransform(rotation);
        graphics.TranslateTransform(-cx, -cy);
    }
    graphics.ScaleTransform(scaleX, scaleY);
    if (!editor) {
        plainEditor.caretEnabled = active && !boxMode ? 1 : 0;
        plainEditor.Draw(graphics);
        graphics.PopTransform();
        return;
    }
    if (!active)
        editor->caretEnabled = 0;
    if (document->Length() == 0 && !imeSeen && !renderingForExport &&
        GetFeatureFlagByKeys(L"QUORVELTxtplaceholdon", L"QUORVELTxtplaceholdoff"))
        InstallPlaceholder();
    // The clip is the text box, widened on the right by the size at the caret so an overhang shows.
    TextCharFormat format;
    format.Reset();
    editor->GetCharFormat(format);
    const LRectF box = editor->bounds;
    LGdipPath clip;
    clip.AddRectangle(box.left, box.top, box.Width() + static_cast<float>(format.size) * 0.5f, box.Height());
    graphics.PushClip();
    graphics.IntersectClipPath(clip);
    editor->Draw(graphics);
    LSolidBrush brush;
    RichTextEditor::DrawRuns(graphics, *document, brush, box);
    graphics.PopClip();
    graphics.PopTransform();
}

void TextEditTool::RenderForExport(LGraphics& graphics)
{
    if (!editor) {
        const uint8_t caret = plainEditor.caretEnabled;
        plainEditor.caretEnabled = 0;
        graphics.PushTransform();
        graphics.ScaleTransform(scaleX, scaleY);
        plainEditor.Draw(graphics);
        graphics.PopTransform();
        plainEditor.caretEnabled = caret;
        return;
    }
    editor->caretEnabled = 0;
    editor->NotifyOwner();
    graphics.PushTransform();
    graphics.ScaleTransform(scaleX, scaleY);
    const bool placeholder = placeholderShown != 0;
    renderingForExport = 1;
    if (placeholder) {
        // The grey text is not part of the element: a single space stands in while drawing.
        editor->SelectAll();
        editor->ReplaceSelection(L" ");
    }
    editor->anchor = static_cast<int32_t>(editor->caret);
    editor->Draw(graphics);
    if (placeholder)
        editor->DeleteSelectionOrChar(true);
    LRectF box = editor->bounds;
    box.Offset(shadowMargin - box.left, shadowMargin - box.top);
    LSolidBrush brush;
    RichTextEditor::DrawRuns(graphics, *document, brush, box);
    editor->caretEnabled = 1;
    editor->NotifyOwner();
    if (bevelSize.HasValue() && preview.IsValid() && !(previewThread && previewThread->IsBusy()))
        graphics.DrawImage(preview, 0.0f, 0.0f, static_cast<float>(preview.format.width),
                           static_cast<float>(preview.format.height), 1.0f, LGraphics::QualityNearest);
    graphics.PopTransform();
    renderingForExport = 0;
}

void TextEditTool::FreePreviews()
{
    if (previewThread)
        previewThread->Stop();
    preview.Free();
    previousPreview.Free();
}

void TextEditTool::StartPreview()
{
    if (!bevelSize.HasValue() || !editor) {
        FreePreviews();
        needsRefresh = 0;
        return;
    }
    // A run still under way is stopped: the new one starts from the text as it is now.
    if (previewThread && previewThread->IsRunning())
        previewThread->Stop();
    if (!previewThread) {
        previewThread = new (std::nothrow) TextPreviewThread(this);
        if (!previewThread)
            return;
    }
    if (preview.IsValid())
        previousPreview.CopyFrom(preview);
    if (previewThread->TakeSnapshot())
        previewThread->Start(0);
}

void TextEditTool::PaintPreview(LGraphics& graphics, float x, float y, float zoom)
{
    if (!bevelSize.HasValue())
        return;
    const bool busy = previewThread && previewThread->IsBusy();
    LImage* image = nullptr;
    if (preview.IsValid() && !busy)
        image = &preview;
    else if (previousPreview.IsValid() && !needsRefresh)
        image = &previousPreview;
    if (image) {
        const LRectF b = GetBounds();
        const float bevel = bevelSize.Get();
        graphics.PushTransform();
        graphics.TranslateTransform(x, y);
        graphics.ScaleTransform(zoom, zoom);
        if (rotation != 0.0f) {
            const float cx = (b.left + b.right) * 0.5f;
            const float cy = (b.top + b.bottom) * 0.5f;
            graphics.TranslateTransform(cx, cy);
            graphics.RotateTransform(rotation);
            graphics.TranslateTransform(-cx, -cy);
        }
        graphics.DrawImage(*image, b.left - bevel, b.top - bevel, static_cast<float>(image->format.width),
                           static_cast<float>(image->format.height), 1.0f, LGraphics::QualityBilinear);
        graphics.PopTransform();
    }
    if (needsRefresh) {
        needsRefresh = 0;
        previousPreview.Free();
    }
}

TextPreviewThread::TextPreviewThread(TextEditTool* owner) : LThread("TxPv"), tool(owner)
{}

TextPreviewThread::~TextPreviewThread()
{
    Stop();
    delete snapshot;
}

bool TextPreviewThread::TakeSnapshot()
{
    if (IsRunning())
        return false;
    delete snapshot;
    snapshot = nullptr;
    if (!tool->document || !tool->editor)
        return false;
    const uint32_t length = tool->placeholderShown ? 0 : tool->document->Length();
    snapshot = tool->document->CopyRange(0, length);
    horizontalAlign = tool->document->horizontalAlign;
    verticalAlign = tool->document->verticalAlign;
    box = tool->editor->bounds;
    scaleX = tool->scaleX;
    scaleY = tool->scaleY;
    bevel = tool->bevelSize.Get();
    return snapshot != nullptr;
}

void TextPreviewThread::Run()
{
    busy = true;
    LImage& result = tool->preview;
    const float width = std::round(box.Width() * scaleX);
    const float height = std::round(box.Height() * scaleY);
    const float pad = bevel > 0.0f ? bevel : 0.0f;
    if (!(width >= 1.0f && height >= 1.0f && width + 2 * pad <= kMaxPreviewSide &&
          height + 2 * pad <= kMaxPreviewSide)) {
        result.Free();
        busy = false;
        return;
    }
    RichTextDocument copy;
    copy.horizontalAlign = horizontalAlign;
    copy.verticalAlign = verticalAlign;
    copy.InsertStyledText(0, copy.Length(), *snapshot);
    LImage silhouette;
    silhouette.Create(kPixelFormatBGRA32, static_cast<int32_t>(width + 2 * pad),
                      static_cast<int32_t>(height + 2 * pad));
    if (!silhouette.IsValid() || silhouette.Fill(0) != 0) {
        result.Free();
        busy = false;
        return;
    }
    {
        LImageGraphics graphics(silhouette);
        if (graphics.graphics) {
            graphics.SetAntiAlias(true);
            graphics.TranslateTransform(pad, pad);
            graphics.ScaleTransform(scaleX, scaleY);
            LSolidBrush brush;
            RichTextEditor::DrawRuns(graphics, copy, brush, LRectF{0, 0, box.Width(), box.Height()});
        }
    }
    const TextBevelPass pass = GetTextBevelPass();
    if (IsStopRequested() || !pass || pass(this, silhouette, result, bevel, kBevelLight) != 0)
        result.Free();
    busy = false;
}
