#include "pdf/PdfSecurity.h"

#include "foundation/memory/LBuffer.h"
#include "foundation/settings/AesCipher.h"
#include "foundation/settings/RC4Cipher.h"
#include "foundation/streams/Md5.h"
#include "foundation/streams/Sha256.h"
#include "foundation/streams/Sha512.h"
#include "pdf/PdfFile.h"

#include <windows.h>

#include <cstring>

namespace {

const uint8_t kPadding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E,
                              0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68,
                              0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};

std::string Padded(const std::string& password)
{
    std::string out = password.substr(0, 32);
    out.append(reinterpret_cast<const char*>(kPadding), 32 - out.size());
    return out;
}

std::string Md5(const std::string& data)
{
    Md5Context md5;
    md5.Update(data.data(), data.size());
    uint8_t digest[16];
    md5.Final(digest);
    return std::string(reinterpret_cast<char*>(digest), 16);
}

bool Rc4(const std::string& key, std::string& data)
{
    if (data.empty())
        return true;
    RC4Cipher cipher(reinterpret_cast<const uint8_t*>(key.data()), static_cast<uint32_t>(key.size()));
    return cipher.HasKey() && cipher.Decrypt(reinterpret_cast<uint8_t*>(&data[0]), static_cast<uint32_t>(data.size()));
}

std::string XorKey(const std::string& key, int value)
{
    std::string out = key;
    for (char& c : out)
        c = static_cast<char>(c ^ value);
    return out;
}

// AES-CBC decryption with the chaining value iv (zeros when empty); padding removed when unpad.
bool AesDecrypt(const std::string& key, const std::string& iv, const uint8_t* data, size_t length, bool unpad,
                std::string& out)
{
    const std::string zeros(16, '\0');
    const std::string& chain = iv.empty() ? zeros : iv;
    AesCipher cipher(reinterpret_cast<const uint8_t*>(key.data()), static_cast<uint32_t>(key.size()),
                     reinterpret_cast<const uint8_t*>(chain.data()), 16);
    if (!cipher.HasKey())
        return false;
    LBuffer buffer;
    if (!cipher.Decrypt(buffer, data, static_cast<uint32_t>(length), false, unpad))
        return false;
    out.assign(reinterpret_cast<const char*>(buffer.data), buffer.size);
    return true;
}

std::string Sha256Bytes(const std::string& data)
{
    Sha256Context sha;
    sha.Update(data.data(), data.size());
    uint32_t words[8];
    sha.Final(words);
    std::string out(32, '\0');
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k)
            out[i * 4 + k] = static_cast<char>(words[i] >> (24 - 8 * k));
    return out;
}

std::string Sha512Bytes(const std::string& data, bool is384)
{
    Sha512Context sha(is384);
    sha.Update(data.data(), data.size());
    uint8_t out[64];
    sha.Final(out);
    return std::string(reinterpret_cast<char*>(out), sha.DigestLength());
}

int MethodOf(PdfDictionary* cryptFilters, PdfObject* value, bool& ok)
{
    PdfString* name = AsName(value);
    if (!name) {
        ok = false;
        return kPdfCryptNone;
    }
    if (name->Equals("Identity"))
        return kPdfCryptNone;
    PdfPtr<PdfDictionary> filter = cryptFilters ? cryptFilters->GetDictionary(name->Bytes().c_str()) : nullptr;
    if (!filter) {
        ok = false;
        return kPdfCryptNone;
    }
    if (filter->NameIs("CFM", "None"))
        return kPdfCryptNone;
    if (filter->NameIs("CFM", "V2"))
        return kPdfCryptRc4;
    if (filter->NameIs("CFM", "AESV2") || filter->NameIs("CFM", "AESV3"))
        return kPdfCryptAes;
    ok = false;
    return kPdfCryptNone;
}

} // namespace

