#include "pdf/PdfObjects.h"

#include "pdf/PdfFile.h"
#include "pdf/PdfLexer.h"
#include "pdf/PdfStream.h"

#include <windows.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

// Copies at most 260 bytes after leading white space into a terminated buffer for the C conversions.
size_t CopyNumberText(const uint8_t* text, size_t length, char out[261])
{
    size_t i = 0;
    while (i < length && text[i] <= 32)
        ++i;
    size_t n = 0;
    while (i < length && n < 260 && text[i] > 32)
        out[n++] = static_cast<char>(text[i++]);
    out[n] = 0;
    return n;
}

bool IsValidUtf8(const uint8_t* p, size_t n)
{
    size_t i = 0;
    while (i < n) {
        const uint8_t c = p[i];
        size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 9;
        if (extra == 9 || (extra == 1 && c < 0xC2) || i + extra >= n + (extra ? 0 : 1))
            return false;
        for (size_t k = 1; k <= extra; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += extra + 1;
    }
    return true;
}

void WideFromCodePage(LString& out, UINT codePage, const char* bytes, int length)
{
    out.Free();
    if (length <= 0)
        return;
    const int units = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    if (units <= 0)
        return;
    std::wstring wide(static_cast<size_t>(units), L'\0');
    MultiByteToWideChar(codePage, 0, bytes, length, &wide[0], units);
    out.AppendUnits(wide.data(), static_cast<uint32_t>(units));
}

} // namespace

bool PdfObject::ParseText(const uint8_t* text, size_t length)
{
    int32_t n = 0;
    int32_t g = 0;
    size_t after = 0;
    if (!ReadObjectHeader(text, length, n, g, after))
        return false;
    number = n;
    generation = g;
    return true;
}

PdfDictionary* AsDictionary(PdfObject* object)
{
    return object && object->Kind() == kPdfDictionary ? static_cast<PdfDictionary*>(object) : nullptr;
}
PdfArray* AsArray(PdfObject* object)
{
    return object && object->Kind() == kPdfArray ? static_cast<PdfArray*>(object) : nullptr;
}
PdfString* AsString(PdfObject* object)
{
    return object && (object->Kind() == kPdfString || object->Kind() == kPdfName) ? static_cast<PdfString*>(object)
                                                                                  : nullptr;
}
PdfString* AsName(PdfObject* object)
{
    return object && object->Kind() == kPdfName ? static_cast<PdfString*>(object) : nullptr;
}
PdfReference* AsReference(PdfObject* object)
{
    return object && object->Kind() == kPdfReference ? static_cast<PdfReference*>(object) : nullptr;
}
PdfStream* AsStream(PdfObject* object)
{
    return object && object->Kind() == kPdfStream ? static_cast<PdfStream*>(object) : nullptr;
}

bool PdfInteger::ParseText(const uint8_t* text, size_t length)
{
    char buffer[261];
    if (!CopyNumberText(text, length, buffer) || buffer[0] < '0' || buffer[0] > '9')
        return false;
    value = std::strtoll(buffer, nullptr, 10);
    valid = true;
    return true;
}

int32_t PdfInteger::Value() const
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}

bool PdfReal::ParseText(const uint8_t* text, size_t length)
{
    char buffer[261];
    if (!CopyNumberText(text, length, buffer))
        return false;
    char* end = nullptr;
    value = std::strtod(buffer, &end);
    valid = end != buffer;
    return valid;
}

PdfString::PdfString(const void* bytes, size_t length)
{
    m_bytes.assign(static_cast<const char*>(bytes), length);
    valid = length > 0;
}

bool PdfString::ParseText(const uint8_t* text, size_t length)
{
    size_t i = 0;
    while (i < length && text[i] <= 32)
        ++i;
    if (i < length && text[i] == '/')
        ++i;
    size_t n = 0;
    while (i < length && text[i] > 32 && n < 259) {
        m_bytes.push_back(static_cast<char>(text[i++]));
        ++n;
    }
    valid = true;
    return true;
}

