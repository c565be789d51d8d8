#include "pdf/fonts/PdfFont.h"

#include "foundation/fonts/TrueTypeFont.h"
#include "pdf/PdfStream.h"
#include "pdf/fonts/PdfStandardFonts.h"
#include "pdf/render/PdfResources.h"
#include "ui/fonts/LFontFamilyList.h"

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwctype>
#include <limits>

namespace {

// Descendant fonts nest at most this deep (a Type0 font's descendant is never a Type0 font in a sound
// file; a loop of references stops here).
constexpr int kMaxFontDepth = 4;

struct Alias {
    const char* alias;
    const char* standard;
};

const Alias kAliases[] = {
        {"Arial", "Helvetica"},
        {"ArialMT", "Helvetica"},
        {"Arial,Bold", "Helvetica-Bold"},
        {"Arial-Bold", "Helvetica-Bold"},
        {"Arial-BoldMT", "Helvetica-Bold"},
        {"Arial,BoldItalic", "Helvetica-BoldOblique"},
        {"Arial-BoldItalic", "Helvetica-BoldOblique"},
        {"Arial-BoldItalicMT", "Helvetica-BoldOblique"},
        {"Arial,Italic", "Helvetica-Oblique"},
        {"Arial-Italic", "Helvetica-Oblique"},
        {"Arial-ItalicMT", "Helvetica-Oblique"},
        {"Courier,Bold", "Courier-Bold"},
        {"CourierNew,Bold", "Courier-Bold"},
        {"CourierNew-Bold", "Courier-Bold"},
        {"CourierNewPS-BoldMT", "Courier-Bold"},
        {"Courier,BoldItalic", "Courier-BoldOblique"},
        {"CourierNew,BoldItalic", "Courier-BoldOblique"},
        {"CourierNew-BoldItalic", "Courier-BoldOblique"},
        {"CourierNewPS-BoldItalicMT", "Courier-BoldOblique"},
        {"Courier,Italic", "Courier-Oblique"},
        {"CourierNew,Italic", "Courier-Oblique"},
        {"CourierNew-Italic", "Courier-Oblique"},
        {"CourierNewPS-ItalicMT", "Courier-Oblique"},
        {"CourierNew", "Courier"},
        {"CourierNewPSMT", "Courier"},
        {"Helvetica,Bold", "Helvetica-Bold"},
        {"Helvetica,BoldItalic", "Helvetica-BoldOblique"},
        {"Helvetica-BoldItalic", "Helvetica-BoldOblique"},
        {"Helvetica,Italic", "Helvetica-Oblique"},
        {"Helvetica-Italic", "Helvetica-Oblique"},
        {"Symbol,Bold", "Symbol"},
        {"Symbol,BoldItalic", "Symbol"},
        {"Symbol,Italic", "Symbol"},
        {"TimesNewRoman", "Times-Roman"},
        {"TimesNewRomanPS", "Times-Roman"},
        {"TimesNewRomanPSMT", "Times-Roman"},
        {"TimesNewRoman,Bold", "Times-Bold"},
        {"TimesNewRoman-Bold", "Times-Bold"},
        {"TimesNewRomanPS-Bold", "Times-Bold"},
        {"TimesNewRomanPS-BoldMT", "Times-Bold"},
        {"TimesNewRomanPSMT,Bold", "Times-Bold"},
        {"TimesNewRoman,BoldItalic", "Times-BoldItalic"},
        {"TimesNewRoman-BoldItalic", "Times-BoldItalic"},
        {"TimesNewRomanPS-BoldItalic", "Times-BoldItalic"},
        {"TimesNewRomanPS-BoldItalicMT", "Times-BoldItalic"},
        {"TimesNewRomanPSMT,BoldItalic", "Times-BoldItalic"},
        {"TimesNewRoman,Italic", "Times-Italic"},
        {"TimesNewRoman-Italic", "Times-Italic"},
        {"TimesNewRomanPS-Italic", "Times-Italic"},
        {"TimesNewRomanPS-ItalicMT", "Times-Italic"},
        {"TimesNewRomanPSMT,Italic", "Times-Italic"},
        {"ZaDb", "ZapfDingbats"},
};

PdfPtr<PdfDictionary> ResolveDictionary(PdfObject* object)
{
    if (PdfDictionary* dictionary = AsDictionary(object))
        return dictionary;
    if (PdfReference* reference = AsReference(object))
        return reference->ResolveDictionary();
    return nullptr;
}

PdfPtr<PdfArray> ResolveArray(PdfObject* object)
{
    if (PdfArray* array = AsArray(object))
        return array;
    if (PdfReference* reference = AsReference(object))
        return reference->ResolveArray();
    return nullptr;
}

PdfPtr<PdfStream> ResolveStream(PdfObject* object)
{
    if (PdfStream* stream = AsStream(object))
        return stream;
    if (PdfReference* reference = AsReference(object))
        return reference->ResolveStream();
    return nullptr;
}

std::string NameText(const PdfDictionary& dictionary, const char* key)
{
    std::string text;
    PdfObjectPtr value = dictionary.Get(key);
    if (PdfString* name = AsString(value.Get()))
        text = name->Bytes();
    else if (PdfReference* reference = AsReference(value.Get()))
        if (PdfPtr<PdfString> resolved = reference->ResolveText())
            text = resolved->Bytes();
    return text;
}

double NumberOr(const PdfDictionary& dictionary, const char* key, double fallback)
{
    double value = fallback;
    return dictionary.GetNumber(key, value) ? value : fallback;
}

std::wstring Widen(const std::string& text, size_t maxUnits = 259)
{
    if (text.empty())
        return std::wstring();
    int units = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (units <= 0)
        units = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0 && !MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], units))
        MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), &out[0], units);
    if (out.size() > maxUnits)
        out.resize(maxUnits);
    return out;
}

