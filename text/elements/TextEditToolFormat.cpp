// TextEditTool: the format of the text as the text option panels read and set it. A setter changes
// the pending format (what is typed next) and the selected range, or the whole text while the
// placeholder is shown; without a selection a non-empty text waits for typing, and an empty one
// takes the format through a space typed and deleted again.
#include "text/elements/TextEditTool.h"

#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"

#include <cwchar>

void TextEditTool::GetCharFormat(TextCharFormat& out)
{
    out.Reset();
    if (!editor) {
        wcsncpy(out.face, plainEditor.faceName, 259);
        out.face[259] = 0;
        out.size = static_cast<int32_t>(plainEditor.fontSize * 2.0f);
        out.bold = plainEditor.bold;
        out.italic = plainEditor.italic;
        out.underline = plainEditor.underline;
        out.colour = LColor{plainEditor.textColour, plainEditor.textAlpha};
        out.horizontalAlign = plainEditor.horizontalAlign;
        out.verticalAlign = plainEditor.verticalAlign;
        return;
    }
    editor->GetCharFormat(out);
    if (placeholderShown)
        out.colour = placeholderColor;
}

bool TextEditTool::FormatRange(uint32_t& start, uint32_t& end) const
{
    if (placeholderShown) {
        start = 0;
        end = document->Length();
        return true;
    }
    if (!editor->HasSelection())
        return false;
    editor->GetSelection(start, end);
    return true;
}

void TextEditTool::SeedEmptyText()
{
    if (placeholderShown || document->Length() != 0)
        return;
    editor->ReplaceSelection(L" ");
    editor->DeleteSelectionOrChar(true);
}

void TextEditTool::ApplyTextFormat(const wchar_t* face, int32_t size, LColor colour, bool bold, bool underline,
                                   bool italic, int32_t horizontalAlign, int32_t verticalAlign)
{
    if (!editor) {
        wcsncpy(plainEditor.faceName, face ? face : L"", 259);
        plainEditor.faceName[259] = 0;
        plainEditor.SetFontSize(static_cast<uint32_t>(size > 0 ? size : 0));
        plainEditor.bold = bold ? 1 : 0;
        plainEditor.italic = italic ? 1 : 0;
        plainEditor.underline = underline ? 1 : 0;
        plainEditor.textColour = colour.colour;
        plainEditor.textAlpha = colour.alpha;
        plainEditor.horizontalAlign = horizontalAlign;
        plainEditor.verticalAlign = verticalAlign;
        plainEditor.NotifyChanged();
        return;
    }
    document->horizontalAlign = horizontalAlign;
    document->verticalAlign = verticalAlign;
    document->dirty = true;
    editor->SetPendingFontName(face);
    editor->SetPendingSize(static_cast<float>(size));
    editor->SetPendingBold(bold ? 1 : 0);
    editor->SetPendingItalic(italic ? 1 : 0);
    editor->SetPendingUnderline(underline ? 1 : 0);
    // While the placeholder is shown its grey stays; the colour waits for the first typed character.
    if (placeholderShown)
        placeholderColor = colour;
    editor->SetPendingColor(colour);
    editor->pending.horizontalAlign = horizontalAlign;
    editor->pending.verticalAlign = verticalAlign;
    uint32_t start = 0;
    uint32_t end = 0;
    if (FormatRange(start, end)) {
        document->SetRangeFontName(face, start, end);
        document->SetRangeSize(static_cast<float>(size), start, end);
        document->SetRangeBold(bold ? 1 : 0, start, end);
        document->SetRangeItalic(italic ? 1 : 0, start, end);
        document->SetRangeUnderline(underline ? 1 : 0, start, end);
        return;
    }
    SeedEmptyText();
}

void TextEditTool::SetFontName(const wchar_t* face)
{
    if (!editor) {
        wcsncpy(plainEditor.faceName, face ? face : L"", 259);
        plainEditor.faceName[259] = 0;
        plainEditor.NotifyChanged();
        return;
    }
    editor->SetPendingFontName(face);
    uint32_t start = 0;
    uint32_t end = 0;
    if (FormatRange(start, end))
        document->SetRangeFontName(face, start, end);
}

void TextEditTool::SetFontSize(int32_t points)
{
    if (!editor) {
        plainEditor.SetFontSize(static_cast<uint32_t>(points > 0 ? points : 0));
        plainEditor.NotifyChanged();
        return;
    }
    editor->SetPendingSize(static_cast<float>(points));
    uint32_t start = 0;
    uint32_t end = 0;
    if (FormatRange(start, end))
        document->SetRangeSize(static_cast<float>(points), start, end);
}