void PdfString::SetBytes(const void* bytes, size_t length, bool hexFlag)
{
    m_bytes.assign(static_cast<const char*>(bytes), length);
    hex = hexFlag;
}

bool PdfString::Equals(const char* text) const
{
    const size_t n = std::strlen(text);
    return n == m_bytes.size() && std::memcmp(text, m_bytes.data(), n) == 0;
}

void PdfString::ToText(LString& out) const
{
    out.Free();
    const auto* p = reinterpret_cast<const uint8_t*>(m_bytes.data());
    const size_t n = m_bytes.size();
    if (n >= 2 && ((p[0] == 0xFE && p[1] == 0xFF) || (p[0] == 0xFF && p[1] == 0xFE))) {
        const bool bigEndian = p[0] == 0xFE;
        std::wstring wide;
        for (size_t i = 2; i + 1 < n; i += 2)
            wide.push_back(static_cast<wchar_t>(bigEndian ? (p[i] << 8) | p[i + 1] : (p[i + 1] << 8) | p[i]));
        out.AppendUnits(wide.data(), static_cast<uint32_t>(wide.size()));
        return;
    }
    if (n >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        WideFromCodePage(out, CP_UTF8, m_bytes.data() + 3, static_cast<int>(n - 3));
        return;
    }
    const size_t end = std::strlen(m_bytes.c_str());
    WideFromCodePage(out, IsValidUtf8(p, end) ? CP_UTF8 : CP_ACP, m_bytes.data(), static_cast<int>(end));
}

void PdfString::CopyName(char out[128]) const
{
    const size_t n = m_bytes.size() < 127 ? m_bytes.size() : 127;
    std::memcpy(out, m_bytes.data(), n);
    out[n] = 0;
}

PdfName::PdfName(const char* text)
{
    m_bytes = text;
    valid = true;
}

PdfReference::PdfReference(PdfFile* owner, int32_t objectNumber, int32_t objectGeneration) : file(owner)
{
    number = objectNumber;
    generation = objectGeneration;
    valid = true;
}

bool PdfReference::ParseText(const uint8_t* text, size_t length)
{
    PdfLexer lexer(text, length);
    PdfToken n = lexer.NextToken();
    PdfToken g = lexer.NextToken();
    PdfToken r = lexer.NextToken();
    if (n.kind != kPdfInteger || g.kind != kPdfInteger || !r.IsKeyword("R"))
        return false;
    number = static_cast<PdfInteger*>(n.object.Get())->Value();
    generation = static_cast<PdfInteger*>(g.object.Get())->Value();
    valid = true;
    return true;
}

PdfPtr<PdfArray> PdfReference::ResolveArray() const
{
    return file ? file->ResolveArray(number, generation) : nullptr;
}
PdfPtr<PdfDictionary> PdfReference::ResolveDictionary() const
{
    return file ? file->ResolveDictionary(number, generation) : nullptr;
}
PdfPtr<PdfStream> PdfReference::ResolveStream() const
{
    return file ? file->ResolveStream(number, generation) : nullptr;
}
PdfPtr<PdfString> PdfReference::ResolveText() const
{
    return file ? file->ResolveText(number, generation) : nullptr;
}
PdfPtr<PdfInteger> PdfReference::ResolveInteger() const
{
    return file ? file->ResolveInteger(number, generation) : nullptr;
}
PdfPtr<PdfReal> PdfReference::ResolveReal() const
{
    return file ? file->ResolveReal(number, generation) : nullptr;
}

bool PdfDictionary::ParseText(const uint8_t* text, size_t length)
{
    m_entries.clear();
    PdfLexer lexer(text, length);
    if (!lexer.NextToken().IsKeyword("<<"))
        return false;
    PdfPtr<PdfDictionary> parsed = ParseDictionary(lexer, file);
    if (parsed)
        m_entries.swap(parsed->m_entries);
    valid = true;
    return true;
}

const PdfDictionaryEntry* PdfDictionary::FindOwn(const char* name, size_t length) const
{
    for (const auto& entry : m_entries)
        if (entry.first.size() == length && std::memcmp(entry.first.data(), name, length) == 0)
            return &entry.second;
    return nullptr;
}