// The name without characters up to U+0020, for comparing family names.
std::wstring Squeezed(const std::wstring& name)
{
    std::wstring out;
    for (wchar_t c : name)
        if (c > 0x20)
            out.push_back(c);
    return out;
}

bool EqualNoCase(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() &&
           CompareStringW(LOCALE_INVARIANT, NORM_IGNORECASE, a.data(), static_cast<int>(a.size()), b.data(),
                          static_cast<int>(b.size())) == CSTR_EQUAL;
}

void ReadCidWidths(PdfFont& font, const PdfDictionary& dictionary)
{
    int32_t dw = 0;
    if (dictionary.GetInteger("DW", dw))
        font.defaultWidth = dw;
    PdfPtr<PdfArray> w = ResolveArray(dictionary.Get("W").Get());
    if (!w)
        return;
    auto setWidth = [&font](int64_t cid, double width) {
        if (cid < 0 || cid > 0xFFFF)
            return;
        if (font.cidWidths.size() <= static_cast<size_t>(cid))
            font.cidWidths.resize(static_cast<size_t>(cid) + 1, std::numeric_limits<float>::quiet_NaN());
        font.cidWidths[static_cast<size_t>(cid)] = static_cast<float>(width);
    };
    // A range is stored CID by CID, so one group covers at most the 65536 CIDs that can be kept, and a
    // hostile W that names them over and over ends once four times that many were stored.
    constexpr int64_t kMaxCidsPerGroup = 65536;
    int64_t budget = 4 * kMaxCidsPerGroup;
    int32_t i = 0;
    while (i < w->Count()) {
        PdfObject* first = w->Peek(i);
        if (!first || first->Kind() != kPdfInteger)
            break;
        int64_t c = static_cast<PdfInteger*>(first)->value;
        if (c < 0)
            break;
        PdfObject* next = w->Peek(i + 1);
        if (PdfArray* list = AsArray(next)) {
            bool ok = true;
            for (int32_t k = 0; k < list->Count() && k < kMaxCidsPerGroup; ++k) {
                double width = 0;
                if (!list->NumberAt(k, width)) {
                    ok = false;
                    break;
                }
                setWidth(c + k, width);
            }
            budget -= list->Count();
            if (budget < 0)
                break;
            if (!ok)
                break;
            i += 2;
        } else if (next && next->Kind() == kPdfInteger) {
            int64_t c2 = static_cast<PdfInteger*>(next)->value;
            double width = 0;
            if (!w->NumberAt(i + 2, width))
                break;
            const int64_t last = std::min<int64_t>(c2, 0xFFFF);
            for (int64_t cid = c; cid <= last; ++cid)
                setWidth(cid, width);
            budget -= last >= c ? last - c + 1 : 0;
            if (budget < 0)
                break;
            i += 3;
        } else {
            break;
        }
    }
}

