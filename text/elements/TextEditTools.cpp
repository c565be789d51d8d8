#include "text/elements/TextEditTools.h"

#include "document/paths/EditablePath.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"
#include "ui/window/LWindow.h"

#include <new>

TextEditTool::TextEditTool(Element* element, int32_t toolMode, int32_t horizontalAlign, int32_t verticalAlign)
        : Tool(element, 0, 0, true, false, 1, true), mode(toolMode)
{
    if (mode != kRichMode)
        return;
    document = new (std::nothrow) RichTextDocument();
    if (!document)
        return;
    document->horizontalAlign = horizontalAlign;
    document->verticalAlign = verticalAlign;
    editor = new (std::nothrow) RichTextEditor(document);
    if (!editor) {
        delete document;
        document = nullptr;
    }
}

TextEditTool::~TextEditTool()
{
    delete editor;
    delete document;
}

void TextEditTool::SetBoundsAndScale(const LRectF& box, float sx, float sy)
{
    scaleX = sx;
    scaleY = sy;
    SetBounds(LRectF{box.left * sx, box.top * sy, box.right * sx, box.bottom * sy}, false);
    if (editor)
        editor->bounds = LRectF{0, 0, box.Width(), box.Height()};
}

void TextEditTool::GetScaleFactors(float& sx, float& sy) const
{
    sx = scaleX;
    sy = scaleY;
}

LRectF TextEditTool::GetBoundsAndScale(float& sx, float& sy) const
{
    GetScaleFactors(sx, sy);
    return GetBounds();
}

void TextEditTool::PutText(const wchar_t* text)
{
    plainText.Assign(text ? text : L"");
}

void TextEditTool::ApplyTextFormat(const wchar_t* face, int32_t size, LColor colour, bool bold, bool underline,
                                   bool italic, int32_t horizontalAlign, int32_t verticalAlign)
{
    if (!editor)
        return;
    editor->SetPendingFontName(face);
    editor->SetPendingSize(static_cast<float>(size));
    editor->SetPendingColor(colour);
    editor->SetPendingBold(bold ? 1 : 0);
    editor->SetPendingUnderline(underline ? 1 : 0);
    editor->SetPendingItalic(italic ? 1 : 0);
    document->horizontalAlign = horizontalAlign;
    document->verticalAlign = verticalAlign;
}

void TextEditTool::ReplaceSelection(const wchar_t* text)
{
    if (editor)
        editor->ReplaceSelection(text ? text : L"");
}

void TextEditTool::GetCharFormat(TextCharFormat& out)
{
    out.Reset();
    if (editor)
        editor->GetCharFormat(out);
}

CurvedTextEditTool::CurvedTextEditTool(Element* element) : Tool(element, 0, 0, false, false, 1, true)
{}

CurvedTextEditTool::~CurvedTextEditTool()
{
    delete path;
    FreeTextRunList(runs);
}

bool CurvedTextEditTool::StartCaretBlink(HWND canvas)
{
    m_caretBlink.SetWindow(canvas);
    return m_caretBlink.Arm(this);
}

void CurvedTextEditTool::BlinkCaret()
{
    m_caretShown = !m_caretShown;
    SendMessageW(m_caretBlink.Window(), WM_APP_NOTIFY_BASE + kCaretBlinkNotification, 0, 0);
    m_caretBlink.Arm(this);
}

void CurvedTextEditTool::SetPath(const EditablePath* baseline, int32_t, int32_t)
{
    delete path;
    path = baseline ? new (std::nothrow) EditablePath(*baseline) : nullptr;
    if (path)
        SetBounds(path->GetBounds(1.0f), false);
}

void CurvedTextEditTool::SetRuns(const TextRun* list)
{
    FreeTextRunList(runs);
    runs = CopyTextRunList(list);
}

void CurvedTextEditTool::SetFont(const wchar_t* face, int32_t size, float outlineWidth, bool bold, bool underline,
                                 bool italic)
{
    font.SetFace(face);
    font.fontSize = static_cast<float>(size);
    font.outlineWidth = outlineWidth;
    font.bold = bold ? 1 : 0;
    font.underline = underline ? 1 : 0;
    font.italic = italic ? 1 : 0;
}
