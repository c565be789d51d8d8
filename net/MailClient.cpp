#include "net/MailClient.h"

#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LTaskContext.h"
#include "foundation/web/UrlEncoding.h"
#include "net/EmailMessage.h"
#include "net/MailAccounts.h"

#include <windows.h>
#include <mapi.h>
#include <shellapi.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr const wchar_t* kPreparingStatus = L"Preparing for email client. Check to see if it requires confirmation.";

// MAPI32.DLL, loaded on first use and kept.
HMODULE MapiLibrary()
{
    static HMODULE library = LoadLibraryW(L"MAPI32.DLL");
    return library;
}

std::string ToAnsi(const wchar_t* text, int maxBytes)
{
    const int size = WideCharToMultiByte(CP_ACP, 0, text ? text : L"", -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0)
        WideCharToMultiByte(CP_ACP, 0, text ? text : L"", -1, &out[0], size, nullptr, nullptr);
    out.resize(std::strlen(out.c_str()));
    if (maxBytes > 0 && out.size() > static_cast<size_t>(maxBytes))
        out.resize(static_cast<size_t>(maxBytes));
    return out;
}

// A VBScript string expression for the text: quotes doubled, control characters as Chr(n).
std::wstring VbString(const wchar_t* text)
{
    std::wstring out = L"\"";
    for (const wchar_t* c = text ? text : L""; *c; ++c) {
        if (*c == L'"') {
            out += L"\"\"";
        } else if (*c < 32 || *c == 127) {
            out += L"\" & Chr(" + std::to_wstring(static_cast<int>(*c)) + L") & \"";
        } else {
            out += *c;
        }
    }
    return out + L"\"";
}

// The script as UTF-16 with its byte-order mark. Wine's script host reads only the ANSI code page (a
// UTF-16 script fails there and still exits 0), so under Wine it is written in that code page.
bool WriteScriptFile(const wchar_t* path, const std::wstring& text)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    bool ok = true;
    if (IsRunningOnWine()) {
        const std::string ansi = ToAnsi(text.c_str(), 0);
        ok = WriteFile(file, ansi.data(), static_cast<DWORD>(ansi.size()), &written, nullptr) && written == ansi.size();
    } else {
        const wchar_t mark = 0xFEFF;
        ok = WriteFile(file, &mark, sizeof(mark), &written, nullptr) && written == sizeof(mark);
        const DWORD bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
        ok = ok && WriteFile(file, text.data(), bytes, &written, nullptr) && written == bytes;
    }
    CloseHandle(file);
    return ok;
}

// Whether Outlook, as the default program, has an account or a signed-in Office identity.
struct OutlookState {
    bool isDefault = false;
    bool hasAccount = false;
    bool scriptAllowed = false;
};

OutlookState ReadOutlookState(const wchar_t* client)
{
    OutlookState state;
    state.isDefault = std::wcscmp(client, L"Microsoft Outlook") == 0;
    if (!state.isDefault)
        return state;
    wchar_t server[260] = {};
    wchar_t address[260] = {};
    state.hasAccount = FindOutlookAccount(server, address);
    state.scriptAllowed = state.hasAccount || IsOfficeIdentitySignedIn(address);
    return state;
}

} // namespace

bool IsAnsiRepresentable(const wchar_t* text)
{
    if (!text || !text[0])
        return true;
    BOOL lossy = FALSE;
    const std::string ansi = ToAnsi(text, 0);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text, -1, nullptr, 0, nullptr, &lossy);
    if (lossy)
        return false;
    const int size = MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, nullptr, 0);
    std::wstring back(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_ACP, 0, ansi.c_str(), -1, &back[0], size);
    return std::wcscmp(back.c_str(), text) == 0;
}

bool GetDefaultMailClient(wchar_t* name)
{
    name[0] = 0;
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        wchar_t candidate[260] = {};
        DWORD size = sizeof(candidate) - sizeof(wchar_t);
        if (RegGetValueW(root, L"SOFTWARE\\Clients\\Mail", nullptr, RRF_RT_REG_SZ, nullptr, candidate, &size) !=
                    ERROR_SUCCESS ||
            !candidate[0])
            continue;
        HKEY key = nullptr;
        const std::wstring path = std::wstring(L"SOFTWARE\\Clients\\Mail\\") + candidate;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
            RegCloseKey(key);
            CopyToBufferW(name, candidate, 260);
            return true;
        }
    }
    return false;
}