std::unique_ptr<PdfFontDescriptor> ReadDescriptor(PdfDictionary& dictionary)
{
    PdfObjectPtr type = dictionary.Get("Type");
    if (type && NameText(dictionary, "Type") != "FontDescriptor")
        return nullptr;
    auto descriptor = std::make_unique<PdfFontDescriptor>();
    descriptor->fontName = NameText(dictionary, "FontName");
    std::string family;
    if (dictionary.GetStringBytes("FontFamily", family))
        descriptor->fontFamily = family.substr(0, 259);
    descriptor->fontWeight = NumberOr(dictionary, "FontWeight", 0);
    int32_t flags = 0;
    if (dictionary.GetInteger("Flags", flags))
        descriptor->flags = flags;
    descriptor->italicAngle = NumberOr(dictionary, "ItalicAngle", 0);
    descriptor->ascent = NumberOr(dictionary, "Ascent", 0);
    descriptor->descent = NumberOr(dictionary, "Descent", 0);
    descriptor->leading = NumberOr(dictionary, "Leading", 0);
    descriptor->capHeight = NumberOr(dictionary, "CapHeight", 0);
    descriptor->avgWidth = NumberOr(dictionary, "AvgWidth", 0);
    descriptor->maxWidth = NumberOr(dictionary, "MaxWidth", 0);
    descriptor->missingWidth = NumberOr(dictionary, "MissingWidth", 0);
    descriptor->stemV = NumberOr(dictionary, "StemV", 0);
    const char* keys[3] = {"FontFile", "FontFile2", "FontFile3"};
    for (int k = 0; k < 3; ++k) {
        PdfObjectPtr entry = dictionary.Get(keys[k]);
        if (!entry)
            continue;
        if (PdfReference* reference = AsReference(entry.Get())) {
            descriptor->fontFile = reference;
            descriptor->fontFileKind = k + 1;
        }
        break;
    }
    return descriptor;
}

} // namespace

std::string NormalizeBaseFontName(const std::string& name)
{
    size_t plus = name.find('+');
    std::string rest = plus == std::string::npos ? name : name.substr(plus + 1);
    for (const Alias& alias : kAliases)
        if (rest == alias.alias)
            return alias.standard;
    return rest;
}

PdfFont::PdfFont()
{
    valid = true;
}

PdfFont::~PdfFont() = default;

const PdfFont* PdfFont::ProgramFont() const
{
    const PdfFont* font = this;
    for (int depth = 0; font->descendant && depth < kMaxFontDepth; ++depth)
        font = font->descendant.Get();
    return font;
}

bool PdfFont::HasFontFile() const
{
    const PdfFont* font = ProgramFont();
    return font->descriptor && font->descriptor->fontFile;
}

const PdfEncoding* PdfFont::EffectiveEncoding() const
{
    if (encoding)
        return encoding.get();
    return standardMetrics ? standardMetrics->encoding.get() : nullptr;
}

double PdfFont::GlyphWidth(const char* name) const
{
    if (widths.empty() && standardMetrics)
        return standardMetrics->GlyphWidth(name);
    return descriptor ? descriptor->missingWidth : 0;
}

double PdfFont::CharWidth(uint32_t code) const
{
    if (descendant)
        return descendant->CharWidth(code);
    if (subtype == kPdfFontCIDType0 || subtype == kPdfFontCIDType2) {
        if (code < cidWidths.size() && !std::isnan(cidWidths[code]))
            return cidWidths[code];
        return defaultWidth;
    }
    double fallback = descriptor ? descriptor->missingWidth : 0;
    if (!widths.empty()) {
        int64_t index = static_cast<int64_t>(code) - firstChar;
        if (static_cast<int64_t>(code) <= lastChar && index >= 0 && index < static_cast<int64_t>(widths.size()))
            return widths[static_cast<size_t>(index)];
        return fallback;
    }
    if (!standardMetrics || code >= 256)
        return fallback;
    if (encoding)
        return standardMetrics->GlyphWidth(encoding->GlyphName(static_cast<uint16_t>(code)));
    return standardMetrics->CharWidth(code);
}

