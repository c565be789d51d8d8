// TextEditTool: construction, the box and its scales, the text operations and the placeholder.
#include "text/elements/TextEditTool.h"

#include "foundation/settings/LSettings.h"
#include "foundation/settings/ProductFeatures.h"
#include "text/elements/RichTextProperties.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/window/LWindow.h"

#include <cwchar>
#include <new>

namespace {

bool SameFormat(const TextCharFormat& a, const TextCharFormat& b)
{
    return a.size == b.size && a.colour.colour == b.colour.colour && a.colour.alpha == b.colour.alpha &&
           a.horizontalAlign == b.horizontalAlign && a.bold == b.bold && a.italic == b.italic &&
           a.underline == b.underline && wcscmp(a.face, b.face) == 0;
}

} // namespace

TextEditTool::TextEditTool(Element* element, int32_t toolMode, int32_t horizontalAlign, int32_t verticalAlign)
        : ShapeEditTool(element, false, 1, true), mode(toolMode)
{
    noRotationImage = 1;
    if (mode != kRichMode) {
        plainEditor.horizontalAlign = horizontalAlign;
        plainEditor.verticalAlign = verticalAlign;
        return;
    }
    document = new (std::nothrow) RichTextDocument();
    if (!document)
        return;
    document->horizontalAlign = horizontalAlign;
    document->verticalAlign = verticalAlign;
    document->dirty = true;
    editor = new (std::nothrow) RichTextEditor(document);
    if (!editor) {
        delete document;
        document = nullptr;
    }
}

TextEditTool::~TextEditTool()
{
    if (previewThread) {
        previewThread->Stop();
        delete previewThread;
    }
    delete editor;
    delete document;
}

void TextEditTool::SetOwnerWindow(LWindow* window)
{
    ownerWindow = window;
    if (!editor)
        return;
    editor->owner = window;
    editor->changeCode = kEditorChangeCode;
    editor->textChangedCode = kEditorChangeCode;
    editor->imePositionCode = kImePositionCode;
    editor->SetImeUnderlineWidth();
}

LRectF TextEditTool::UnscaledBox() const
{
    const LRectF b = GetBounds();
    const float sx = scaleX != 0.0f ? scaleX : 1.0f;
    const float sy = scaleY != 0.0f ? scaleY : 1.0f;
    return LRectF{b.left / sx, b.top / sy, b.right / sx, b.bottom / sy};
}

void TextEditTool::FollowBounds()
{
    const LRectF box = UnscaledBox();
    if (editor) {
        editor->bounds = box;
        document->dirty = true;
    } else {
        plainEditor.box = box;
    }
}

void TextEditTool::SetBoundsAndScale(const LRectF& box, float sx, float sy)
{
    scaleX = sx != 0.0f ? sx : 1.0f;
    scaleY = sy != 0.0f ? sy : 1.0f;
    SetBounds(LRectF{box.left * scaleX, box.top * scaleY, box.right * scaleX, box.bottom * scaleY}, true);
    unscaledBounds = box;
    FollowBounds();
}

void TextEditTool::GetScaleFactors(float& sx, float& sy) const
{
    sx = scaleX;
    sy = scaleY;
}

LRectF TextEditTool::GetBoundsAndScale(float& sx, float& sy) const
{
    GetScaleFactors(sx, sy);
    return UnscaledBox();
}

void TextEditTool::UpdateUnscaledBounds()
{
    unscaledBounds = UnscaledBox();
}

void TextEditTool::RescaleFromBounds()
{
    const LRectF b = GetBounds();
    const float w = unscaledBounds.Width();
    const float h = unscaledBounds.Height();
    // A box without width or height keeps its scale on that axis.
    if (w > 0.0f && b.Width() > 0.0f)
        scaleX = b.Width() / w;
    if (h > 0.0f && b.Height() > 0.0f)
        scaleY = b.Height() / h;
    FollowBounds();
}

void TextEditTool::BeginScaling()
{
    if (groupScaling)
        return;
    groupScaling = 1;
    stretchSetting = resizeStretchesText;
    resizeStretchesText = 1;
    UpdateUnscaledBounds();
}

void TextEditTool::EndScaling()
{
    if (!groupScaling)
        return;
    RescaleFromBounds();
    groupScaling = 0;
    resizeStretchesText = stretchSetting;
}

void TextEditTool::SetBounds(const LRectF& box, bool keepAsStart)
{
    ShapeEditTool::SetBounds(box, keepAsStart);
    // The text box follows whoever sets the box (the multiple selection moves its members this way).
    if (groupScaling)
        RescaleFromBounds();
    else
        FollowBounds();
}

