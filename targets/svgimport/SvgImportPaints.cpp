#include "targets/svgimport/SvgImportPaints.h"

#include "document/records/PaintValue.h"
#include "foundation/files/FreeFileNames.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/Base64.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "targets/svgimport/SvgImportIndex.h"
#include "targets/svgimport/SvgImportRequest.h"
#include "targets/svgimport/SvgImportValues.h"
#include "targets/svgimport/SvgShapeImport.h"

#include <cwchar>
#include <new>
#include <string>

namespace {

constexpr wchar_t kPngDataPrefix[] = L"data:image/png;base64,";

// A copy of text with every occurrence of piece taken out.
std::wstring WithoutPiece(const wchar_t* text, const wchar_t* piece)
{
    std::wstring out(text);
    const size_t length = std::wcslen(piece);
    for (size_t at = out.find(piece); at != std::wstring::npos; at = out.find(piece, at))
        out.erase(at, length);
    return out;
}

bool DecodePngData(const wchar_t* value, LImage& image)
{
    const std::wstring base64 = WithoutPiece(value, kPngDataPrefix);
    LBuffer bytes;
    if (!DecodeBase64Text(bytes, base64.c_str()) || bytes.size == 0)
        return false;
    const uint64_t pixels = DeclaredPngPixels(static_cast<const uint8_t*>(bytes.data), bytes.size);
    if (pixels == 0 || pixels > kSvgImportMaxImagePixels)
        return false;
    return LImage::LoadFromMemory(image, bytes.data, bytes.size, kMemoryImagePng) != 0 && image.IsValid();
}

// A plain file name in the SVG file's folder: nothing with a folder, drive, server or "..".
bool LoadImageBesideFile(const wchar_t* name, const SvgImportRequest& request, LImage& image)
{
    wchar_t reduced[kSvgImportTextSize];
    ReduceToFileNameComponent(reduced, name);
    if (std::wcscmp(reduced, name) != 0)
        return false;
    std::wstring folder(request.path.Text());
    const size_t cut = folder.find_last_of(L"/\\");
    if (cut == std::wstring::npos)
        return false;
    folder.resize(cut);
    const std::wstring path = folder + L"\\" + name;
    if (!IsPathDirectlyInFolder(path.c_str(), folder.c_str()))
        return false;
    LNullTaskContext silent;
    return LImage::Load(&silent, image, path.c_str(), 3000) != 0 && image.IsValid();
}

void ReadGradientStops(const LXmlNode& gradient, GradientStyle& style)
{
    for (const LXmlNode* child = gradient.firstChild; child; child = child->next) {
        if (!child->name || std::wcscmp(child->name, L"stop") != 0)
            continue;
        int32_t offset = 0;
        if (!GetAttrInt(*child, L"offset", offset, L"%"))
            continue;
        LColor colour{0, 255};
        ParseRgbColour(*child, L"stop-color", colour);
        colour.alpha = GetAttrAlpha(*child, L"stop-opacity", 0.0f);
        if (offset == 0)
            style.SetStopColour(0, colour);
        else if (offset == 100)
            style.SetStopColour(style.stopCount - 1, colour);
        else
            InsertGradientStop(style, static_cast<float>(offset) * 0.01f, colour);
    }
}

void ReverseGradientStops(GradientStyle& style)
{
    const uint32_t n = style.stopCount;
    for (uint32_t i = 0; i < n / 2; ++i) {
        const LColor colour = style.stopColours[i];
        style.stopColours[i] = style.stopColours[n - 1 - i];
        style.stopColours[n - 1 - i] = colour;
        const float position = style.stopPositions[i];
        style.stopPositions[i] = style.stopPositions[n - 1 - i];
        style.stopPositions[n - 1 - i] = position;
    }
    for (uint32_t i = 0; i < n; ++i)
        style.stopPositions[i] = 1.0f - style.stopPositions[i];
}

float PercentAttribute(const LXmlNode& element, const wchar_t* name)
{
    int32_t value = 0;
    GetAttrInt(element, name, value, L"%");
    return static_cast<float>(value) * 0.01f;
}

// The definition a url reference names among the group's children, when the id holds marker; through
// the request's index when it has one.
const LXmlNode* FindReferencedDefinition(const wchar_t* reference, const wchar_t* marker, const LXmlNode* group,
                                         const SvgImportRequest* request)
{
    if (!group)
        return nullptr;
    const std::wstring id = WithoutPiece(reference, L"#");
    if (id.find(marker) == std::wstring::npos)
        return nullptr;
    if (request && request->index)
        return FindIndexedChildById(*request->index, *group, id.c_str());
    return FindChildById(*group, id.c_str());
}

// The pattern paint of a definition, decoded once per definition while the request has an index.
PaintValue* ReadPatternOnce(const LXmlNode& pattern, const SvgImportRequest& request)
{
    if (!request.index)
        return ReadPatternPaint(pattern, request);
    const PaintValue* cached = nullptr;
    if (FindCachedPattern(*request.index, pattern, cached))
        return cached ? new (std::nothrow) PaintValue(*cached) : nullptr;
    PaintValue* paint = ReadPatternPaint(pattern, request);
    CachePattern(*request.index, pattern, paint);
    return paint;
}

} // namespace

