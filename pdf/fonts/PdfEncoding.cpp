#include "pdf/fonts/PdfEncoding.h"

#include "pdf/PdfObjects.h"
#include "pdf/fonts/PdfEncodingTables.h"

#include <cstring>

uint16_t PdfTableEncoding::CodeToUnicode(uint16_t code) const
{
    if (code > 255)
        return 0;
    return m_unicode ? m_unicode[code] : code;
}

const char* PdfTableEncoding::GlyphName(uint16_t code) const
{
    return code > 255 ? nullptr : m_names[code];
}

PdfWinAnsiEncoding::PdfWinAnsiEncoding() : PdfTableEncoding(kPdfWinAnsiNames, kPdfWinAnsiUnicode)
{}

uint16_t PdfWinAnsiEncoding::CodeToUnicode(uint16_t code) const
{
    uint16_t value = PdfTableEncoding::CodeToUnicode(code);
    return value == 0 && code > 32 ? 0x2022 : value;
}

const char* PdfWinAnsiEncoding::GlyphName(uint16_t code) const
{
    const char* name = PdfTableEncoding::GlyphName(code);
    return !name && code > 32 ? "bullet" : name;
}

PdfMacRomanEncoding::PdfMacRomanEncoding() : PdfTableEncoding(kPdfMacRomanNames, kPdfMacRomanUnicode)
{}
PdfMacExpertEncoding::PdfMacExpertEncoding() : PdfTableEncoding(kPdfMacExpertNames, kPdfMacExpertUnicode)
{}
PdfStandardEncoding::PdfStandardEncoding() : PdfTableEncoding(kPdfStandardNames, kPdfStandardUnicode)
{}
PdfDocEncoding::PdfDocEncoding() : PdfTableEncoding(kPdfPdfDocNames, kPdfPdfDocUnicode)
{}
PdfSymbolEncoding::PdfSymbolEncoding() : PdfTableEncoding(kPdfSymbolNames, nullptr)
{}
PdfZapfDingbatsEncoding::PdfZapfDingbatsEncoding() : PdfTableEncoding(kPdfZapfDingbatsNames, kPdfZapfDingbatsUnicode)
{}

const char* PdfDifferencesEncoding::GlyphName(uint16_t code) const
{
    for (const auto& difference : m_differences)
        if (difference.first == code)
            return difference.second.c_str();
    return m_base ? m_base->GlyphName(code) : nullptr;
}

uint16_t PdfDifferencesEncoding::CodeToUnicode(uint16_t code) const
{
    if (!m_base)
        return code;
    // A renamed code takes the Unicode value of the base code that carries the same glyph name.
    if (!m_differences.empty()) {
        const char* name = GlyphName(code);
        if (name && *name) {
            for (uint16_t c = 0; c < 256; ++c) {
                const char* baseName = m_base->GlyphName(c);
                if (baseName && std::strcmp(baseName, name) == 0) {
                    code = c;
                    break;
                }
            }
        }
    }
    return m_base->CodeToUnicode(code);
}

uint16_t PdfDifferencesEncoding::MapCode(uint16_t code) const
{
    return m_base ? m_base->MapCode(code) : code;
}

void PdfDifferencesEncoding::AddDifference(uint8_t code, const std::string& name)
{
    for (auto& difference : m_differences) {
        if (difference.first == code) {
            difference.second = name;
            return;
        }
    }
    m_differences.emplace_back(code, name);
}

bool PdfDifferencesEncoding::SetBaseByName(const char* name)
{
    if (std::strcmp(name, "WinAnsiEncoding") == 0)
        m_base = std::make_unique<PdfWinAnsiEncoding>();
    else if (std::strcmp(name, "MacRomanEncoding") == 0)
        m_base = std::make_unique<PdfMacRomanEncoding>();
    else if (std::strcmp(name, "MacExpertEncoding") == 0)
        m_base = std::make_unique<PdfMacExpertEncoding>();
    else if (std::strcmp(name, "StandardEncoding") == 0)
        m_base = std::make_unique<PdfStandardEncoding>();
    else if (std::strcmp(name, "PDFDocEncoding") == 0)
        m_base = std::make_unique<PdfDocEncoding>();
    else if (std::strcmp(name, "Identity-H") == 0 || std::strcmp(name, "Identity-V") == 0) {
        identity = true;
        m_base.reset();
    } else
        return false;
    return true;
}

namespace {

PdfObjectPtr Resolved(PdfObject* object)
{
    PdfReference* reference = AsReference(object);
    if (!reference)
        return PdfObjectPtr(object);
    if (PdfPtr<PdfDictionary> dictionary = reference->ResolveDictionary())
        return PdfObjectPtr(dictionary.Get());
    if (PdfPtr<PdfArray> array = reference->ResolveArray())
        return PdfObjectPtr(array.Get());
    if (PdfPtr<PdfString> text = reference->ResolveText())
        return PdfObjectPtr(text.Get());
    return PdfObjectPtr();
}

} // namespace

bool PdfDifferencesEncoding::SetFromEncodingObject(PdfObject* entry)
{
    PdfObjectPtr object = Resolved(entry);
    if (PdfDictionary* dictionary = AsDictionary(object.Get())) {
        bool ok = true;
        PdfPtr<PdfArray> differences = dictionary->GetArrayOrResolve("Differences");
        if (differences) {
            int64_t code = -1;
            for (int32_t i = 0; i < differences->Count(); ++i) {
                PdfObject* item = differences->Peek(i);
                if (item && item->Kind() == kPdfInteger) {
                    code = static_cast<PdfInteger*>(item)->value;
                } else if (PdfString* name = AsName(item); name && code >= 0) {
                    if (code <= 255)
                        AddDifference(static_cast<uint8_t>(code), name->Bytes());
                    ++code;
                } else {
                    ok = false;
                    break;
                }
            }
        }
        PdfObjectPtr base = dictionary->Get("BaseEncoding");
        if (base) {
            PdfObjectPtr baseName = Resolved(base.Get());
            PdfString* name = AsString(baseName.Get());
            if (!name || !SetBaseByName(name->Bytes().c_str()))
                ok = false;
        }
        return ok;
    }
    if (PdfString* name = AsString(object.Get()))
        return SetBaseByName(name->Bytes().c_str());
    return true;
}
