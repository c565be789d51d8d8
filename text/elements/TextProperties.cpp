#include "text/elements/TextProperties.h"

#include <cwchar>

TextProperties::TextProperties()
{
    SetFace(GetDefaultTextFace());
}

TextProperties::TextProperties(const TextProperties& other) : ShadowHolder(), LOptionalValue(), EraseMaskList()
{
    CopyFrom(other);
}

TextProperties& TextProperties::operator=(const TextProperties& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

void TextProperties::CopyFrom(const TextProperties& other)
{
    bold = other.bold;
    italic = other.italic;
    underline = other.underline;
    horizontalAlign = other.horizontalAlign;
    verticalAlign = other.verticalAlign;
    fontSize = other.fontSize;
    rotation = other.rotation;
    lineSpacing = other.lineSpacing;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    box = other.box;
    colour = other.colour;
    text.Assign(other.text);
    SetFace(other.faceName);
    ShadowHolder::CopyFrom(other);
    static_cast<const LOptionalValue&>(other).CopyTo(*this);
}

void TextProperties::SetFace(const wchar_t* face)
{
    wcsncpy(faceName, face ? face : L"", kFaceNameSize - 1);
    faceName[kFaceNameSize - 1] = 0;
}