const LXmlNode* FindChildById(const LXmlNode& parent, const wchar_t* id)
{
    if (!id)
        return nullptr;
    for (const LXmlNode* child = parent.firstChild; child; child = child->next) {
        if (!child->name)
            continue;
        const wchar_t* value = child->GetAttribute(L"id", nullptr);
        if (value && std::wcscmp(value, id) == 0)
            return child;
    }
    return nullptr;
}

bool DecodeImageHref(const LXmlNode& element, LImage& image)
{
    const wchar_t* value = element.GetAttribute(L"xlink:href", nullptr);
    if (!value || !std::wcsstr(value, L"data:image"))
        return false;
    return DecodePngData(value, image);
}

bool LoadImageHref(const LXmlNode& element, const SvgImportRequest& request, LImage& image)
{
    const wchar_t* href = element.GetAttribute(L"xlink:href", nullptr);
    if (!href || !href[0])
        return false;
    return std::wcsstr(href, L"data:image") ? DecodePngData(href, image) : LoadImageBesideFile(href, request, image);
}

PaintValue* ReadFillPaint(const SvgImportRequest& request, const LXmlNode& element, const LXmlNode* group)
{
    wchar_t function[kSvgImportTextSize] = {};
    wchar_t reference[kSvgImportTextSize] = {};
    const wchar_t* attribute = L"fill";
    if (!GetUrlReference(element, attribute, function, reference) || std::wcscmp(function, L"none") == 0) {
        attribute = L"qib:penfill";
        if (!GetUrlReference(element, attribute, function, reference))
            return nullptr;
    }
    if (std::wcscmp(function, L"rgb") == 0 || std::wcscmp(function, L"rgba") == 0) {
        LColor colour{0, 255};
        ParseRgbColour(element, attribute, colour);
        if (colour.alpha == 255)
            colour.alpha = GetAttrAlpha(element, L"fill-opacity", 1.0f);
        return new (std::nothrow) PaintValue(PaintValue::FromColour(colour));
    }
    if (std::wcscmp(function, L"url") != 0)
        return nullptr;
    if (const LXmlNode* pattern = FindReferencedDefinition(reference, L"Pattern", group, &request))
        return ReadPatternOnce(*pattern, request);
    if (std::wcsstr(reference, L"Pattern"))
        return nullptr;
    if (const LXmlNode* gradient = FindReferencedDefinition(reference, L"grad", group, &request))
        return ReadGradientPaint(*gradient);
    return nullptr;
}

PaintValue* ReadStrokeGradientPaint(const LXmlNode& element, const LXmlNode* group)
{
    return ReadStrokeGradientPaint(nullptr, element, group);
}

PaintValue* ReadStrokeGradientPaint(const SvgImportRequest* request, const LXmlNode& element, const LXmlNode* group)
{
    wchar_t function[kSvgImportTextSize] = {};
    wchar_t reference[kSvgImportTextSize] = {};
    if (!GetUrlReference(element, L"stroke", function, reference))
        return nullptr;
    if (const LXmlNode* gradient = FindReferencedDefinition(reference, L"Grad", group, request))
        return ReadGradientPaint(*gradient);
    return nullptr;
}

PaintValue* ReadGradientPaint(const LXmlNode& gradient)
{
    if (!gradient.name)
        return nullptr;
    const bool linear = std::wcscmp(gradient.name, L"linearGradient") == 0;
    const bool radial = std::wcscmp(gradient.name, L"radialGradient") == 0;
    if (!linear && !radial)
        return nullptr;
    GradientStyle style;
    style.Init(LPointF{0, 0}, LPointF{0, 0}, LColor{0, 255}, LColor{0, 255});
    if (linear) {
        style.start = LPointF{PercentAttribute(gradient, L"x1"), PercentAttribute(gradient, L"y1")};
        style.end = LPointF{PercentAttribute(gradient, L"x2"), PercentAttribute(gradient, L"y2")};
        ReadGradientStops(gradient, style);
    } else {
        style.start = LPointF{PercentAttribute(gradient, L"cx"), PercentAttribute(gradient, L"cy")};
        style.radial = 1;
        ReadGradientStops(gradient, style);
        ReverseGradientStops(style);
    }
    return new (std::nothrow) PaintValue(PaintValue::FromGradient(style));
}

PaintValue* ReadPatternPaint(const LXmlNode& pattern, const SvgImportRequest& request)
{
    const LXmlNode* image = pattern.FindChild(L"image");
    if (!image || !image->name)
        return nullptr;
    const wchar_t* href = image->GetAttribute(L"xlink:href", nullptr);
    if (!href || !href[0])
        return nullptr;
    LImage picture;
    const bool read = std::wcsstr(href, L"data:image") ? DecodePngData(href, picture)
                                                       : LoadImageBesideFile(href, request, picture);
    if (!read)
        return nullptr;
    return new (std::nothrow) PaintValue(PaintValue::FromPattern(picture));
}
