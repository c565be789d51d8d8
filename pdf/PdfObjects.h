// The values read from a PDF file: reference-counted objects of a few kinds (dictionaries, arrays,
// strings, names, references, numbers, booleans, null and streams) and their typed accessors.
#pragma once

#include "foundation/text/LString.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class PdfFile;

// Kind codes of the objects (and of the lexer's tokens).
enum PdfKind : int {
    kPdfDictionary = 2,
    kPdfString = 3,
    kPdfArray = 4,
    kPdfReference = 5,
    kPdfReal = 6,
    kPdfInteger = 7,
    kPdfNull = 8,
    kPdfBoolean = 9,
    kPdfStream = 10,
    kPdfName = 13,
    kPdfKeyword = 14,
    kPdfProcedure = 15,
};

// Arrays, dictionaries and chains of references nest at most this deep.
constexpr int kPdfMaxDepth = 256;

class PdfObject {
public:
    PdfObject() = default;
    PdfObject(const PdfObject&) = delete;
    PdfObject& operator=(const PdfObject&) = delete;
    virtual ~PdfObject() = default;

    virtual int Kind() const = 0;
    // Fills the object from the bytes of its written form. The base form reads an indirect-object
    // header ("N G obj") and keeps its number and generation.
    virtual bool ParseText(const uint8_t* text, size_t length);

