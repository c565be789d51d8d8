// Single-line text of the SVG export target: a "text" element with one "tspan", its drop shadow and
// its bevel. The font's ascent and the width of a blank are measured with GDI.
#include "targets/svg/SvgExportTarget.h"

#include "foundation/threads/LTaskContext.h"
#include "targets/svg/SvgWriting.h"

#include <windows.h>

#include <cwchar>

namespace {

// The font's ascent and the width of one blank between letters ("n s" less "ns"), through GDI.
bool MeasureFont(int fontSize, bool bold, bool italic, bool underline, const wchar_t* face, int& ascent, float& blank)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc)
        return false;
    HFONT font =
            CreateFontW(-fontSize, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, italic, underline, FALSE, DEFAULT_CHARSET,
                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH, face ? face : L"");
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    TEXTMETRICW metrics = {};
    ascent = GetTextMetricsW(dc, &metrics) ? metrics.tmAscent : fontSize;
    SIZE spaced = {};
    SIZE joined = {};
    GetTextExtentPoint32W(dc, L"n s", 3, &spaced);
    GetTextExtentPoint32W(dc, L"ns", 2, &joined);
    blank = static_cast<float>(spaced.cx - joined.cx);
    if (old)
        SelectObject(dc, old);
    if (font)
        DeleteObject(font);
    DeleteDC(dc);
    return true;
}

} // namespace

LXmlNode* SvgExportTarget::NewTextElement(const wchar_t* content, int fontSize, bool bold, bool italic, bool underline,
                                          const wchar_t* face, int alignment, const LRectF& box)
{
    int ascent = 0;
    float blank = 0;
    if (!MeasureFont(fontSize, bold, italic, underline, face, ascent, blank))
        return nullptr;
    LXmlNode* text = NewElement(L"text");
    LXmlNode* span = NewElement(L"tspan");
    if (!text || !span) {
        delete text;
        delete span;
        return nullptr;
    }
    text->SetAttributeFormat(L"x", L"%.1f", box.left);
    text->SetAttributeFormat(L"y", L"%.1f", box.top);
    text->SetAttributeFormat(L"width", L"%.1f", box.right - box.left);
    text->SetAttributeFormat(L"height", L"%.1f", box.bottom - box.top);
    text->SetAttributeFormat(L"font-size", L"%d", fontSize);
    SetCleanAttribute(text, L"font-family", face ? face : L"");
    text->SetAttributeFormat(L"dy", L"%dpx", ascent);
    if (bold)
        text->SetAttribute(L"font-weight", L"bold");
    if (italic)
        text->SetAttribute(L"font-style", L"italic");
    if (underline)
        text->SetAttribute(L"text-decoration", L"underline");
    if (alignment == 1)
        text->SetAttribute(L"text-anchor", L"middle");
    else if (alignment == 2)
        text->SetAttribute(L"text-anchor", L"end");

    const wchar_t* value = content ? content : L"";
    const size_t length = std::wcslen(value);
    const bool endsWithBlank = length > 0 && value[length - 1] == L' ';
    if (alignment == 0)
        span->SetAttributeFormat(L"x", L"%.1f", box.left);
    else if (alignment == 1)
        span->SetAttributeFormat(L"x", L"%.1f", (box.left + box.right) / 2 + (endsWithBlank ? blank / 2 : 0.0f));
    else if (alignment == 2)
        span->SetAttributeFormat(L"x", L"%.1f", box.right + (endsWithBlank ? blank : 0.0f));
    SetCleanText(span, value);
    text->AppendChild(span);
    return text;
}

int SvgExportTarget::DrawText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold,
                              bool italic, bool underline, const wchar_t* face, int alignment, FillRecord* record)
{
    if (!record)
        return *status = kDrawNotDrawn;
    LXmlNode* node = NewTextElement(text, fontSize, bold, italic, underline, face, alignment, record->bounds);
    if (!node)
        return *status = kDrawNotDrawn;
    if (task && task->IsStopRequested()) {
        delete node;
        return *status = kDrawCancelled;
    }
    SetSvgRgb(node, L"fill", record->stroke.colour);
    SetSvgOpacity(node, L"fill-opacity", record->stroke.alpha);
    // The line whose shadow was cast last-but-n is the source that shadow's use draws.
    if (m_textShadowsWaiting > 0) {
        node->SetAttributeFormat(L"id", L"shadowsource-%u", m_nextTextShadowSource++);
        --m_textShadowsWaiting;
    }
    WriteEffectAttributes(*record, node);
    AppendToContainer(node);
    return *status = kDrawDone;
}

int SvgExportTarget::CastTextShadow(int* status, LTaskContext* task, const wchar_t*, int, bool, bool, bool,
                                    const wchar_t*, int, LRectF box, ShadowStyle* shadow)
{
    if (!shadow)
        return *status = kDrawNotDrawn;
    // The text lines drawn next take the numbers of their shadows' sources in the order they were cast.
    const uint32_t source = m_shadowCounter;
    const int result = CastShadow(status, task, shadow, box, shadow->blur, 1.0f);
    if (result == kDrawDone) {
        if (m_textShadowsWaiting == 0)
            m_nextTextShadowSource = source;
        ++m_textShadowsWaiting;
    }
    return result;
}

int SvgExportTarget::BevelText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold,
                               bool italic, bool underline, const wchar_t* face, int alignment, LRectF box,
                               float* bevelSize)
{
    if (!bevelSize)
        return *status = kDrawNotDrawn;
    LXmlNode* filter = MakeBevelFilter(*bevelSize);
    if (!filter)
        return *status = kDrawNotDrawn;
    if (task && task->IsStopRequested()) {
        delete filter;
        return *status = kDrawCancelled;
    }
    LXmlNode* node = NewTextElement(text, fontSize, bold, italic, underline, face, alignment, box);
    if (!node) {
        delete filter;
        return *status = kDrawNotDrawn;
    }
    node->SetAttributeFormat(L"filter", L"url(#filter%d)", m_lastFilterNumber);
    AppendToContainer(node);
    AppendToContainer(filter);
    return *status = kDrawDone;
}