bool SupportsUnicodeMapi(const wchar_t* name)
{
    if (!name || !name[0] || IsRunningUnderWow64())
        return false;
    const std::wstring path = std::wstring(L"SOFTWARE\\Clients\\Mail\\") + name;
    wchar_t value[260] = {};
    DWORD size = sizeof(value) - sizeof(wchar_t);
    return RegGetValueW(HKEY_LOCAL_MACHINE, path.c_str(), L"DLLPathEx", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr,
                        value, &size) == ERROR_SUCCESS &&
           value[0] != 0;
}

int SendEmailSimpleMapi(LTaskContext& task, const wchar_t* recipients, const wchar_t* subject, const wchar_t* body,
                        const std::wstring* attachments, uint32_t count)
{
    if (!recipients || !recipients[0])
        return kNetFailed;
    HMODULE library = MapiLibrary();
    const FARPROC found = library ? GetProcAddress(library, "MAPISendMail") : nullptr;
    const auto send = reinterpret_cast<LPMAPISENDMAIL>(reinterpret_cast<void (*)()>(found));
    if (!send)
        return kNetFailed;
    std::vector<std::string> paths(count);
    std::vector<std::string> names(count);
    std::vector<MapiFileDesc> files(count);
    for (uint32_t i = 0; i < count; ++i) {
        const wchar_t* path = attachments[i].c_str();
        const wchar_t* slash = std::wcsrchr(path, L'\\');
        paths[i] = ToAnsi(path, 259);
        names[i] = ToAnsi(slash ? slash + 1 : path, 259);
        files[i] = {};
        files[i].nPosition = static_cast<ULONG>(-1);
        files[i].lpszPathName = &paths[i][0];
        files[i].lpszFileName = &names[i][0];
    }
    std::string subjectAnsi = ToAnsi(subject, 259);
    std::string bodyAnsi = ToAnsi(body, 0);
    const bool wine = IsRunningOnWine();
    ULONG answer = MAPI_E_FAILURE;
    RecipientCursor cursor;
    for (bool more = FirstRecipient(cursor, recipients); more; more = NextRecipient(cursor)) {
        if (task.IsStopRequested())
            return kNetStopped;
        task.SetStatusText(kPreparingStatus, 1);
        std::string address = ToAnsi(cursor.address, 259);
        MapiRecipDesc recipient = {};
        recipient.ulRecipClass = MAPI_TO;
        recipient.lpszName = &address[0];
        if (wine)
            recipient.lpszAddress = &address[0];
        MapiMessage message = {};
        message.lpszSubject = &subjectAnsi[0];
        message.lpszNoteText = &bodyAnsi[0];
        message.nRecipCount = 1;
        message.lpRecips = &recipient;
        message.nFileCount = count;
        message.lpFiles = count ? files.data() : nullptr;
        answer = send(0, 0, &message, MAPI_LOGON_UI, 0);
    }
    return answer == SUCCESS_SUCCESS ? kNetDone : kNetFailed;
}

std::wstring BuildOutlookScript(const wchar_t* recipients, const wchar_t* subject, const wchar_t* body,
                                const std::wstring* attachments, uint32_t count)
{
    std::wstring to = recipients ? recipients : L"";
    for (wchar_t& c : to)
        if (c == L',')
            c = L';';
    std::wstring attachmentLines;
    for (uint32_t i = 0; i < count; ++i)
        attachmentLines += L".Attachments.Add " + VbString(attachments[i].c_str()) + L", olByValue, 1, \"\"\r\n";
    std::wstring script = L"On Error Resume Next\r\n"
                          L"Dim outlook\r\n"
                          L"Set outlook = CreateObject(\"Outlook.Application\")\r\n"
                          L"If Err.Number <> 0 Then\r\n"
                          L"WScript.Quit(1)\r\n"
                          L"End If\r\n"
                          L"Dim email\r\n"
                          L"Set email = outlook.CreateItem(olMailItem)\r\n"
                          L"If Err.Number <> 0 Then\r\n"
                          L"WScript.Quit(2)\r\n"
                          L"End If\r\n"
                          L"With email\r\n";
    script += L".To = " + VbString(to.c_str()) + L"\r\n";
    script += L".Subject = " + VbString(subject) + L"\r\n";
    script += L".Body = " + VbString(body) + L"\r\n";
    script += attachmentLines + L".Send\r\n";
    script += L"If Err.Number <> 0 Then\r\n"
              L"WScript.Quit(3)\r\n"
              L"End If\r\n"
              L"End With\r\n"
              L"Set outlook = Nothing\r\n"
              L"Set email = Nothing\r\n";
    return script;
}