void PdfEncryption::ReadFrom(PdfDictionary& encrypt)
{
    usable = false;
    encrypt.GetStringBytes("Filter", filter);
    encrypt.GetStringBytes("SubFilter", subFilter);
    v = 0;
    encrypt.GetInteger("V", v);
    int32_t length = 0;
    if (encrypt.GetInteger("Length", length) && length % 8 == 0 && length >= 40 && length <= 256)
        keyBits = length;
    else
        keyBits = v == 3 || v == 4 ? 128 : v == 5 ? 256 : 40;
    if (v < 4) {
        streamMethod = stringMethod = embeddedMethod = kPdfCryptRc4;
        usable = true;
        return;
    }
    PdfPtr<PdfDictionary> cryptFilters = encrypt.GetDictionary("CF");
    bool ok = true;
    PdfObjectPtr stmF = encrypt.Get("StmF");
    PdfObjectPtr strF = encrypt.Get("StrF");
    PdfObjectPtr eff = encrypt.Get("EFF");
    streamMethod = stmF ? MethodOf(cryptFilters.Get(), stmF.Get(), ok) : kPdfCryptNone;
    stringMethod = strF ? MethodOf(cryptFilters.Get(), strF.Get(), ok) : kPdfCryptNone;
    if (eff) {
        bool effOk = true;
        const int method = MethodOf(cryptFilters.Get(), eff.Get(), effOk);
        if (effOk)
            embeddedMethod = method;
        else if (!AsName(eff.Get()))
            ok = false;
    } else {
        embeddedMethod = streamMethod;
    }
    usable = ok;
}

void PdfStandardSecurityHandler::Read(PdfDictionary& encrypt, const std::string& fileId)
{
    ReadFrom(encrypt);
    id = fileId;
    if (!usable)
        return;
    usable = false;
    if (!encrypt.GetInteger("R", r) || !encrypt.GetInteger("P", p))
        return;
    encrypt.GetStringBytes("O", o);
    encrypt.GetStringBytes("U", u);
    encrypt.GetStringBytes("OE", oe);
    encrypt.GetStringBytes("UE", ue);
    encrypt.GetStringBytes("Perms", perms);
    uint8_t metadata = 1;
    if (encrypt.GetBooleanValue("EncryptMetadata", metadata))
        encryptMetadata = metadata != 0;
    if (r >= 2 && r <= 4)
        usable = o.size() == 32 && u.size() == 32;
    else if (r == 5 || r == 6)
        usable = o.size() >= 48 && u.size() >= 48 && oe.size() == 32 && ue.size() == 32 && perms.size() == 16;
}

bool PdfStandardSecurityHandler::TestUserPassword(const std::string& password)
{
    if (u.empty())
        return false;
    size_t n = static_cast<size_t>(keyBits / 8);
    if (r == 2)
        n = 5;
    if (n < 5)
        n = 5;
    if (n > 16)
        n = 16;
    std::string input = Padded(password) + o;
    for (int k = 0; k < 4; ++k)
        input.push_back(static_cast<char>((static_cast<uint32_t>(p) >> (8 * k)) & 0xFF));
    input += id;
    if (r >= 4 && !encryptMetadata)
        input.append(4, static_cast<char>(0xFF));
    std::string digest = Md5(input);
    if (r >= 3)
        for (int i = 0; i < 50; ++i)
            digest = Md5(digest.substr(0, n));
    const std::string fileKey = digest.substr(0, n);
    if (r == 2) {
        std::string check(reinterpret_cast<const char*>(kPadding), 32);
        if (!Rc4(fileKey, check) || check != u.substr(0, 32))
            return false;
    } else {
        std::string check = Md5(std::string(reinterpret_cast<const char*>(kPadding), 32) + id);
        if (!Rc4(fileKey, check))
            return false;
        for (int i = 1; i <= 19; ++i)
            if (!Rc4(XorKey(fileKey, i), check))
                return false;
        if (check != u.substr(0, 16))
            return false;
    }
    key = fileKey;
    return true;
}

bool PdfStandardSecurityHandler::TestOwnerPassword(const std::string& password)
{
    size_t n = static_cast<size_t>(keyBits / 8);
    if (r == 2 || n < 5)
        n = 5;
    if (n > 16)
        n = 16;
    std::string digest = Md5(Padded(password));
    if (r >= 3)
        for (int i = 0; i < 50; ++i)
            digest = Md5(digest);
    const std::string ownerKey = digest.substr(0, n);
    std::string user = o;
    if (r == 2) {
        if (!Rc4(ownerKey, user))
            return false;
    } else {
        for (int i = 19; i >= 0; --i)
            if (!Rc4(XorKey(ownerKey, i), user))
                return false;
    }
    return TestUserPassword(user.substr(0, 32));
}