bool TextEditTool::FollowElementTool(Tool& fresh)
{
    const auto* text = dynamic_cast<const TextEditTool*>(&fresh);
    if (!text || text->mode != mode || groupScaling || !ShapeEditTool::FollowElementTool(fresh))
        return false;
    SetBoundsAndScale(text->unscaledBounds, text->scaleX, text->scaleY);
    SetShadowMargin(text->shadowMargin);
    hasShadow = text->hasShadow;
    bevelSize = text->bevelSize;
    if (!editor || !text->document) {
        plainEditor.horizontalAlign = text->plainEditor.horizontalAlign;
        plainEditor.verticalAlign = text->plainEditor.verticalAlign;
        plainEditor.textColour = text->plainEditor.textColour;
        plainEditor.textAlpha = text->plainEditor.textAlpha;
        if (wcscmp(GetText(), text->GetText()) != 0)
            PutText(text->GetText());
        return true;
    }
    document->horizontalAlign = text->document->horizontalAlign;
    document->verticalAlign = text->document->verticalAlign;
    // An empty text keeps the placeholder it shows.
    if (!(placeholderShown && text->document->Length() == 0)) {
        if (StyledText* copy = text->CopyStyledText()) {
            ClearPlaceholder();
            document->InsertStyledText(0, document->Length(), *copy);
            delete copy;
        }
        CopySpacingAdjustments(document->adjustments, text->document->adjustments);
    }
    document->dirty = true;
    const uint32_t length = document->Length();
    editor->caret = editor->caret < length ? editor->caret : length;
    if (editor->anchor > static_cast<int32_t>(length))
        editor->anchor = static_cast<int32_t>(length);
    if (bevelSize.HasValue())
        StartPreview();
    return true;
}

void TextEditTool::SetShadowMargin(float value)
{
    shadowMargin = value;
    if (!previewInherited)
        previewMargin = value;
}

void TextEditTool::SetBevelSize(float size)
{
    bevelSize.Set(size);
}

void TextEditTool::ClearBevelSize()
{
    bevelSize.Clear();
}

bool TextEditTool::IsTextEmpty() const
{
    if (!document)
        return plainEditor.text.IsEmpty();
    return placeholderShown || document->Length() == 0;
}

bool TextEditTool::HasSelection() const
{
    return editor && editor->HasSelection();
}

void TextEditTool::DeleteChar(bool backward)
{
    if (editor && !placeholderShown)
        editor->DeleteSelectionOrChar(backward);
}

void TextEditTool::PutText(const wchar_t* text)
{
    if (!editor) {
        plainEditor.SetText(text ? text : L"");
        return;
    }
    ClearPlaceholder();
    editor->SelectAll();
    if (editor->HasSelection())
        editor->DeleteSelectionOrChar(true);
    editor->ReplaceSelection(text ? text : L"");
}

StyledText* TextEditTool::CopyStyledText() const
{
    if (!document || placeholderShown)
        return document ? document->CopyRange(0, 0) : nullptr;
    return document->CopyRange(0, document->Length());
}

void TextEditTool::ReplaceSelection(const wchar_t* text)
{
    if (!editor)
        return;
    ClearPlaceholder();
    editor->ReplaceSelection(text ? text : L"");
}

void TextEditTool::InstallPlaceholder()
{
    TextCharFormat format;
    format.Reset();
    editor->GetCharFormat(format);
    placeholderColor = format.colour;
    document->ReplaceRange(0, document->Length(), L"Enter text");
    document->SetRichTextRangeColor(LColor{0x595959, 255}, 0, document->Length());
    document->dirty = true;
    editor->caret = 0;
    editor->anchor = -1;
    placeholderShown = 1;
}

void TextEditTool::ClearPlaceholder()
{
    if (!editor || !placeholderShown)
        return;
    editor->SelectAll();
    placeholderShown = 0;
    document->SetRichTextRangeColor(placeholderColor, 0, document->Length());
    editor->SetPendingColor(placeholderColor);
}

void TextEditTool::EndEditing()
{
    boxMode = 1;
    if (!IsTextEmpty() && ownerWindow && IsFeatureHpcfOn() &&
        !ReadSettingBool(L"Settings", L"FontColorBubbleTip", false)) {
        ownerWindow->SendAppMessage(kFontColourTipCode, 0, 0);
        WriteSettingBool(L"Settings", L"FontColorBubbleTip", true);
    }
    if (editor) {
        editor->caretEnabled = 0;
        editor->NotifyOwner();
    } else {
        plainEditor.caretEnabled = 0;
    }
}

bool TextEditTool::SelectionFormatChanged()
{
    if (!editor)
        return false;
    uint32_t start = 0;
    uint32_t end = 0;
    editor->GetSelection(start, end);
    const uint32_t oldStart = previousSelection[0];
    const bool moved = start != previousSelection[0] || end != previousSelection[1];
    previousSelection[0] = start;
    previousSelection[1] = end;
    if (!moved)
        return false;
    TextCharFormat now;
    TextCharFormat before;
    document->GetCharFormatAt(start, now);
    document->GetCharFormatAt(oldStart, before);
    if (!SameFormat(now, before))
        return true;
    if (!IsFeatureTextspacingOn())
        return false;
    const SpacingValues a = document->GetSpacing(start, end);
    const SpacingValues b = document->GetSpacing(oldStart, oldStart);
    return a.leading != b.leading || a.kerning != b.kerning || a.tracking != b.tracking;
}