const uint8_t* PdfFont::GetFontProgram(size_t& size)
{
    size = 0;
    if (descendant)
        return descendant->GetFontProgram(size);
    if (!descriptor || !descriptor->fontFile)
        return nullptr;
    if (!descriptor->programRead) {
        descriptor->programRead = true;
        if (PdfPtr<PdfStream> stream = descriptor->fontFile->ResolveStream()) {
            if (stream->decoded.empty() && !stream->decodeAttempted)
                stream->Decode();
            descriptor->program.swap(stream->decoded);
            if (stream->dictionary)
                descriptor->fontFileSubtype = NameText(*stream->dictionary, "Subtype");
        }
    }
    if (descriptor->program.empty())
        return nullptr;
    size = descriptor->program.size();
    return reinterpret_cast<const uint8_t*>(descriptor->program.data());
}

void PdfFont::DecodeChar(const uint8_t* bytes, size_t count, size_t& consumed, uint32_t& code, std::wstring& text,
                         double& width) const
{
    consumed = 0;
    code = 0;
    text.clear();
    width = 0;
    if (!bytes || count == 0)
        return;
    const PdfEncoding* mapper = EffectiveEncoding();
    auto mapped = [mapper](uint32_t value) {
        return mapper && value <= 0xFFFF ? static_cast<uint32_t>(mapper->MapCode(static_cast<uint16_t>(value))) : value;
    };
    if (toUnicode && toUnicode->Usable()) {
        size_t length = toUnicode->CodeLength() / 2;
        if (length == 0)
            length = 1;
        bool found = false;
        if (length >= 2 && count >= length) {
            uint32_t value = 0;
            for (size_t i = 0; i < length && i < 4; ++i)
                value = value * 256 + bytes[i];
            code = mapped(value);
            if (toUnicode->HasMapping(code)) {
                consumed = length;
                found = true;
            }
        }
        if (!found) {
            code = mapped(bytes[0]);
            if (toUnicode->HasMapping(code)) {
                consumed = 1;
                found = true;
            }
        }
        if (!found) {
            uint32_t value = bytes[0];
            for (size_t taken = 1; taken < length && taken < count && taken < 4;) {
                value = value * 256 + bytes[taken];
                ++taken;
                if (toUnicode->HasMapping(value)) {
                    code = value;
                    consumed = taken;
                    found = true;
                    break;
                }
            }
        }
        if (found) {
            toUnicode->MapToUnicode(code, text);
        } else {
            consumed = length < count ? length : count;
            if (count >= length) {
                code = 0;
                for (size_t i = 0; i < length && i < 4; ++i)
                    code = code * 256 + bytes[i];
            } else {
                code = bytes[0];
            }
        }
    } else if (subtype == kPdfFontType0 && descendant) {
        if (count >= 2) {
            code = static_cast<uint32_t>(bytes[0]) << 8 | bytes[1];
            consumed = 2;
        } else {
            code = bytes[0];
            consumed = 1;
        }
        text.assign(1, static_cast<wchar_t>(code));
    } else {
        code = bytes[0];
        consumed = 1;
        uint16_t unicode = 0;
        if (encoding)
            unicode = encoding->CodeToUnicode(static_cast<uint16_t>(code));
        else if (standardMetrics && standardMetrics->encoding)
            unicode = standardMetrics->encoding->CodeToUnicode(static_cast<uint16_t>(code));
        else if (code < 128)
            unicode = static_cast<uint16_t>(code);
        if (unicode)
            text.assign(1, static_cast<wchar_t>(unicode));
    }
    width = CharWidth(code);
}

uint16_t PdfFont::CodeToGlyphIndex(uint32_t code) const
{
    const PdfFont* font = ProgramFont();
    if (font->subtype == kPdfFontCIDType0)
        return static_cast<uint16_t>(code);
    if (font->subtype == kPdfFontCIDType2) {
        size_t n = font->cidToGidMap.size();
        if (font->hasCidToGidMap && 2 * static_cast<uint64_t>(code) + 1 < n) {
            const auto* map = reinterpret_cast<const uint8_t*>(font->cidToGidMap.data());
            return static_cast<uint16_t>(map[2 * code] << 8 | map[2 * code + 1]);
        }
        return static_cast<uint16_t>(code);
    }
    return 0;
}

PdfPtr<PdfStream> PdfFont::GetGlyphProc(uint32_t code)
{
    uint8_t index = static_cast<uint8_t>(code & 0xFF);
    if (glyphProcs[index])
        return glyphProcs[index];
    if (!encoding || !type3 || !type3->charProcs)
        return nullptr;
    const char* name = encoding->GlyphName(index);
    if (!name)
        return nullptr;
    PdfPtr<PdfStream> stream = ResolveStream(type3->charProcs->Get(name).Get());
    glyphProcs[index] = stream;
    return stream;
}