const PdfDictionaryEntry* PdfDictionary::GetEntry(const char* name) const
{
    const size_t length = std::strlen(name);
    int depth = 0;
    for (const PdfDictionary* d = this; d && depth < kPdfMaxDepth; d = d->m_parent.Get(), ++depth)
        if (const PdfDictionaryEntry* entry = d->FindOwn(name, length))
            return entry;
    return nullptr;
}

PdfObjectPtr PdfDictionary::Get(const char* name) const
{
    const PdfDictionaryEntry* entry = GetEntry(name);
    return entry ? entry->value : nullptr;
}

PdfPtr<PdfArray> PdfDictionary::GetArray(const char* name) const
{
    const PdfDictionaryEntry* entry = GetEntry(name);
    if (!entry || entry->type != kPdfArray)
        return nullptr;
    return PdfPtr<PdfArray>(AsArray(entry->value.Get()));
}

bool PdfDictionary::Has(const char* name) const
{
    return GetEntry(name) != nullptr;
}

void PdfDictionary::Set(const std::string& name, int type, PdfObjectPtr value)
{
    for (auto& entry : m_entries)
        if (entry.first == name) {
            entry.second.type = type;
            entry.second.value = std::move(value);
            return;
        }
    m_entries.emplace_back(name, PdfDictionaryEntry{type, std::move(value)});
}

void PdfDictionary::Set(const char* name, int type, PdfObjectPtr value)
{
    Set(std::string(name), type, std::move(value));
}

void PdfDictionary::SetParent(PdfDictionary* parent)
{
    if (parent != this)
        m_parent = parent;
}

bool PdfDictionary::GetNumber(const char* name, double& out) const
{
    PdfObjectPtr value = Get(name);
    return GetNumberFrom(value.Get(), out);
}

bool PdfDictionary::GetInteger64(const char* name, int64_t& out) const
{
    PdfObjectPtr value = Get(name);
    if (!value)
        return false;
    if (value->Kind() == kPdfInteger) {
        out = static_cast<PdfInteger*>(value.Get())->value;
        return true;
    }
    if (PdfReference* reference = AsReference(value.Get())) {
        PdfPtr<PdfInteger> resolved = reference->ResolveInteger();
        if (resolved) {
            out = resolved->value;
            return true;
        }
    }
    return false;
}

bool PdfDictionary::GetInteger(const char* name, int32_t& out) const
{
    int64_t value = 0;
    if (!GetInteger64(name, value))
        return false;
    out = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    return true;
}

bool PdfDictionary::GetIntegerValue(const char* name, int32_t& out) const
{
    PdfObjectPtr value = Get(name);
    if (!value || value->Kind() != kPdfInteger)
        return false;
    out = static_cast<PdfInteger*>(value.Get())->Value();
    return true;
}

bool PdfDictionary::GetBooleanValue(const char* name, uint8_t& out) const
{
    PdfObjectPtr value = Get(name);
    if (!value || value->Kind() != kPdfBoolean)
        return false;
    out = static_cast<PdfBoolean*>(value.Get())->value;
    return true;
}

bool PdfDictionary::GetMatrix(double out[6]) const
{
    PdfPtr<PdfArray> matrix = GetArrayOrResolve("Matrix");
    if (!matrix || matrix->Count() <= 5)
        return false;
    for (int i = 0; i < 6; ++i)
        if (!GetNumberFrom(matrix->Peek(i), out[i]))
            return false;
    return true;
}

bool PdfDictionary::GetText(const char* name, LString& out) const
{
    PdfObjectPtr value = Get(name);
    PdfString* string = AsString(value.Get());
    if (!string)
        return false;
    string->ToText(out);
    return true;
}

bool PdfDictionary::GetStringBytes(const char* name, std::string& out) const
{
    PdfObjectPtr value = Get(name);
    PdfString* string = AsString(value.Get());
    if (!string)
        return false;
    out = string->Bytes();
    return true;
}

