#include "text/elements/RichTextElement.h"

#include "document/paths/RectangleGeometry.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/ProductFeatures.h"
#include "graphics/LGdipPath.h"

#include <new>

RichTextElement::RichTextElement(const RichTextProperties& record) : PropertyElement(record)
{
    SetName(L"Text");
}

const wchar_t* RichTextElement::GetTypeKey() const
{
    return kRichTextTypeKey;
}

Element* RichTextElement::Clone() const
{
    auto* clone = new (std::nothrow) RichTextElement(GetProperties());
    if (clone)
        clone->spacingAware = spacingAware;
    return clone;
}

bool RichTextElement::UsesPositionedRuns() const
{
    return spacingAware && IsFeatureTextspacingOn();
}

void RichTextElement::MoveBy(float dx, float dy, float, float, UndoActionGroup* container)
{
    RichTextProperties record = GetProperties();
    LRectF box = record.box;
    box.Offset(-dx / record.scaleX, -dy / record.scaleY);
    record.SetBounds(box);
    SetProperties(record, container != nullptr, container);
}

void RichTextElement::ScaleBy(float sx, float sy, bool addUndo)
{
    RichTextProperties record = GetProperties();
    record.scaleX *= sx;
    record.scaleY *= sy;
    SetProperties(record, addUndo, nullptr);
}

void RichTextElement::SetPosition(float x, float y, bool relative, bool addUndo)
{
    RichTextProperties record = GetProperties();
    const float dx = relative ? x : x - record.box.left;
    const float dy = relative ? y : y - record.box.top;
    LRectF box = record.box;
    box.Offset(dx, dy);
    record.SetBounds(box);
    if (record.head)
        record.EraseMaskList::Offset(dx, dy);
    SetProperties(record, addUndo, nullptr);
}

LRectF& RichTextElement::GetBounds(LRectF& out) const
{
    const RichTextProperties record = GetProperties();
    const LRectF& box = record.box;
    LGdipPath path;
    path.AddRectangle(box.left, box.top, box.Width(), box.Height());
    if (record.rotation != 0.0f)
        RotatePathAbout(path, record.rotation, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    path.Scale(record.scaleX, record.scaleY);
    path.GetFlatBounds(out);
    out.Inflate(record.GetShadowMargin());
    float largest = 0.0f;
    for (const TextRun* run = record.RunsToDraw(true); run; run = run->next)
        largest = MaxFloat(largest, run->fontSize);
    out.right += largest;
    return out;
}

bool RichTextElement::IsEmptyText() const
{
    const RichTextProperties record = GetProperties();
    for (const TextRun* run = record.runs; run; run = run->next) {
        if (!run->text.IsEmpty())
            return false;
    }
    return true;
}

void RichTextElement::GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const
{
    const RichTextProperties record = GetProperties();
    shadow.Set(record.shadow);
    static_cast<const LOptionalValue&>(record).CopyTo(bevel);
    glows.SetFirst(nullptr);
    glows.SetSecond(nullptr);
}

void RichTextElement::ApplyStyleFrom(const RichTextProperties& style, bool addUndo, UndoActionGroup* container)
{
    RichTextProperties record = GetProperties();
    record.horizontalAlign = style.horizontalAlign;
    record.verticalAlign = style.verticalAlign;
    record.scaleX = style.scaleX;
    record.scaleY = style.scaleY;
    record.lineSpacing = style.lineSpacing;
    record.ShadowHolder::Set(style.shadow);
    static_cast<const LOptionalValue&>(style).CopyTo(record);
    SetProperties(record, addUndo, container);
}