std::string PdfStandardSecurityHandler::Hash(const std::string& password, const std::string& salt,
                                             const std::string& userKey) const
{
    std::string k = Sha256Bytes(password + salt + userKey);
    if (r < 6)
        return k;
    for (int round = 0;; ++round) {
        std::string once = password + k + userKey;
        std::string sequence;
        sequence.reserve(once.size() * 64);
        for (int i = 0; i < 64; ++i)
            sequence += once;
        AesCipher cipher(reinterpret_cast<const uint8_t*>(k.data()), 16,
                         reinterpret_cast<const uint8_t*>(k.data()) + 16, 16);
        LBuffer encrypted;
        if (!cipher.HasKey() ||
            !cipher.Encrypt(encrypted, reinterpret_cast<const uint8_t*>(sequence.data()),
                            static_cast<uint32_t>(sequence.size())) ||
            encrypted.size < 16)
            return std::string();
        const std::string e(reinterpret_cast<const char*>(encrypted.data), encrypted.size);
        int sum = 0;
        for (int i = 0; i < 16; ++i)
            sum += static_cast<uint8_t>(e[i]);
        switch (sum % 3) {
        case 0:
            k = Sha256Bytes(e);
            break;
        case 1:
            k = Sha512Bytes(e, true);
            break;
        default:
            k = Sha512Bytes(e, false);
            break;
        }
        if (round >= 63 && static_cast<uint8_t>(e.back()) <= round + 1 - 32)
            break;
        if (round > 10000)
            return std::string();
    }
    return k.substr(0, 32);
}

bool PdfStandardSecurityHandler::AuthenticateAes256(const std::string& password, bool& owner)
{
    const std::string pass = password.substr(0, 127);
    const std::string user48 = u.substr(0, 48);
    std::string intermediate;
    const std::string* wrapped = nullptr;
    if (Hash(pass, o.substr(32, 8), user48) == o.substr(0, 32)) {
        owner = true;
        intermediate = Hash(pass, o.substr(40, 8), user48);
        wrapped = &oe;
    } else if (Hash(pass, u.substr(32, 8), std::string()) == u.substr(0, 32)) {
        owner = false;
        intermediate = Hash(pass, u.substr(40, 8), std::string());
        wrapped = &ue;
    } else {
        return false;
    }
    std::string fileKey;
    if (intermediate.size() != 32 ||
        !AesDecrypt(intermediate, std::string(), reinterpret_cast<const uint8_t*>(wrapped->data()), wrapped->size(),
                    false, fileKey) ||
        fileKey.size() != 32 || perms.size() != 16)
        return false;
    std::string decoded;
    if (!AesDecrypt(fileKey, std::string(), reinterpret_cast<const uint8_t*>(perms.data()), 16, false, decoded) ||
        decoded.size() != 16 || decoded.compare(9, 3, "adb") != 0)
        return false;
    uint32_t stored = 0;
    for (int k = 0; k < 4; ++k)
        stored |= static_cast<uint32_t>(static_cast<uint8_t>(decoded[k])) << (8 * k);
    if (stored != static_cast<uint32_t>(p))
        return false;
    key = fileKey;
    return true;
}

bool PdfStandardSecurityHandler::Authenticate(const std::string& password, bool& owner)
{
    owner = false;
    if (!usable)
        return false;
    if (v <= 4) {
        if (TestOwnerPassword(password)) {
            owner = true;
            return true;
        }
        return TestUserPassword(password);
    }
    if (v == 5)
        return AuthenticateAes256(password, owner);
    return false;
}

bool PdfStandardSecurityHandler::Decrypt(int method, std::string& data, int32_t number, int32_t generation) const
{
    if (method == kPdfCryptNone || key.empty())
        return true;
    if (v == 5) {
        if (method != kPdfCryptAes || data.size() < 16)
            return true;
        if (data.size() % 16 != 0)
            return false;
        std::string out;
        if (!AesDecrypt(key, data.substr(0, 16), reinterpret_cast<const uint8_t*>(data.data()) + 16, data.size() - 16,
                        true, out))
            return false;
        data.swap(out);
        return true;
    }
    std::string input = key;
    for (int k = 0; k < 3; ++k)
        input.push_back(static_cast<char>((static_cast<uint32_t>(number) >> (8 * k)) & 0xFF));
    for (int k = 0; k < 2; ++k)
        input.push_back(static_cast<char>((static_cast<uint32_t>(generation) >> (8 * k)) & 0xFF));
    if (method == kPdfCryptAes)
        input.append("sAlT", 4);
    const size_t n = key.size() + 5 < 16 ? key.size() + 5 : 16;
    const std::string objectKey = Md5(input).substr(0, n);
    if (method == kPdfCryptRc4)
        return Rc4(objectKey, data);
    if (data.size() <= 16 || data.size() % 16 != 0)
        return data.size() <= 16;
    std::string out;
    if (!AesDecrypt(objectKey, data.substr(0, 16), reinterpret_cast<const uint8_t*>(data.data()) + 16, data.size() - 16,
                    true, out))
        return false;
    data.swap(out);
    return true;
}