bool PdfDictionary::NameIs(const char* name, const char* text) const
{
    PdfObjectPtr value = Get(name);
    PdfString* string = AsName(value.Get());
    return string && string->Equals(text);
}

PdfPtr<PdfDictionary> PdfDictionary::GetDictionary(const char* name) const
{
    PdfObjectPtr value = Get(name);
    if (PdfDictionary* dictionary = AsDictionary(value.Get()))
        return dictionary;
    if (PdfReference* reference = AsReference(value.Get()))
        return reference->ResolveDictionary();
    return nullptr;
}

PdfPtr<PdfArray> PdfDictionary::GetArrayOrResolve(const char* name) const
{
    PdfObjectPtr value = Get(name);
    if (PdfArray* array = AsArray(value.Get()))
        return array;
    if (PdfReference* reference = AsReference(value.Get()))
        return reference->ResolveArray();
    return nullptr;
}

bool PdfArray::ParseText(const uint8_t* text, size_t length)
{
    m_items.clear();
    PdfLexer lexer(text, length);
    PdfPtr<PdfArray> parsed = ParseArray(lexer, file, false);
    if (!parsed)
        return false;
    m_items.swap(parsed->m_items);
    valid = true;
    return true;
}

PdfObjectPtr PdfArray::At(int32_t index) const
{
    return Peek(index);
}

PdfObject* PdfArray::Peek(int32_t index) const
{
    return index >= 0 && index < Count() ? m_items[static_cast<size_t>(index)].Get() : nullptr;
}

bool PdfArray::NumberAt(int32_t index, double& out) const
{
    PdfObject* item = Peek(index);
    if (!item)
        return false;
    if (item->Kind() == kPdfInteger) {
        out = static_cast<double>(static_cast<PdfInteger*>(item)->value);
        return true;
    }
    if (item->Kind() == kPdfReal) {
        out = static_cast<PdfReal*>(item)->value;
        return true;
    }
    return false;
}

bool PdfArray::IntegerAt(int32_t index, int32_t& out) const
{
    PdfObject* item = Peek(index);
    if (!item || item->Kind() != kPdfInteger)
        return false;
    out = static_cast<PdfInteger*>(item)->Value();
    return true;
}

bool PdfArray::BooleanAt(int32_t index, uint8_t& out) const
{
    PdfObject* item = Peek(index);
    if (!item || item->Kind() != kPdfBoolean)
        return false;
    out = static_cast<PdfBoolean*>(item)->value;
    return true;
}

bool GetNumberFrom(PdfObject* object, double& out)
{
    if (!object)
        return false;
    if (object->Kind() == kPdfInteger) {
        out = static_cast<double>(static_cast<PdfInteger*>(object)->value);
        return true;
    }
    if (object->Kind() == kPdfReal) {
        out = static_cast<PdfReal*>(object)->value;
        return true;
    }
    if (PdfReference* reference = AsReference(object)) {
        PdfPtr<PdfReal> real = reference->ResolveReal();
        if (real) {
            out = real->value;
            return true;
        }
    }
    return false;
}

bool ReadRect(PdfObject* object, PdfRect& out)
{
    PdfPtr<PdfArray> array = AsArray(object);
    if (!array)
        if (PdfReference* reference = AsReference(object))
            array = reference->ResolveArray();
    if (!array || array->Count() != 4)
        return false;
    double v[4];
    for (int i = 0; i < 4; ++i)
        if (!array->NumberAt(i, v[i]))
            return false;
    out.left = v[0] < v[2] ? v[0] : v[2];
    out.right = v[0] < v[2] ? v[2] : v[0];
    out.bottom = v[1] < v[3] ? v[1] : v[3];
    out.top = v[1] < v[3] ? v[3] : v[1];
    return true;
}

bool ReadRectAsWritten(const PdfArray& array, PdfRect& out)
{
    if (array.Count() < 4)
        return false;
    array.NumberAt(0, out.left);
    array.NumberAt(1, out.bottom);
    array.NumberAt(2, out.right);
    array.NumberAt(3, out.top);
    return true;
}
