#include "text/elements/TextElement.h"

#include "document/paths/RectangleGeometry.h"
#include "graphics/LGdipPath.h"
#include "text/elements/TextEditTools.h"

#include <cwchar>
#include <new>

TextElement::TextElement(const TextProperties& record) : PropertyElement(record)
{}

const wchar_t* TextElement::GetTypeKey() const
{
    return kTextTypeKey;
}

Element* TextElement::Clone() const
{
    return new (std::nothrow) TextElement(GetProperties());
}

Tool* TextElement::CreateEditTool()
{
    const TextProperties record = GetProperties();
    auto* tool = new (std::nothrow)
            TextEditTool(this, TextEditTool::kPlainMode, record.horizontalAlign, record.verticalAlign);
    if (!tool)
        return nullptr;
    tool->SetBoundsAndScale(record.box, record.scaleX, record.scaleY);
    tool->SetRotation(record.rotation);
    tool->PutText(record.text.Text());
    tool->plainEditor.textColour = record.colour.colour;
    tool->plainEditor.textAlpha = record.colour.alpha;
    tool->AttachRenderCache(&cacheHandle, true, true);
    tool->group = group;
    return tool;
}

bool TextElement::ApplyEditTool(Tool* generic, bool addUndo, UndoActionGroup* container)
{
    auto* tool = dynamic_cast<TextEditTool*>(generic);
    if (!tool)
        return false;
    float sx = 1, sy = 1;
    tool->GetScaleFactors(sx, sy);
    const LRectF bounds = tool->GetBounds();
    const LRectF box{bounds.left / sx, bounds.top / sy, bounds.right / sx, bounds.bottom / sy};
    TextProperties record = GetProperties();
    const bool scaled = sx != record.scaleX || sy != record.scaleY;
    // The colour and opacity the text panel gave the tool (SetTextColour, SetTextOpacity).
    const LColor colour{tool->plainEditor.textColour, tool->plainEditor.textAlpha};
    if (!scaled && !box.Differs(record.box) && tool->GetRotation() == record.rotation &&
        wcscmp(tool->GetText(), record.text.Text()) == 0 && colour == record.colour)
        return false;
    record.box = box;
    record.rotation = tool->GetRotation();
    record.scaleX = sx;
    record.scaleY = sy;
    record.text.Assign(tool->GetText());
    record.colour = colour;
    SetProperties(record, addUndo, container);
    return true;
}

void TextElement::MoveBy(float dx, float dy, float, float, UndoActionGroup* container)
{
    TextProperties record = GetProperties();
    record.box.Offset(-dx, -dy);
    SetProperties(record, container != nullptr, container);
}

void TextElement::ScaleBy(float sx, float sy, bool addUndo)
{
    TextProperties record = GetProperties();
    const LRectF b = record.box;
    const float left = b.left * sx;
    const float top = b.top * sy;
    record.box = LRectF{left, top, left + b.Width() * sx, top + b.Height() * sy};
    const int32_t size = RoundFontSize(static_cast<float>(record.fontSize) * (sx + sy) / 2);
    record.fontSize = static_cast<uint32_t>(size < 0 ? 0 : size);
    SetProperties(record, addUndo, nullptr);
}

void TextElement::SetPosition(float x, float y, bool relative, bool addUndo)
{
    TextProperties record = GetProperties();
    if (relative)
        record.box.Offset(x, y);
    else
        record.box.Offset(x - record.box.left, y - record.box.top);
    SetProperties(record, addUndo, nullptr);
}

LRectF& TextElement::GetBounds(LRectF& out) const
{
    const TextProperties record = GetProperties();
    const LRectF& box = record.box;
    LGdipPath path;
    path.AddRectangle(box.left, box.top, box.Width(), box.Height());
    if (record.rotation != 0.0f)
        RotatePathAbout(path, record.rotation, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    path.GetFlatBounds(out);
    return out;
}

bool TextElement::IsEmptyText() const
{
    return GetProperties().text.IsEmpty();
}

void TextElement::GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const
{
    const TextProperties record = GetProperties();
    shadow.Set(record.shadow);
    static_cast<const LOptionalValue&>(record).CopyTo(bevel);
    glows.SetFirst(nullptr);
    glows.SetSecond(nullptr);
}

void TextElement::ApplyStyleFrom(const TextProperties& style, bool addUndo, UndoActionGroup* container)
{
    const TextProperties own = GetProperties();
    TextProperties record = style;
    record.box = own.box;
    record.rotation = own.rotation;
    record.text.Assign(own.text);
    SetProperties(record, addUndo, container);
}