void TextEditTool::SetStyleFlag(bool on, uint8_t PlainTextEditor::*plainFlag,
                                void (RichTextEditor::*setPending)(uint8_t),
                                void (RichTextDocument::*setRange)(uint8_t, uint32_t, uint32_t))
{
    const uint8_t value = on ? 1 : 0;
    if (!editor) {
        plainEditor.*plainFlag = value;
        plainEditor.NotifyChanged();
        return;
    }
    (editor->*setPending)(value);
    uint32_t start = 0;
    uint32_t end = 0;
    if (FormatRange(start, end))
        (document->*setRange)(value, start, end);
    else
        SeedEmptyText();
}

void TextEditTool::SetBold(bool on)
{
    SetStyleFlag(on, &PlainTextEditor::bold, &RichTextEditor::SetPendingBold, &RichTextDocument::SetRangeBold);
}

void TextEditTool::SetItalic(bool on)
{
    SetStyleFlag(on, &PlainTextEditor::italic, &RichTextEditor::SetPendingItalic, &RichTextDocument::SetRangeItalic);
}

void TextEditTool::SetUnderline(bool on)
{
    SetStyleFlag(on, &PlainTextEditor::underline, &RichTextEditor::SetPendingUnderline,
                 &RichTextDocument::SetRangeUnderline);
}

void TextEditTool::SetHorizontalAlign(int32_t align)
{
    if (!editor) {
        plainEditor.horizontalAlign = align;
        plainEditor.NotifyChanged();
        return;
    }
    document->horizontalAlign = align;
    document->dirty = true;
    editor->BeginPendingFormat();
    editor->pending.horizontalAlign = align;
    if (!editor->HasSelection())
        SeedEmptyText();
}

void TextEditTool::SetVerticalAlign(int32_t align)
{
    if (!editor) {
        plainEditor.verticalAlign = align;
        plainEditor.NotifyChanged();
        return;
    }
    document->verticalAlign = align;
    document->dirty = true;
    editor->BeginPendingFormat();
    editor->pending.verticalAlign = align;
    if (!editor->HasSelection())
        SeedEmptyText();
}

void TextEditTool::SetLeading(int32_t value)
{
    if (!editor)
        return;
    if (editor->anchor < 0)
        editor->anchor = static_cast<int32_t>(editor->caret);
    uint32_t start = 0;
    uint32_t end = 0;
    editor->GetSelection(start, end);
    document->SetLeading(value, start, end);
}

void TextEditTool::SetKerning(int32_t value)
{
    if (!editor)
        return;
    if (editor->anchor < 0)
        editor->anchor = static_cast<int32_t>(editor->caret);
    uint32_t start = 0;
    uint32_t end = 0;
    editor->GetSelection(start, end);
    document->SetKerning(start, value);
}

void TextEditTool::SetTracking(int32_t value)
{
    if (!editor)
        return;
    if (editor->anchor < 0)
        editor->anchor = static_cast<int32_t>(editor->caret);
    uint32_t start = 0;
    uint32_t end = 0;
    editor->GetSelection(start, end);
    if (end > start)
        document->SetTracking(value, start, end);
}

void TextEditTool::SetTextColour(LColor colour)
{
    if (!editor) {
        plainEditor.textColour = colour.colour;
        plainEditor.NotifyChanged();
        return;
    }
    editor->SetPendingColor(colour);
    if (placeholderShown) {
        placeholderColor = colour;
        return;
    }
    if (editor->HasSelection()) {
        uint32_t start = 0;
        uint32_t end = 0;
        editor->GetSelection(start, end);
        document->SetRichTextRangeColor(colour, start, end);
    }
}

void TextEditTool::SetTextOpacity(uint8_t alpha)
{
    if (!editor) {
        plainEditor.textAlpha = alpha;
        plainEditor.NotifyChanged();
        return;
    }
    editor->BeginPendingFormat();
    editor->pending.colour.alpha = alpha;
    if (placeholderShown) {
        placeholderColor.alpha = alpha;
        return;
    }
    if (!editor->HasSelection())
        return;
    uint32_t start = 0;
    uint32_t end = 0;
    editor->GetSelection(start, end);
    // Each run inside the selection keeps its own colour and takes the new alpha.
    uint32_t position = start;
    while (position < end) {
        TextCharFormat format;
        document->GetCharFormatAt(position, format);
        uint32_t runEnd = position + 1;
        while (runEnd < end) {
            TextCharFormat next;
            document->GetCharFormatAt(runEnd, next);
            if (next.colour != format.colour)
                break;
            ++runEnd;
        }
        document->SetRichTextRangeColor(LColor{format.colour.colour, alpha}, position, runEnd);
        position = runEnd;
    }
}
