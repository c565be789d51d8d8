// The standard password security handler of PDF files: revisions 2 to 4 (RC4 or AES-128) and 5 and 6
// (AES-256). It tests passwords, derives the file key, decrypts strings and streams, and answers
// permission questions. It never shows messages.
#pragma once

#include "pdf/PdfObjects.h"

#include <cstdint>
#include <string>

// Permission bits of the P entry.
enum PdfPermission : uint32_t {
    kPdfPermitPrint = 4,
    kPdfPermitModify = 8,
    kPdfPermitCopy = 16,
    kPdfPermitAnnotate = 32,
    kPdfPermitFillForms = 256,
    kPdfPermitAccessibility = 512,
    kPdfPermitAssemble = 1024,
    kPdfPermitPrintHighQuality = 2048,
};

// Crypt methods.
enum PdfCryptMethod : int { kPdfCryptNone = 0, kPdfCryptRc4 = 1, kPdfCryptAes = 2 };

class PdfEncryption {
public:
    virtual ~PdfEncryption() = default;
    // Reads Filter, SubFilter, V, Length and the crypt filters (V 4 and above).
    void ReadFrom(PdfDictionary& encrypt);

    std::string filter;
    std::string subFilter;
    int32_t v = 0;
    int32_t keyBits = 40;
    int streamMethod = kPdfCryptRc4;
    int stringMethod = kPdfCryptRc4;
    int embeddedMethod = kPdfCryptRc4;
    bool usable = false;
};

class PdfStandardSecurityHandler : public PdfEncryption {
public:
    // Builds the handler from the Encrypt dictionary and the first file identifier; usable tells
    // whether the entries are complete.
    void Read(PdfDictionary& encrypt, const std::string& fileId);
    // True when the password is the owner or the user password; sets the file key.
    bool Authenticate(const std::string& password, bool& owner);

    // Decrypts with the given method and the object's key (AES-256 uses the file key itself). False
    // leaves data as it was.
    bool Decrypt(int method, std::string& data, int32_t number, int32_t generation) const;

    int32_t r = 0;
    int32_t p = 0;
    std::string o, u, oe, ue, perms;
    std::string id;
    bool encryptMetadata = true;
    std::string key;

private:
    bool TestUserPassword(const std::string& password);
    bool TestOwnerPassword(const std::string& password);
    bool AuthenticateAes256(const std::string& password, bool& owner);
    // The hash of revisions 5 and 6 over password, salt and (for the owner) the 48 bytes of U.
    std::string Hash(const std::string& password, const std::string& salt, const std::string& userKey) const;
};

// True when the user permissions P of revision r grant every requested bit.
bool HasPermission(uint32_t requested, int32_t p, int32_t r);
bool HasPermission(const PdfStandardSecurityHandler* handler, uint32_t requested);
