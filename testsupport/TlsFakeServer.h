// The network tests' TLS fake (testsupport/tls-fake.py), which ctest starts before the test program
// and stops after it: its listeners' ports, the folder it writes into, and the test CA that signs its
// certificates, added to the current user's Root store for as long as a TrustedTestRoot lives (which
// also trusts any other test CA it is given).
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

class TlsFakeServer {
public:
    TlsFakeServer()
    {
        const char* dir = std::getenv("QUORVEL_TLS_FAKE");
        if (!dir || !dir[0])
            return;
        m_folder = WindowsPathOf(dir);
        std::ifstream ports(m_folder + "\\fake\\ports.txt");
        std::string name;
        int port = 0;
        while (ports >> name >> port)
            m_ports[name] = static_cast<uint16_t>(port);
    }
    // False when the test program runs without the fake (outside ctest).
    bool Available() const { return m_ports.size() >= 5; }
    uint16_t Port(const char* name) const
    {
        const auto found = m_ports.find(name);
        return found == m_ports.end() ? 0 : found->second;
    }
    // "localhost:<port of name>"
    std::string HostText(const char* name) const { return "localhost:" + std::to_string(Port(name)); }
    // A file of the fake's folder (such as "fake\\uploads\\x.dmp" or "certs\\ca.pem") as a Windows path.
    std::string PathOf(const char* relative) const { return m_folder + "\\" + relative; }

    // Wine shows the machine's root as drive Z:.
    static std::string WindowsPathOf(const std::string& unixPath)
    {
        std::string out = "Z:" + unixPath;
        for (char& c : out)
            if (c == '/')
                c = '\\';
        return out;
    }

private:
    std::string m_folder;
    std::map<std::string, uint16_t> m_ports;
};

// Trusts the fake's test CA for its lifetime. The chain engine reads the Root store once per process,
// so this is made before the first certificate check of the test program.
class TrustedTestRoot {
public:
    explicit TrustedTestRoot(const TlsFakeServer& fake) : TrustedTestRoot(fake.PathOf("certs\\ca.pem")) {}
    // Any CA certificate in a PEM file (a Windows path).
    explicit TrustedTestRoot(const std::string& pemPath)
    {
        std::ifstream file(pemPath, std::ios::binary);
        std::stringstream pem;
        pem << file.rdbuf();
        const std::string text = pem.str();
        DWORD bytes = 0;
        if (text.empty() || !CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()),
                                                  CRYPT_STRING_BASE64HEADER, nullptr, &bytes, nullptr, nullptr))
            return;
        std::string der(bytes, '\0');
        CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64HEADER,
                             reinterpret_cast<BYTE*>(&der[0]), &bytes, nullptr, nullptr);
        m_store = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
        if (m_store)
            CertAddEncodedCertificateToStore(m_store, X509_ASN_ENCODING, reinterpret_cast<const BYTE*>(der.data()),
                                             bytes, CERT_STORE_ADD_REPLACE_EXISTING, &m_certificate);
        // A registry store writes its changes when committed or closed; the chain engine reads the registry.
        if (m_store)
            CertControlStore(m_store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
    }
    ~TrustedTestRoot()
    {
        if (m_certificate)
            CertDeleteCertificateFromStore(m_certificate); // frees the context too
        if (m_store)
            CertControlStore(m_store, 0, CERT_STORE_CTRL_COMMIT, nullptr);
        if (m_store)
            CertCloseStore(m_store, 0);
    }
    TrustedTestRoot(const TrustedTestRoot&) = delete;
    TrustedTestRoot& operator=(const TrustedTestRoot&) = delete;
    bool Installed() const { return m_certificate != nullptr; }

private:
    HCERTSTORE m_store = nullptr;
    PCCERT_CONTEXT m_certificate = nullptr;
};