bool HasPermission(uint32_t requested, int32_t p, int32_t r)
{
    const auto granted = static_cast<uint32_t>(p);
    for (uint32_t bit : {4u, 8u, 16u, 32u})
        if ((requested & bit) && !(granted & bit))
            return false;
    struct Older {
        uint32_t bit;
        uint32_t needs;
    };
    static const Older kOlder[] = {{256, 32 | 8}, {512, 16}, {1024, 8}, {2048, 4}};
    for (const Older& older : kOlder) {
        if (!(requested & older.bit))
            continue;
        const uint32_t needs = r < 3 ? older.needs : older.bit;
        if ((granted & needs) != needs)
            return false;
    }
    return true;
}

bool HasPermission(const PdfStandardSecurityHandler* handler, uint32_t requested)
{
    return requested == 0 || (handler && HasPermission(requested, handler->p, handler->r));
}

bool PdfFile::SetUpSecurity(uint32_t requiredPermissions, const wchar_t* password)
{
    // The password as UTF-8, cut to 259 bytes.
    std::string utf8;
    if (password && *password) {
        const int n = WideCharToMultiByte(CP_UTF8, 0, password, -1, nullptr, 0, nullptr, nullptr);
        if (n > 1) {
            utf8.resize(static_cast<size_t>(n));
            WideCharToMultiByte(CP_UTF8, 0, password, -1, &utf8[0], n, nullptr, nullptr);
            utf8.resize(static_cast<size_t>(n - 1));
        }
    }
    if (utf8.size() > 259)
        utf8.resize(259);
    if (SetUpSecurityBytes(requiredPermissions, utf8))
        return true;
    // Revisions 2 to 4 predate UTF-8 passwords: a non-ASCII password is also tried in the single-byte
    // encoding that writers use for them.
    if (!m_handler || m_handler->r > 4 || !password)
        return false;
    std::string single;
    bool ascii = true;
    for (const wchar_t* c = password; *c; ++c) {
        if (*c > 0xFF)
            return false;
        if (*c > 0x7F)
            ascii = false;
        single.push_back(static_cast<char>(*c));
    }
    return !ascii && SetUpSecurityBytes(requiredPermissions, single);
}

bool PdfFile::SetUpSecurityBytes(uint32_t requiredPermissions, const std::string& password)
{
    m_encrypted = false;
    m_passwordAccepted = false;
    m_owner = false;
    m_password = password;
    m_handler.reset();
    PdfDictionary* trailer = GetTrailer();
    if (!trailer)
        return true;
    PdfObjectPtr value = trailer->Get("Encrypt");
    if (!value || value->Kind() == kPdfNull)
        return true;
    m_encrypted = true;
    if (PdfReference* reference = AsReference(value.Get()))
        m_encryptNumber = reference->number;
    PdfPtr<PdfDictionary> encrypt = trailer->GetDictionary("Encrypt");
    if (!encrypt)
        return true;
    if (!encrypt->NameIs("Filter", "Standard"))
        return false;
    std::string fileId;
    if (PdfPtr<PdfArray> ids = trailer->GetArrayOrResolve("ID")) {
        PdfObject* first = ids->Peek(0);
        if (PdfString* string = AsString(first)) {
            fileId = string->Bytes();
        } else if (PdfReference* reference = AsReference(first)) {
            if (PdfPtr<PdfString> text = reference->ResolveText())
                fileId = text->Bytes();
        }
    }
    m_handler.reset(new PdfStandardSecurityHandler());
    m_handler->Read(*encrypt, fileId);
    if (!m_handler->usable)
        return false;
    bool owner = false;
    if (!m_handler->Authenticate(password, owner))
        return false;
    m_passwordAccepted = true;
    m_owner = owner;
    return owner || HasPermission(m_handler.get(), requiredPermissions);
}

bool PdfFile::EncryptsMetadata() const
{
    return !m_handler || m_handler->encryptMetadata;
}

void PdfFile::DecryptString(PdfString& string, int32_t number, int32_t generation)
{
    if (!Decrypting())
        return;
    std::string data = string.Bytes();
    if (m_handler->Decrypt(m_handler->stringMethod, data, number, generation))
        string.SetBytes(data.data(), data.size(), false);
}

void PdfFile::DecryptStreamData(const uint8_t* data, size_t length, int32_t number, int32_t generation,
                                std::string& out)
{
    out.assign(reinterpret_cast<const char*>(data), length);
    if (!Decrypting())
        return;
    std::string work = out;
    if (m_handler->Decrypt(m_handler->streamMethod, work, number, generation))
        out.swap(work);
}
