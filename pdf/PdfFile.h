// PdfFile: a PDF file open for reading. It maps the file, reads the cross-reference data (tables,
// streams and the "Prev" chain, or a scan of the whole file when no offset is found), keeps the trailers
// and turns indirect references into newly parsed objects, taking them out of object streams as needed.
#pragma once

#include "foundation/files/LMappedFile.h"
#include "foundation/text/LString.h"
#include "pdf/PdfObjects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class LTaskContext;
class PdfObjectStream;
class PdfStandardSecurityHandler;

struct PdfXrefEntry {
    int64_t offset = 0; // relative to the header offset
    int32_t number = 0;
    int32_t generation = 0;
    int32_t index = 0;        // within its object stream
    int32_t streamNumber = 0; // the object stream that holds a compressed entry
    bool compressed = false;
};

// The cross-reference entries indexed by object number; the first entry read for a number and
// generation wins (sections are read newest first).
class PdfXrefTable {
public:
    // Sizes the direct index for numbers below limit; larger numbers go to a side map.
    void SetDirectLimit(uint32_t limit) { m_directLimit = limit; }
    void Add(const PdfXrefEntry& entry);
    const PdfXrefEntry* Find(int32_t number, int32_t generation) const;
    size_t Count() const { return m_count; }
    void Clear();

private:
    std::vector<PdfXrefEntry> m_direct; // number -1 marks an empty slot
    std::unordered_multimap<int64_t, PdfXrefEntry> m_other;
    uint32_t m_directLimit = 1u << 20;
    size_t m_count = 0;
};

class PdfFile : public LMappedFile {
public:
    PdfFile();
    ~PdfFile() override;

    // Maps the file.
    bool Open(const wchar_t* path) override;
    // Maps bytes that the caller keeps alive (tests and in-memory documents).
    void OpenBytes(const uint8_t* bytes, size_t length);
    const uint8_t* Data() const { return m_data; }
    size_t Size() const { return m_size; }

    // Reads the header line ("%PDF-M.m") from the start; sets the header offset and the version
    // (0.0 without a header).
    void ReadHeader(int& major, int& minor);
    int64_t HeaderOffset() const { return m_headerOffset; }

    // 0 done, 1 cancelled, 2 failed ("The PDF Document is corrupted").
    int ReadCrossReference(LTaskContext& task);
    const PdfXrefTable& Table() const { return m_table; }

    // The position of an object (an absolute offset), or the object stream that holds it
    // (streamNumber above 0). False with "This file is corrupted" when it cannot be found.
    bool Locate(int32_t number, int32_t generation, size_t& position, int32_t& streamNumber);

    PdfPtr<PdfDictionary> ResolveDictionary(int32_t number, int32_t generation);
    PdfPtr<PdfArray> ResolveArray(int32_t number, int32_t generation);
    PdfPtr<PdfStream> ResolveStream(int32_t number, int32_t generation);
    PdfPtr<PdfString> ResolveText(int32_t number, int32_t generation);
    PdfPtr<PdfInteger> ResolveInteger(int32_t number, int32_t generation);
    PdfPtr<PdfReal> ResolveReal(int32_t number, int32_t generation);
    // Any object, of whatever kind it is (null when it cannot be read).
    PdfObjectPtr ResolveAny(int32_t number, int32_t generation);

    // The catalog: "Root" of the last trailer that has one.
    PdfPtr<PdfDictionary> GetRoot();
    // The first trailer (the newest section's).
    PdfDictionary* GetTrailer() const { return m_trailers.empty() ? nullptr : m_trailers.front().Get(); }
    PdfPtr<PdfDictionary> GetInfo();
    void ReadInfo();
    size_t TrailerCount() const { return m_trailers.size(); }

    const LString& LastError() const { return m_lastError; }
    void SetLastError(const wchar_t* text) { m_lastError.Assign(text); }

    // The object being parsed, for string decryption: (0, 0) when none or not encrypted.
    std::pair<int32_t, int32_t> CurrentObject() const;
    void PushObject(int32_t number, int32_t generation);
    void PopObject();

    // Security (the standard handler). SetUpSecurity returns true when the file may be used.
    bool SetUpSecurity(uint32_t requiredPermissions, const wchar_t* password);
    // As above with the password given as bytes.
    bool SetUpSecurityBytes(uint32_t requiredPermissions, const std::string& password);
    bool IsEncrypted() const { return m_encrypted; }
    bool PasswordAccepted() const { return m_passwordAccepted; }
    bool IsOwner() const { return m_owner; }
    PdfStandardSecurityHandler* SecurityHandler() const { return m_handler.get(); }
    // Decrypts in place with the string method; strings of unknown objects keep their bytes.
    void DecryptString(PdfString& string, int32_t number, int32_t generation);
    // Decrypts raw stream bytes with the stream method into out; false keeps out equal to the input.
    void DecryptStreamData(const uint8_t* data, size_t length, int32_t number, int32_t generation, std::string& out);
    // True when strings and streams read now are decrypted.
    bool Decrypting() const { return m_encrypted && m_passwordAccepted && m_handler; }
    bool EncryptsMetadata() const;

    // Reference chains (a Length that is a reference, resolved while a stream is parsed) nest at most
    // kPdfMaxDepth deep.
    bool EnterResolve();
    void LeaveResolve() { --m_resolveDepth; }

    LString creator, producer, title, author, creationDate, modDate;

private:
    int ReadTableSection(size_t position, LTaskContext& task, int64_t& prev);
    int ReadStreamSection(size_t position, LTaskContext& task, int64_t& prev);
    int RebuildByScanning();
    bool FindStartXref(int64_t& offset) const;
    // Finds "N G obj" in the text; builds the whole index on the first call.
    bool SearchObject(int32_t number, int32_t generation, size_t& position);
    bool HeaderMatches(size_t position, int32_t number, int32_t generation) const;
    PdfObjectStream* LoadObjectStream(int32_t number);
    // Parses the object at (number, generation) into object, from the file or its object stream.
    bool ParseInto(PdfObject& object, int32_t number, int32_t generation, bool pushPair, bool allowObjectStream);

    const uint8_t* m_data = nullptr;
    size_t m_size = 0;
    int64_t m_headerOffset = 0;
    PdfXrefTable m_table;
    std::vector<PdfPtr<PdfDictionary>> m_trailers;
    std::vector<PdfPtr<PdfObjectStream>> m_objectStreams;
    std::vector<std::pair<int32_t, int32_t>> m_objectStack;
    std::unordered_map<int64_t, size_t> m_textIndex;
    bool m_textIndexBuilt = false;
    LString m_lastError;
    int m_resolveDepth = 0;

    bool m_encrypted = false;
    bool m_passwordAccepted = false;
    bool m_owner = false;
    std::unique_ptr<PdfStandardSecurityHandler> m_handler;
    std::string m_password;
    // The Encrypt dictionary's own strings are never encrypted.
    int32_t m_encryptNumber = 0;
};
