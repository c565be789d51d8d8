#include "shell/diagnostics/WebLinks.h"

#include "foundation/files/FileQueries.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFixedText.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/web/UrlEncoding.h"
#include "setup/InstallerDownload.h"
#include "shell/diagnostics/InstallationIdentity.h"
#include "shell/diagnostics/UsageStatistics.h"
#include "shell/diagnostics/WebPages.h"
#include "ui/window/HelpTopics.h"

#include <ctime>
#include <cstring>

namespace {

// The value of key ("refdata=") in text up to the next "&"; empty when the key is missing.
std::string ValueOf(const char* text, const char* key)
{
    const char* at = strstr(text, key);
    if (!at)
        return std::string();
    at += strlen(key);
    const char* end = strchr(at, '&');
    return std::string(at, end ? end : at + strlen(at));
}

void OpenKnowledgeBaseHook(int article)
{
    OpenShellKnowledgeBaseArticle(article);
}

} // namespace

void OpenMakerPage(const wchar_t* name)
{
    if (!name)
        return;
    const bool main = name[0] == L'+';
    LString address;
    address.SetFormatted(L"https://%s/%s.html", MakerSiteHost(main ? MakerSite::Main : MakerSite::Second),
                         main ? name + 1 : name);
    OpenWebAddress(address.Text());
}

void OpenShellKnowledgeBaseArticle(int article)
{
    LString address;
    address.SetFormatted(L"https://%s/kb/%d.html", MakerSiteHost(MakerSite::Second), article);
    OpenWebAddress(address.Text());
}

void BuildHelpUrl(LString& out, const wchar_t* topic)
{
    out.SetFormatted(L"https://%s/help/en/%s/win%s/%s.html", MakerSiteHost(MakerSite::Help), L"quorvel", L"",
                     topic ? topic : L"index");
    if (!IsUsageStatisticsConsented())
        return;
    AppendStatisticsQuery(out);
    AppendUsageKeys(out);
    int days = 0;
    DaysSinceFirstInstall(days);
    AppendDaysAndRuns(out, days);
}

void OpenShellHelpTopic(const wchar_t* topic)
{
    WriteSettingInt(L"Software", L"HelpOpens", ReadSettingInt(L"Software", L"HelpOpens", 0) + 1);
    LString address;
    BuildHelpUrl(address, topic);
    OpenWebAddress(address.Text());
}

void OpenNewsletterPage()
{
    // The mail address of the user's default account would go in with consent; the program has no
    // mail-account detection, so the page gets none.
    LString address;
    address.SetFormatted(L"https://%s/software/newsletter.html?software=Quorvel&appname=%s&version=12.00",
                         MakerSiteHost(MakerSite::Main), L"Quorvel");
    AppendReferralQuery(address);
    OpenWebAddress(address.Text());
}

void InstallHelpOpeners()
{
    InstallHelpTopicOpener(OpenShellHelpTopic);
    InstallKnowledgeBaseOpener(OpenKnowledgeBaseHook);
}

int FetchReferralData(const wchar_t* installerPath)
{
    char download[MAX_PATH] = {};
    char age[32] = {};
    if (installerPath && installerPath[0]) {
        const uint32_t modified = GetFileModifiedTime(installerPath);
        if (modified)
            FormatToBufferA(age, sizeof(age), "&age=%d", static_cast<int>(time(nullptr) - modified));
        const wchar_t* name = installerPath;
        for (const wchar_t* p = installerPath; *p; ++p)
            if (*p == L'\\' || *p == L'/')
                name = p + 1;
        WideCharToMultiByte(CP_ACP, 0, name, -1, download, MAX_PATH - 1, nullptr, nullptr);
    }
    wchar_t id[MAX_PATH];
    GetInstallationId(id);
    char idText[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, id, -1, idText, MAX_PATH - 1, nullptr, nullptr);
    char query[1024];
    FormatToBufferA(query, sizeof(query),
                    "/cgi-bin/getrefdata.exe?software=Quorvel&lang=EN&platform=Win&download=%s&iid=%s%s", download,
                    idText, age);
    LByteString body;
    int status = 0;
    const int result = FetchReferralReply(query, body, status);
    if (result != 0)
        return result;
    if (status != 200)
        return 2;
    const char* text = body.Text();
    const std::string refdata = ValueOf(text, "refdata=");
    if (!refdata.empty()) {
        // Kept to one path's length, as the setting is read back into such a buffer.
        LString decoded;
        UrlDecode(decoded, refdata.substr(0, MAX_PATH - 1).c_str());
        WriteSettingString(L"Software", L"RefData", decoded.Text());
    }
    const std::string country = ValueOf(text, "country=");
    if (!country.empty()) {
        LString wide;
        wide.AssignUtf8(country.c_str());
        WriteSettingString(L"Software", L"InstCountry", wide.Text());
    }
    return 0;
}

bool ReadReferralData(char* out, int size)
{
    wchar_t data[MAX_PATH];
    ReadSettingString(L"Software", L"RefData", L"", data);
    out[0] = 0;
    if (size <= 0)
        return false;
    const int written = WideCharToMultiByte(CP_UTF8, 0, data, -1, out, size, nullptr, nullptr);
    if (written <= 0)
        out[0] = 0;
    out[size - 1] = 0;
    return out[0] != 0;
}