const std::wstring& PdfFont::ResolveFaceName(bool allowEmbedded, const wchar_t* embeddedName, uint32_t embeddedStyle)
{
    if (m_faceResolved && !allowEmbedded)
        return faceName;
    m_faceResolved = true;
    bool bold = false, italic = false;
    if (standardMetrics) {
        styleFlags |= standardMetrics->styleFlags;
        faceName = standardMetrics->faceName;
    }
    std::string name;
    bool embedded = HasFontFile();
    if (faceName.empty()) {
        name = baseFont;
        if (embedded) {
            if (name.size() >= 7 && name[6] == '+')
                name = name.substr(7);
            else if (size_t plus = name.find('+'); plus != std::string::npos)
                name = name.substr(plus + 1);
        }
        size_t comma = name.rfind(',');
        if (comma != std::string::npos) {
            std::string suffix = name.substr(comma);
            bold = suffix.find("Bold") != std::string::npos;
            italic = suffix.find("Italic") != std::string::npos;
        }
    }
    if (faceName.empty() && !embedded) {
        size_t comma = name.find(',');
        std::wstring wanted = Widen(comma == std::string::npos ? name : name.substr(0, comma));
        if (descriptor && !descriptor->fontFamily.empty()) {
            std::wstring family = Widen(descriptor->fontFamily);
            if (EqualNoCase(Squeezed(family), wanted))
                faceName = family;
        }
        if (faceName.empty() && subtype == kPdfFontTrueType && !wanted.empty()) {
            LFontFamilyList families;
            while (const wchar_t* family = families.Next()) {
                if (EqualNoCase(Squeezed(family), wanted)) {
                    faceName = family;
                    break;
                }
            }
        }
    }
    if (faceName.empty() && embedded && allowEmbedded) {
        if (embeddedName && *embeddedName) {
            faceName = embeddedName;
            bold = bold || (embeddedStyle & 2) != 0;
            italic = italic || (embeddedStyle & 1) != 0;
        } else {
            size_t size = 0;
            if (const uint8_t* program = GetFontProgram(size)) {
                wchar_t family[260] = {};
                bool b = false, i = false;
                if (GetFontFamilyAndStyle(program, size, family, b, i) && family[0]) {
                    faceName = family;
                    bold = bold || b;
                    italic = italic || i;
                }
            }
        }
    }
    if (faceName.empty()) {
        size_t comma = name.find(',');
        faceName = Widen(comma == std::string::npos ? name : name.substr(0, comma));
    }
    if (bold)
        styleFlags |= kPdfFontBold;
    if (italic)
        styleFlags |= kPdfFontItalic;
    return faceName;
}

