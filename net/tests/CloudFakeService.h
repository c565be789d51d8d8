// The cloud-storage tests' fake services (net/tests/cloud-storage-fake.py, started by ctest): both
// services on one loopback TLS port, trusted through the test CA. The fixture points the clients'
// host settings at it, installs the network transport and a fake browser that follows the sign-in page's
// redirect into the sign-in callback, and reads the fake's request log and state.
#pragma once

#include "net/HttpClient.h"
#include "net/HttpsRequests.h"
#include "net/NetTransport.h"
#include "net/SignInCallback.h"
#include "net/TlsConnection.h"
#include "net/WebRequests.h"
#include "net/WebTransfers.h"

#include "foundation/markup/LJsonValue.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/web/RedirectWaiter.h"
#include "testsupport/SettingsTestRoot.h"
#include "testsupport/TlsFakeServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace cloudfake {

inline std::string& Host()
{
    static std::string host; // "localhost:<port>"
    return host;
}
inline std::string& Folder()
{
    static std::string folder;
    return folder;
}

inline std::wstring Widen(const std::string& text)
{
    return std::wstring(text.begin(), text.end());
}

// What the fake browser does with the sign-in page: follow it, or first hand back an address with a
// foreign state (which the sign-in must ignore) and then the right one.
enum class BrowserMode { Follow, ForeignStateFirst };
inline BrowserMode& Mode()
{
    static BrowserMode mode = BrowserMode::Follow;
    return mode;
}
inline std::vector<std::string>& OpenedPages()
{
    static std::vector<std::string> pages;
    return pages;
}

// The Location header of a GET on the fake (the body is left unread).
inline std::string FetchLocation(const std::string& url)
{
    const std::string prefix = "https://" + Host();
    if (url.compare(0, prefix.size(), prefix) != 0)
        return "";
    LNullTaskContext task;
    TlsConnection connection;
    if (ConnectHttpsHost(task, connection, Host().c_str(), 20000) != 0)
        return "";
    const std::string request = "GET " + url.substr(prefix.size()) + " HTTP/1.0\r\nHost: localhost\r\n\r\n";
    if (connection.SendString(task, request.c_str(), 20000) != 0)
        return "";
    LByteString line;
    while (connection.ReceiveLine(task, line, 20000) == 0 && line.length > 0) {
        const std::string text = line.Text();
        if (text.compare(0, 10, "Location: ") == 0)
            return text.substr(10);
    }
    return "";
}

inline bool FakeBrowser(const wchar_t* url)
{
    const std::string page(url, url + wcslen(url));
    OpenedPages().push_back(page);
    const std::string location = FetchLocation(page);
    if (location.empty())
        return false;
    if (Mode() == BrowserMode::ForeignStateFirst) {
        std::string foreign = location.substr(0, location.find("state=")) + "state=0123456789abcdef";
        HandleSignInCallback(Widen(foreign).c_str());
    }
    HandleSignInCallback(Widen(location).c_str());
    return true;
}

// POST of a JSON command to the fake's control path.
inline bool Control(const std::string& json)
{
    LNullTaskContext task;
    LByteString body(json.c_str());
    LByteString answer;
    int status = 0;
    const std::string url = "https://" + Host() + "/control";
    return HttpsBodyRequest(task, "POST", url.c_str(), nullptr, nullptr, nullptr, &body, &answer, "application/json",
                            &status) == 0;
}

inline std::string Fetch(const char* path)
{
    LNullTaskContext task;
    LByteString answer;
    const std::string url = "https://" + Host() + path;
    HttpsGet(task, url.c_str(), nullptr, nullptr, nullptr, &answer, nullptr, false);
    return answer.Text();
}

// The fake's request log: "METHOD target|argument header|JSON or form body", one entry per request.
inline std::vector<std::string> Log()
{
    std::vector<std::string> lines;
    std::istringstream text(Fetch("/log"));
    std::string line;
    while (std::getline(text, line))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

inline bool LogHas(const std::string& line)
{
    for (const std::string& each : Log())
        if (each == line)
            return true;
    return false;
}

// A file the fake saved from an upload.
inline std::string Uploaded(const char* name)
{
    std::ifstream file(Folder() + "\\uploads\\" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

class CloudFakeTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        const char* folder = std::getenv("QUORVEL_CLOUD_FAKE");
        if (!folder || !m_tls.Available())
            GTEST_SKIP() << "the cloud-storage fake runs only under ctest";
        Folder() = TlsFakeServer::WindowsPathOf(folder);
        std::ifstream ports(Folder() + "\\ports.txt");
        std::string name;
        int port = 0;
        ports >> name >> port;
        ASSERT_EQ("cloud", name);
        Host() = "localhost:" + std::to_string(port);
        m_root = std::make_unique<TrustedTestRoot>(m_tls);
        ASSERT_TRUE(m_root->Installed());
        InstallNetTransport();
        const std::wstring host = Widen(Host());
        for (const wchar_t* setting :
             {L"DropboxApiHost", L"DropboxContentHost", L"DropboxWebHost", L"GoogleAccountsHost", L"GoogleApiHost"})
            WriteSettingString(L"Services", setting, host.c_str());
        WriteSettingString(L"Services", L"DropboxClientId", L"storageclient15");
        WriteSettingString(L"Services", L"GoogleDriveClientId", L"1234-drive.apps.test");
        m_previousBrowser = SetBrowserOpenerForTesting(FakeBrowser);
        Mode() = BrowserMode::Follow;
        OpenedPages().clear();
        ASSERT_TRUE(Control("{\"reset\": true}"));
    }
    void TearDown() override
    {
        SetBrowserOpenerForTesting(m_previousBrowser);
        SetHttpsRequestFunction(nullptr);
        SetHttpGetFunction(nullptr);
        SetDumpUploadFunction(nullptr);
        m_root.reset();
        SettingsTestRoot::TearDown();
    }

    TlsFakeServer m_tls;
    std::unique_ptr<TrustedTestRoot> m_root;
    BrowserOpenFunction m_previousBrowser = nullptr;
};

} // namespace cloudfake
