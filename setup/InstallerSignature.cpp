#include "setup/InstallerSignature.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

#include <cstdint>
#include <cstring>
#include <cwchar>

namespace {

const wchar_t* const kSignerNames[] = {L"Qib Software", L"Qib Software Pty Ltd", L"Qib Ferro Audio", nullptr};

bool SignerNameAllowed(PCCERT_CONTEXT certificate)
{
    wchar_t name[512] = {};
    if (CertGetNameStringW(certificate, CERT_NAME_ATTR_TYPE, 0, const_cast<char*>(szOID_COMMON_NAME), name, 512) <= 1)
        return false;
    for (const wchar_t* const* signer = kSignerNames; *signer; ++signer)
        if (wcscmp(name, *signer) == 0)
            return true;
    return false;
}

// Authenticode's digest of a PE file: every byte up to the certificate table except the header's
// checksum and the certificate table's directory entry. Each offset comes from the file and is checked
// against its size before use; a file that is not a well-formed PE image gives false.
bool HashPeImage(HANDLE file, HCRYPTHASH hash)
{
    LARGE_INTEGER size = {};
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0x40 || size.QuadPart > 0x7FFFFFFF)
        return false;
    const uint32_t fileBytes = static_cast<uint32_t>(size.QuadPart);
    auto readAt = [&](uint32_t offset, void* out, DWORD bytes) {
        OVERLAPPED at = {};
        at.Offset = offset;
        DWORD got = 0;
        return uint64_t(offset) + bytes <= fileBytes && ReadFile(file, out, bytes, &got, &at) && got == bytes;
    };
    uint32_t peOffset = 0;
    uint32_t signature = 0;
    uint16_t magic = 0;
    if (!readAt(0x3C, &peOffset, 4) || !readAt(peOffset, &signature, 4) || signature != 0x00004550 ||
        !readAt(peOffset + 24, &magic, 2) || (magic != 0x10B && magic != 0x20B))
        return false;
    const uint32_t optional = peOffset + 24;
    const uint32_t checksum = optional + 64;
    const uint32_t securityEntry = optional + (magic == 0x20B ? 112 : 96) + 4 * 8;
    uint32_t security[2] = {0, 0};
    if (!readAt(securityEntry, security, 8))
        return false;
    uint32_t end = fileBytes;
    if (security[0] != 0) {
        if (security[0] < securityEntry + 8 || uint64_t(security[0]) + security[1] > fileBytes)
            return false;
        end = security[0];
    }
    const uint32_t ranges[3][2] = {{0, checksum}, {checksum + 4, securityEntry}, {securityEntry + 8, end}};
    BYTE block[65536];
    for (const auto& range : ranges) {
        for (uint32_t at = range[0]; at < range[1];) {
            const DWORD bytes = range[1] - at < sizeof(block) ? range[1] - at : DWORD(sizeof(block));
            if (!readAt(at, block, bytes) || !CryptHashData(hash, block, bytes, 0))
                return false;
            at += bytes;
        }
    }
    return true;
}

// The digest the signature covers (the indirect data of the signed message), decoded from the message
// the trust check loaded.
bool ReadSignedDigest(CRYPT_PROVIDER_DATA* provider, ALG_ID& algorithm, BYTE* digest, DWORD& digestBytes)
{
    if (!provider || !provider->hMsg)
        return false;
    DWORD contentBytes = 0;
    if (!CryptMsgGetParam(provider->hMsg, CMSG_CONTENT_PARAM, 0, nullptr, &contentBytes) || contentBytes == 0)
        return false;
    BYTE* content = static_cast<BYTE*>(LocalAlloc(LMEM_FIXED, contentBytes));
    if (!content)
        return false;
    bool ok = CryptMsgGetParam(provider->hMsg, CMSG_CONTENT_PARAM, 0, content, &contentBytes) != FALSE;
    SPC_INDIRECT_DATA_CONTENT* indirect = nullptr;
    DWORD indirectBytes = 0;
    ok = ok && CryptDecodeObjectEx(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, SPC_INDIRECT_DATA_OBJID, content,
                                   contentBytes, CRYPT_DECODE_ALLOC_FLAG, nullptr, &indirect, &indirectBytes);
    LocalFree(content);
    if (!ok || !indirect)
        return false;
    algorithm = CertOIDToAlgId(indirect->DigestAlgorithm.pszObjId);
    const DWORD bytes = indirect->Digest.cbData;
    ok = (algorithm == CALG_SHA_256 || algorithm == CALG_SHA1) && bytes > 0 && bytes <= digestBytes;
    if (ok) {
        memcpy(digest, indirect->Digest.pbData, bytes);
        digestBytes = bytes;
    }
    LocalFree(indirect);
    return ok;
}

// The trust check of some systems does not hash the image itself: the file's Authenticode digest is
// computed here and compared with the signed one, so a changed byte is refused wherever this runs.
bool ImageDigestMatches(const wchar_t* path, CRYPT_PROVIDER_DATA* provider)
{
    ALG_ID algorithm = 0;
    BYTE signedDigest[64];
    DWORD signedBytes = sizeof(signedDigest);
    if (!ReadSignedDigest(provider, algorithm, signedDigest, signedBytes))
        return false;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool matches = false;
    HCRYPTPROV context = 0;
    if (CryptAcquireContextW(&context, nullptr, nullptr, PROV_RSA_AES, CRYPT_VERIFYCONTEXT)) {
        HCRYPTHASH hash = 0;
        if (CryptCreateHash(context, algorithm, 0, 0, &hash)) {
            BYTE digest[64];
            DWORD digestBytes = sizeof(digest);
            if (HashPeImage(file, hash) && CryptGetHashParam(hash, HP_HASHVAL, digest, &digestBytes, 0))
                matches = digestBytes == signedBytes && memcmp(digest, signedDigest, digestBytes) == 0;
            CryptDestroyHash(hash);
        }
        CryptReleaseContext(context, 0);
    }
    CloseHandle(file);
    return matches;
}

// The signer's chain must end in a root the system trusts, whatever the trust provider let pass.
bool SignerChainTrusted(CRYPT_PROVIDER_SGNR* signer)
{
    if (!signer || !signer->pChainContext)
        return false;
    CERT_CHAIN_POLICY_PARA policy = {};
    policy.cbSize = sizeof(policy);
    CERT_CHAIN_POLICY_STATUS status = {};
    status.cbSize = sizeof(status);
    return CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_BASE, signer->pChainContext, &policy, &status) &&
           status.dwError == 0;
}

} // namespace

const wchar_t* const* InstallerSignerNames()
{
    return kSignerNames;
}

bool VerifyInstallerSignature(const wchar_t* path)
{
    if (!path || !path[0])
        return false;
    WINTRUST_FILE_INFO fileInfo = {};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = path;
    WINTRUST_DATA data = {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_REVOCATION_CHECK_NONE;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    bool trusted = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data) == ERROR_SUCCESS;
    if (trusted) {
        CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data.hWVTStateData);
        CRYPT_PROVIDER_SGNR* signer = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        CRYPT_PROVIDER_CERT* certificate = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
        trusted = certificate && certificate->pCert && SignerNameAllowed(certificate->pCert) &&
                  SignerChainTrusted(signer) && ImageDigestMatches(path, provider);
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return trusted;
}
