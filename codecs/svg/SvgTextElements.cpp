// SvgReader: the text, tspan, tref and textPath readers. Each fills the reader's text buffer and
// hands it to the layout (SvgTextLayout.cpp).
#include "codecs/svg/SvgReader.h"

#include <cwchar>

namespace {

bool IsTextDrawing(const SvgStyle& style)
{
    return style.mode == kSvgModeCollect || style.mode == kSvgModeDraw;
}

} // namespace

void SvgReader::ScaleTextTransform()
{
    if (unitScale != 1.0f)
        top->transform.PreScale(unitScale, unitScale);
}

void SvgReader::ReadTextElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (!IsTextDrawing(s))
        return;
    ResolvePercentages();
    PreparePaints();
    textBuffer.Assign(element.GetText());
    if (textBuffer.IsEmpty() && element.firstChild && element.firstChild->name &&
        std::wcscmp(element.firstChild->name, L"![CDATA[") == 0)
        textBuffer.Assign(element.firstChild->GetText());
    if (textBuffer.IsEmpty())
        return;
    ScaleTextTransform();
    LayoutTextContent();
    if (top->mode == kSvgModeDraw)
        textBuffer.Free();
}

void SvgReader::ReadTspanElement(const LXmlNode& element)
{
    if (element.name)
        ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (!IsTextDrawing(s))
        return;
    ResolvePercentages();
    PreparePaints();
    textBuffer.Assign(element.GetText());
    if (textBuffer.IsEmpty())
        return;
    if (s.inTextPath) {
        LayoutTextOnPath();
    } else {
        ScaleTextTransform();
        LayoutTextContent();
    }
    if (top->mode == kSvgModeDraw)
        textBuffer.Free();
}

void SvgReader::ReadTrefElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (!IsTextDrawing(s))
        return;
    ResolvePercentages();
    const LXmlNode* target = FindId(s.reference);
    if (!target || !OpenReference(target))
        return;
    // Only the referenced element's characters are taken: they are drawn once, at the tref's position
    // and in its style.
    textBuffer.Assign(target->GetText());
    CloseReference();
    PreparePaints();
    if (!textBuffer.IsEmpty()) {
        ScaleTextTransform();
        LayoutTextContent();
    }
    if (s.mode == kSvgModeDraw)
        textBuffer.Free();
}

void SvgReader::ReadTextPathElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (!IsTextDrawing(s))
        return;
    ResolvePercentages();
    PreparePaints();
    const LXmlNode* target = FindId(s.reference);
    if (!target || !OpenReference(target))
        return;
    // The referenced path fills the accumulator; it is read on a style of its own, so its attributes
    // do not change the text's.
    accumulator.Reset();
    const uint8_t inText = s.inText;
    s.inText = 0; // the path's style neither borrows nor hands back text values
    if (PushStyle()) {
        top->mode = kSvgModeCollect;
        top->inTextPath = 0;
        ReadPathElement(*target);
        PopStyle();
    }
    s.inText = inText;
    CloseReference();
    textBuffer.Assign(element.GetText());
    if (!textBuffer.IsEmpty()) {
        ScaleTextTransform();
        LayoutTextOnPath();
    }
    if (s.mode == kSvgModeDraw)
        textBuffer.Free();
}
