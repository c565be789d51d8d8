#include "text/elements/TextElementKinds.h"

#include "document/bases/ElementFactory.h"
#include "document/project/ProjectTemplate.h"
#include "text/elements/CurvedTextElement.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextElement.h"

#include <new>

namespace {

template <typename Kind, typename Record>
Element* Make()
{
    return new (std::nothrow) Kind(Record());
}

// The box, alignment, first run's face, size and colour, and the text of every run joined.
bool ReadRichTextForTemplate(Element& element, TemplateTextInfo& info)
{
    auto* text = dynamic_cast<RichTextElement*>(&element);
    if (!text)
        return false;
    const RichTextProperties record = text->GetProperties();
    info.left = record.box.left;
    info.top = record.box.top;
    info.width = record.box.Width();
    info.height = record.box.Height();
    info.alignment = record.horizontalAlign;
    info.runCount = CountTextRuns(record.runs);
    info.text.clear();
    for (const TextRun* run = record.runs; run; run = run->next)
        info.text += run->text.Text();
    if (const TextRun* first = record.runs) {
        info.face = first->faceName;
        info.size = first->fontSize;
        info.red = static_cast<uint8_t>(first->colour.colour & 0xFF);
        info.green = static_cast<uint8_t>((first->colour.colour >> 8) & 0xFF);
        info.blue = static_cast<uint8_t>((first->colour.colour >> 16) & 0xFF);
    }
    return true;
}

} // namespace

void InstallTextElementKinds()
{
    InstallElementKind(kTextTypeKey, Make<TextElement, TextProperties>);
    InstallElementKind(kRichTextTypeKey, Make<RichTextElement, RichTextProperties>);
    InstallElementKind(kCurvedTextTypeKey, Make<CurvedTextElement, CurvedTextProperties>);
    InstallTemplateTextReader(ReadRichTextForTemplate);
}