int SendEmailOutlookScript(LTaskContext& task, const wchar_t* recipients, const wchar_t* subject, const wchar_t* body,
                           const std::wstring* attachments, uint32_t count)
{
    if (task.IsStopRequested())
        return kNetStopped;
    wchar_t folder[260] = {};
    if (!CreateUniqueTempFolder(folder))
        return kNetFailed;
    const std::wstring script = std::wstring(folder) + L"\\Send.vbs";
    int result = kNetFailed;
    if (WriteScriptFile(script.c_str(), BuildOutlookScript(recipients, subject, body, attachments, count))) {
        if (task.IsStopRequested()) {
            result = kNetStopped;
        } else {
            // The system's own script host by its full path; the script's path quoted.
            wchar_t system[MAX_PATH] = {};
            GetSystemDirectoryW(system, MAX_PATH);
            const std::wstring host = std::wstring(system) + L"\\wscript.exe";
            std::wstring command = L"\"" + host + L"\" \"" + script + L"\"";
            STARTUPINFOW startup = {};
            startup.cb = sizeof(startup);
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = SW_SHOWNORMAL;
            PROCESS_INFORMATION process = {};
            if (CreateProcessW(host.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &startup,
                               &process)) {
                CloseHandle(process.hThread);
                if (task.Wait(process.hProcess) == LWaitStopped) {
                    result = kNetStopped;
                } else {
                    DWORD code = 1;
                    GetExitCodeProcess(process.hProcess, &code);
                    result = code == 0 ? kNetDone : kNetFailed;
                }
                CloseHandle(process.hProcess);
            }
        }
    }
    DeleteFolderTreeWithRetry(folder, 500);
    return result;
}

void BuildMailtoLink(LString& out, const wchar_t* subject, const wchar_t* recipients, const wchar_t* body)
{
    std::wstring link = L"mailto:";
    link += recipients ? recipients : L"";
    LString encoded;
    const bool hasSubject = subject && subject[0];
    if (hasSubject) {
        UrlEncodeToString(encoded, subject);
        link += L"?subject=";
        link += encoded.Text();
    }
    if (body && body[0]) {
        UrlEncodeToString(encoded, body);
        link += hasSubject ? L"&body=" : L"?body=";
        link += encoded.Text();
    }
    out.Assign(link.c_str());
}

bool OpenMailtoLink(const wchar_t* subject, const wchar_t* recipients, const wchar_t* body)
{
    LString link;
    BuildMailtoLink(link, subject, recipients, body);
    // The link is plain ASCII once encoded, apart from the recipients, which must be addresses.
    const std::string ansi = ToAnsi(link.Text(), 0);
    return reinterpret_cast<INT_PTR>(ShellExecuteA(nullptr, "open", ansi.c_str(), nullptr, nullptr, SW_SHOWNORMAL)) >
           32;
}

int SendEmailViaMailClient(LTaskContext& task, const wchar_t* recipients, const wchar_t* subject, const wchar_t* body,
                           const std::wstring* attachments, uint32_t count)
{
    if (task.IsStopRequested())
        return kNetStopped;
    wchar_t client[260] = {};
    if (!GetDefaultMailClient(client))
        return kNetFailed;
    const OutlookState outlook = ReadOutlookState(client);
    // Texts the ANSI code page cannot hold cannot go through Simple MAPI unchanged: Outlook's script
    // carries them when it may run.
    bool ansi = IsAnsiRepresentable(subject);
    for (uint32_t i = 0; ansi && i < count; ++i)
        ansi = IsAnsiRepresentable(attachments[i].c_str());
    if (!ansi && outlook.scriptAllowed)
        return SendEmailOutlookScript(task, recipients, subject, body, attachments, count);
    if (!outlook.isDefault || outlook.hasAccount) {
        const int result = SendEmailSimpleMapi(task, recipients, subject, body, attachments, count);
        if (result != kNetFailed)
            return result;
    }
    if (outlook.scriptAllowed) {
        const int result = SendEmailOutlookScript(task, recipients, subject, body, attachments, count);
        if (result != kNetFailed)
            return result;
    }
    return kNetFailed;
}
