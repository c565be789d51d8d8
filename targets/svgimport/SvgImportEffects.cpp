#include "targets/svgimport/SvgImportEffects.h"

#include "foundation/markup/LXmlNode.h"
#include "targets/svgimport/SvgImportValues.h"

#include <cwchar>
#include <string>

bool ReadBevel(const LXmlNode& element, float& value)
{
    return GetAttrFloat(element, L"qib:bevelemboss", value);
}

bool ReadShadowAttributes(const LXmlNode& element, ShadowStyle& shadow)
{
    int32_t size = 0;
    if (!GetAttrInt(element, L"qib:shadow-size", size))
        return false;
    int32_t offsetX = 0, offsetY = 0;
    GetAttrInt(element, L"qib:shadow-ofsx", offsetX);
    GetAttrInt(element, L"qib:shadow-ofsy", offsetY);
    LColor colour{0, 255};
    ParseRgbColour(element, L"qib:shadow-color", colour);
    shadow.size = size;
    shadow.offsetX = offsetX;
    shadow.offsetY = offsetY;
    shadow.colour = colour.colour;
    shadow.alpha = colour.alpha;
    return true;
}

bool ReadGlow(const LXmlNode& element, GlowStyle& glow, bool inner)
{
    const wchar_t* name = inner ? L"qib:innerglow" : L"qib:outerglow";
    const wchar_t* value = element.GetAttribute(name, nullptr);
    if (!value || !value[0])
        return false;
    std::wstring text;
    for (const wchar_t* walk = value; *walk; ++walk) {
        if (*walk > L' ')
            text.push_back(*walk);
    }
    const std::wstring first = text.substr(0, text.find(L','));
    if (first.empty())
        return false;
    glow.size = std::wcstof(first.c_str(), nullptr);
    LColor colour{0, 255};
    if (!ParseRgbColourText(value, colour))
        return false;
    glow.colour = colour.colour;
    glow.alpha = colour.alpha;
    return true;
}

bool HasEffectAttributes(const LXmlNode& element)
{
    for (const wchar_t* name : {L"qib:bevelemboss", L"qib:shadow-size", L"qib:innerglow", L"qib:outerglow"}) {
        if (element.GetAttribute(name, nullptr))
            return true;
    }
    return false;
}

void ReadShapeGlows(const LXmlNode& element, GlowHolder& glows)
{
    GlowStyle glow;
    if (ReadGlow(element, glow, true))
        glows.SetFirst(&glow);
    glow = GlowStyle();
    if (ReadGlow(element, glow, false))
        glows.SetSecond(&glow);
}

void ReadStrokeGlows(const LXmlNode& element, GlowHolder& glows)
{
    ReadShapeGlows(element, glows);
}