    // Atomic reference count; the last Release deletes the object. A new object has count 0.
    void AddRef() { m_count.fetch_add(1, std::memory_order_relaxed); }
    void Release()
    {
        if (m_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    int32_t RefCount() const { return m_count.load(); }

    bool valid = false;
    int32_t number = -1; // of the indirect object it was read from; -1 for a direct object
    int32_t generation = 0;
    LString errorText;
    LString errorDetail;

private:
    std::atomic<int32_t> m_count{0};
};

// A counted holder. Taking a raw pointer adds a reference (a new object then has count 1).
template <class T>
class PdfPtr {
public:
    PdfPtr() = default;
    PdfPtr(T* object) : m_object(object) // NOLINT: implicit on purpose
    {
        if (m_object)
            m_object->AddRef();
    }
    PdfPtr(const PdfPtr& other) : PdfPtr(other.m_object) {}
    PdfPtr(PdfPtr&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    template <class U>
    PdfPtr(const PdfPtr<U>& other) : PdfPtr(other.Get())
    {}
    ~PdfPtr() { Reset(); }
    PdfPtr& operator=(PdfPtr other) noexcept
    {
        std::swap(m_object, other.m_object);
        return *this;
    }
    void Reset()
    {
        if (m_object)
            m_object->Release();
        m_object = nullptr;
    }
    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    T* m_object = nullptr;
};

using PdfObjectPtr = PdfPtr<PdfObject>;

// The cast of an object to its class when it has that kind (names count as strings where asked).
class PdfDictionary;
class PdfArray;
class PdfString;
class PdfReference;
class PdfStream;
PdfDictionary* AsDictionary(PdfObject* object);
PdfArray* AsArray(PdfObject* object);
// Strings and names.
PdfString* AsString(PdfObject* object);
// Names only.
PdfString* AsName(PdfObject* object);
PdfReference* AsReference(PdfObject* object);
PdfStream* AsStream(PdfObject* object);

class PdfNull : public PdfObject {
public:
    PdfNull() { valid = true; }
    int Kind() const override { return kPdfNull; }
};

class PdfBoolean : public PdfObject {
public:
    explicit PdfBoolean(bool v = false) : value(v ? 1 : 0) { valid = true; }
    int Kind() const override { return kPdfBoolean; }
    bool ParseText(const uint8_t*, size_t) override { return true; }
    uint8_t value;
};

class PdfInteger : public PdfObject {
public:
    explicit PdfInteger(int64_t v = 0) : value(v) { valid = true; }
    int Kind() const override { return kPdfInteger; }
    // Valid only when the first byte after white space is a digit (an indirect "-3" is not an integer).
    bool ParseText(const uint8_t* text, size_t length) override;
    // The value in 32 bits, clamped.
    int32_t Value() const;
    // Kept in 64 bits so that offsets and sizes of large files survive.
    int64_t value;
};

class PdfReal : public PdfObject {
public:
    explicit PdfReal(double v = 0) : value(v) { valid = true; }
    int Kind() const override { return kPdfReal; }
    bool ParseText(const uint8_t* text, size_t length) override;
    double value;
};

class PdfString : public PdfObject {
public:
    PdfString() = default;
    // A string of these bytes (valid when not empty).
    PdfString(const void* bytes, size_t length);
    int Kind() const override { return kPdfString; }
    // A name text: an optional leading "/" is dropped and the bytes up to white space (at most 259)
    // are appended.
    bool ParseText(const uint8_t* text, size_t length) override;

    const std::string& Bytes() const { return m_bytes; }
    void AppendByte(uint8_t byte) { m_bytes.push_back(static_cast<char>(byte)); }
    void AppendBytes(const void* bytes, size_t length) { m_bytes.append(static_cast<const char*>(bytes), length); }
    // Replaces the content (decryption uses it; the hex flag is then cleared).
    void SetBytes(const void* bytes, size_t length, bool hex);
    // Equal bytes and length to a zero-terminated byte text.
    bool Equals(const char* text) const;
    // The text: UTF-16 with a byte-order mark, UTF-8 with its mark, else the bytes up to the first zero
    // as UTF-8 when they are valid UTF-8, else through the ANSI code page.
    void ToText(LString& out) const;
    // At most 127 bytes and a terminator into a buffer of 128.
    void CopyName(char out[128]) const;

    // Written in hexadecimal (the bytes are kept decoded).
    bool hex = false;

protected:
    std::string m_bytes;
};

class PdfName : public PdfString {
public:
    PdfName() = default;
    explicit PdfName(const char* text);
    int Kind() const override { return kPdfName; }
};

class PdfReference : public PdfObject {
public:
    PdfReference(PdfFile* file, int32_t objectNumber, int32_t objectGeneration);
    int Kind() const override { return kPdfReference; }
    // Three words: object number, generation and "R".
    bool ParseText(const uint8_t* text, size_t length) override;

    // Each resolution parses the object afresh and returns a new object (null when it is not of the kind).
    PdfPtr<PdfArray> ResolveArray() const;
    PdfPtr<PdfDictionary> ResolveDictionary() const;
    PdfPtr<PdfStream> ResolveStream() const;
    // Parses the object with the string's text form, so that names resolve too.
    PdfPtr<PdfString> ResolveText() const;
    PdfPtr<PdfInteger> ResolveInteger() const;
    PdfPtr<PdfReal> ResolveReal() const;

    PdfFile* file;
};

// One value of a dictionary: the kind the parser saw and the value (which may be missing).
struct PdfDictionaryEntry {
    int type = 0;
    PdfObjectPtr value;
};

class PdfDictionary : public PdfObject {
public:
    explicit PdfDictionary(PdfFile* owner = nullptr) : file(owner) {}
    int Kind() const override { return kPdfDictionary; }
    // "<< ... >>"; the dictionary is valid when "<<" was found.
    bool ParseText(const uint8_t* text, size_t length) override;

    // Searches this dictionary, then the parent chain.
    PdfObjectPtr Get(const char* name) const;
    const PdfDictionaryEntry* GetEntry(const char* name) const;
    // Only an array counts; a key present with another kind ends the search with null.
    PdfPtr<PdfArray> GetArray(const char* name) const;
    bool Has(const char* name) const;
    // A repeated key replaces its entry.
    void Set(const char* name, int type, PdfObjectPtr value);
    void Set(const std::string& name, int type, PdfObjectPtr value);
    // Never its own parent.
    void SetParent(PdfDictionary* parent);
    PdfDictionary* Parent() const { return m_parent.Get(); }

    // An integer or real; a reference resolved as a real.
    bool GetNumber(const char* name, double& out) const;
    // An integer, or a reference resolving to a valid integer.
    bool GetInteger(const char* name, int32_t& out) const;
    bool GetInteger64(const char* name, int64_t& out) const;
    // Direct values only; out untouched when absent or of another kind.
    bool GetIntegerValue(const char* name, int32_t& out) const;
    bool GetBooleanValue(const char* name, uint8_t& out) const;
    // "Matrix" with more than five items: the first six numbers.
    bool GetMatrix(double out[6]) const;
    // A string value (or name) as text; untouched otherwise.
    bool GetText(const char* name, LString& out) const;
    bool GetStringBytes(const char* name, std::string& out) const;
    // A name value compared with text.
    bool NameIs(const char* name, const char* text) const;
    // The value, or what a reference in its place resolves to as a dictionary / array.
    PdfPtr<PdfDictionary> GetDictionary(const char* name) const;
    PdfPtr<PdfArray> GetArrayOrResolve(const char* name) const;

    size_t Count() const { return m_entries.size(); }
    const std::vector<std::pair<std::string, PdfDictionaryEntry>>& Entries() const { return m_entries; }
    void Clear() { m_entries.clear(); }

    PdfFile* file;

private:
    const PdfDictionaryEntry* FindOwn(const char* name, size_t length) const;

    // Few keys per dictionary: a flat list searched in order.
    std::vector<std::pair<std::string, PdfDictionaryEntry>> m_entries;
    PdfPtr<PdfDictionary> m_parent;
};

class PdfArray : public PdfObject {
public:
    explicit PdfArray(PdfFile* owner = nullptr) : file(owner) {}
    int Kind() const override { return kPdfArray; }
    bool ParseText(const uint8_t* text, size_t length) override;

    int32_t Count() const { return static_cast<int32_t>(m_items.size()); }
    // Null outside 0..Count-1.
    PdfObjectPtr At(int32_t index) const;
    PdfObject* Peek(int32_t index) const;
    bool NumberAt(int32_t index, double& out) const;
    bool IntegerAt(int32_t index, int32_t& out) const;
    bool BooleanAt(int32_t index, uint8_t& out) const;
    void Append(PdfObjectPtr object) { m_items.push_back(std::move(object)); }
    void TakeItems(PdfArray& other) { m_items.swap(other.m_items); }

    PdfFile* file;

private:
    std::vector<PdfObjectPtr> m_items;
};

// A rectangle in PDF units (y grows upwards: top is the larger y).
struct PdfRect {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// An integer or real taken directly, or a reference resolved as a real.
bool GetNumberFrom(PdfObject* object, double& out);
// An array (or a reference to one) of exactly four numbers, normalised.
bool ReadRect(PdfObject* object, PdfRect& out);
// Items 0..3 as left, bottom, right, top, as written (arrays of at least four items).
bool ReadRectAsWritten(const PdfArray& array, PdfRect& out);