PdfPtr<PdfFont> LoadPdfFont(PdfObject* object, PdfResourceCache* cache, int depth)
{
    if (depth > kMaxFontDepth)
        return nullptr;
    PdfPtr<PdfDictionary> dictionary = ResolveDictionary(object);
    if (!dictionary)
        return nullptr;
    std::string baseFont = NameText(*dictionary, "BaseFont");
    PdfPtr<PdfFont> font(new PdfFont());
    if (cache) {
        if (cache->standardFonts.empty())
            CreateStandardFonts(cache->standardFonts);
        font->standardMetrics = FindStandardFont(cache->standardFonts, NormalizeBaseFontName(baseFont).c_str());
    }
    font->dictionary = dictionary;
    std::string type = NameText(*dictionary, "Type");
    if (type.empty() || type == "Font") {
        std::string subtype = NameText(*dictionary, "Subtype");
        font->subtype = subtype == "Type0"          ? kPdfFontType0
                        : subtype == "Type1"        ? kPdfFontType1
                        : subtype == "Type3"        ? kPdfFontType3
                        : subtype == "TrueType"     ? kPdfFontTrueType
                        : subtype == "CIDFontType0" ? kPdfFontCIDType0
                        : subtype == "CIDFontType2" ? kPdfFontCIDType2
                                                    : kPdfFontMMType1;
    }
    int32_t first = 0;
    if (dictionary->GetInteger("FirstChar", first)) {
        font->firstChar = first;
        int32_t last = 0;
        if (dictionary->GetInteger("LastChar", last))
            font->lastChar = last;
    }
    if (PdfPtr<PdfArray> widths = ResolveArray(dictionary->Get("Widths").Get())) {
        font->widths.reserve(static_cast<size_t>(widths->Count()));
        for (int32_t i = 0; i < widths->Count(); ++i) {
            double width = 0;
            GetNumberFrom(widths->Peek(i), width);
            font->widths.push_back(width);
        }
    }
    if (font->subtype == kPdfFontCIDType0 || font->subtype == kPdfFontCIDType2) {
        ReadCidWidths(*font, *dictionary);
        PdfObjectPtr map = dictionary->Get("CIDToGIDMap");
        if (AsReference(map.Get()) || AsStream(map.Get())) {
            if (PdfPtr<PdfStream> stream = ResolveStream(map.Get())) {
                font->cidToGidMap = stream->decoded;
                font->hasCidToGidMap = true;
            }
        }
    }
    if (font->subtype == kPdfFontType3) {
        auto type3 = std::make_unique<PdfType3Font>();
        if (PdfPtr<PdfArray> box = ResolveArray(dictionary->Get("FontBBox").Get()))
            for (int32_t i = 0; i < 4; ++i)
                box->NumberAt(i, type3->bbox[i]);
        if (PdfPtr<PdfArray> matrix = ResolveArray(dictionary->Get("FontMatrix").Get())) {
            double m[6];
            bool all = matrix->Count() >= 6;
            for (int32_t i = 0; i < 6 && all; ++i)
                all = matrix->NumberAt(i, m[i]);
            if (all) {
                type3->matrix.m[0] = m[0];
                type3->matrix.m[1] = m[1];
                type3->matrix.m[4] = m[2];
                type3->matrix.m[5] = m[3];
                type3->matrix.m[12] = m[4];
                type3->matrix.m[13] = m[5];
                type3->hasMatrix = true;
            }
        }
        type3->charProcs = dictionary->GetDictionary("CharProcs");
        type3->resources = dictionary->GetDictionary("Resources");
        font->type3 = std::move(type3);
    }
    font->baseFont = baseFont;
    if (PdfPtr<PdfDictionary> descriptor = dictionary->GetDictionary("FontDescriptor"))
        font->descriptor = ReadDescriptor(*descriptor);
    if (!font->descriptor && baseFont.empty() && font->subtype != kPdfFontType0 && font->subtype != kPdfFontType3)
        return nullptr;
    if (PdfPtr<PdfStream> stream = ResolveStream(dictionary->Get("ToUnicode").Get())) {
        if (!font->toUnicode && !stream->decoded.empty()) {
            font->toUnicode = std::make_unique<PdfCMap>();
            font->toUnicode->Parse(reinterpret_cast<const uint8_t*>(stream->decoded.data()), stream->decoded.size());
        }
    }
    if (font->subtype == kPdfFontType0) {
        PdfObjectPtr descendants = dictionary->Get("DescendantFonts");
        PdfPtr<PdfArray> list = ResolveArray(descendants.Get());
        if (list && list->Count() > 0)
            font->descendant = LoadPdfFont(list->Peek(0), cache, depth + 1);
    }
    if (PdfObjectPtr entry = dictionary->Get("Encoding")) {
        auto differences = std::make_unique<PdfDifferencesEncoding>();
        bool ok = differences->SetFromEncodingObject(entry.Get());
        if (ok && !differences->identity && !differences->Base()) {
            if (font->subtype == kPdfFontType1 && baseFont == "Symbol")
                differences->SetBase(std::make_unique<PdfSymbolEncoding>());
            else
                differences->SetBase(std::make_unique<PdfWinAnsiEncoding>());
        }
        font->encoding = std::move(differences);
    }
    return font;
}

PdfObjectPtr LoadFontResource(PdfResourceCache& cache, PdfObject* entry)
{
    if (!entry)
        return nullptr;
    PdfPtr<PdfDictionary> dictionary = ResolveDictionary(entry);
    if (!dictionary)
        return nullptr;
    std::string key;
    if (dictionary->number >= 0) {
        key = std::to_string(dictionary->number) + " " + std::to_string(dictionary->generation);
        auto found = cache.fonts.find(key);
        if (found != cache.fonts.end())
            return found->second;
    }
    PdfPtr<PdfFont> font = LoadPdfFont(dictionary.Get(), &cache);
    PdfObjectPtr object(font.Get());
    if (!key.empty())
        cache.fonts[key] = object;
    return object;
}
