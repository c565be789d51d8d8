// What the installation tests share: the trusted test CAs (the TLS fake's and the code-signing one,
// trusted before the program's first certificate check), the signed test installers that the build
// made, and a fixture that points the component hosts at the TLS fake's two trusted listeners, serves
// files from their site folders and gives the installers a folder to install into.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/settings/LSettings.h"
#include "testsupport/BuiltComponents.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TlsFakeServer.h"

// The build's signed installers: "good", "evil", "stranger", "flipped", "unsigned" (see
// tests/installer/make-test-installers.sh).
inline std::wstring TestInstallerPath(const wchar_t* variant)
{
    return BuiltComponentPath(QUORVEL_TEST_INSTALLERS) + L"\\" + variant + L".exe";
}

class InstallTrustEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        m_fakeRoot.reset(new TrustedTestRoot(m_fake));
        std::string ca = TlsFakeServer::WindowsPathOf(QUORVEL_TEST_INSTALLERS "/ca.pem");
        m_codeRoot.reset(new TrustedTestRoot(ca));
    }
    void TearDown() override
    {
        m_codeRoot.reset();
        m_fakeRoot.reset();
    }
    static const TlsFakeServer& Fake()
    {
        static TlsFakeServer fake;
        return fake;
    }

private:
    TlsFakeServer m_fake;
    std::unique_ptr<TrustedTestRoot> m_fakeRoot;
    std::unique_ptr<TrustedTestRoot> m_codeRoot;
};

// A task context whose sleeps pass on a clock of its own: an installer started with a gate registers
// once that clock reaches gateAtMs, whatever the real time (the sleep that crosses it opens the gate and
// waits until the registration is there).
class GatedClockContext : public RecordingTaskContext {
public:
    GatedClockContext(const wchar_t* gateName, const wchar_t* componentKey, DWORD gateAtMs)
            : m_gate(CreateEventW(nullptr, TRUE, FALSE, gateName)), m_key(componentKey), m_gateAt(gateAtMs)
    {}
    // An installer still waiting is let go and awaited, so it never writes after the test's clean-up.
    ~GatedClockContext() override
    {
        if (!m_opened)
            OpenGateAndAwaitRegistration();
        CloseHandle(m_gate);
    }
    LWaitResult Sleep(DWORD ms) override
    {
        clockMs += ms;
        if (!m_opened && clockMs >= m_gateAt)
            OpenGateAndAwaitRegistration();
        return LWaitDone;
    }
    DWORD clockMs = 0;

private:
    void OpenGateAndAwaitRegistration()
    {
        m_opened = true;
        SetEvent(m_gate);
        for (int i = 0; i < 600 && !RegistryKeyExists(HKEY_CURRENT_USER, m_key.c_str()); ++i)
            ::Sleep(100);
        ::Sleep(200); // the installer writes "Path" last
    }

    HANDLE m_gate;
    std::wstring m_key;
    DWORD m_gateAt;
    bool m_opened = false;
};

class InstallSessionTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        const TlsFakeServer& fake = InstallTrustEnvironment::Fake();
        ASSERT_TRUE(fake.Available()) << "run through ctest, which starts the TLS fake";
        WriteSettingString(L"Services", L"ComponentVersionHost", Wide(fake.HostText("good")).c_str());
        WriteSettingString(L"Services", L"ComponentWebHost", Wide(fake.HostText("second")).c_str());
        ASSERT_TRUE(CreateUniqueTempFolder(m_installDir));
        SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALL_DIR", m_installDir);
        m_log = std::wstring(m_installDir) + L"\\installer.log";
        SetEnvironmentVariableW(L"QUORVEL_TEST_INSTALLER_LOG", m_log.c_str());
        ClearSites();
    }
    void TearDown() override
    {
        for (const wchar_t* variable :
             {L"QUORVEL_TEST_INSTALL_DIR", L"QUORVEL_TEST_INSTALLER_LOG", L"QUORVEL_TEST_INSTALLER_GATE",
              L"QUORVEL_TEST_INSTALLER_VERSION", L"QUORVEL_TEST_INSTALLER_PROGRAM", L"QUORVEL_TEST_INSTALLER_COMMAND",
              L"LQUIET"})
            SetEnvironmentVariableW(variable, nullptr);
        ClearSites();
        DeleteFolderRecursive(m_installDir);
        SettingsTestRoot::TearDown();
    }

    static std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }
    static std::wstring SiteFolder(const char* listener)
    {
        return Wide(InstallTrustEnvironment::Fake().PathOf((std::string("fake\\site\\") + listener).c_str()));
    }
    static void ClearSites()
    {
        DeleteFolderRecursive(SiteFolder("good").c_str());
        DeleteFolderRecursive(SiteFolder("second").c_str());
    }
    // Puts a copy of source where the listener serves "/<relative>" (relative with backslashes).
    static void Serve(const char* listener, const std::wstring& relative, const std::wstring& source)
    {
        const std::wstring target = SiteFolder(listener) + L"\\" + relative;
        wchar_t folder[kPathChars];
        ExtractFolderPath(folder, target.c_str());
        ASSERT_TRUE(CreateFolderTree(folder));
        ASSERT_TRUE(CopyFileW(source.c_str(), target.c_str(), FALSE)) << "serving " << relative.size();
    }
    static void ServeText(const char* listener, const std::wstring& relative, const std::string& text)
    {
        const std::wstring target = SiteFolder(listener) + L"\\" + relative;
        wchar_t folder[kPathChars];
        ExtractFolderPath(folder, target.c_str());
        ASSERT_TRUE(CreateFolderTree(folder));
        HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }
    // The installer log's lines ("<command line>|LQUIET=<value>").
    std::string InstallerLog() const
    {
        std::string text;
        HANDLE file = CreateFileW(m_log.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return text;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got)
            text.append(buffer, got);
        CloseHandle(file);
        return text;
    }

    wchar_t m_installDir[kPathChars] = {};
    std::wstring m_log;
};
