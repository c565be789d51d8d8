// A tiny installer for the installation tests. Named <component>.exe, it registers the component
// "Software\Qib Software\Components\<component>" per user with a file it writes, the way a real
// component installer does. The test steers it through the environment it inherits:
//   QUORVEL_TEST_INSTALL_DIR     folder for the installed file <component>.dll (required)
//   QUORVEL_TEST_INSTALLER_LOG   file to which one line "<command line>|LQUIET=<value>" is appended
//   QUORVEL_TEST_INSTALLER_GATE  name of an event to wait for (at most 2 minutes) before registering,
//                                so a test decides when the installation "finishes"
//   QUORVEL_TEST_INSTALLER_DELAY delay in milliseconds before registering (when there is no gate)
//   QUORVEL_TEST_INSTALLER_VERSION  the "Version" value to write (none when unset)
//   QUORVEL_TEST_INSTALLER_PROGRAM  also creates "Software\Qib Software\<value>\Settings" with InstallDate
//   QUORVEL_TEST_INSTALLER_COMMAND  with the program: the "Command" value written there first
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

namespace {

std::wstring Env(const wchar_t* name)
{
    wchar_t value[1024];
    DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length && length < 1024 ? std::wstring(value, length) : std::wstring();
}

bool SetText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value)
{
    HKEY handle = nullptr;
    if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS)
        return false;
    const LONG status = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(handle);
    return status == ERROR_SUCCESS;
}

} // namespace

int wmain()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring name = self;
    name = name.substr(name.find_last_of(L"\\/") + 1);
    if (name.size() > 4)
        name.resize(name.size() - 4);

    const std::wstring log = Env(L"QUORVEL_TEST_INSTALLER_LOG");
    if (!log.empty()) {
        if (FILE* file = _wfopen(log.c_str(), L"ab")) {
            const std::wstring line = std::wstring(GetCommandLineW()) + L"|LQUIET=" + Env(L"LQUIET") + L"\n";
            char utf8[4096];
            const int bytes = WideCharToMultiByte(CP_UTF8, 0, line.c_str(), -1, utf8, sizeof(utf8), nullptr, nullptr);
            if (bytes > 1)
                fwrite(utf8, 1, static_cast<size_t>(bytes - 1), file);
            fclose(file);
        }
    }

    const std::wstring gate = Env(L"QUORVEL_TEST_INSTALLER_GATE");
    if (!gate.empty()) {
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, gate.c_str());
        if (event) {
            WaitForSingleObject(event, 120000);
            CloseHandle(event);
        }
    } else if (!Env(L"QUORVEL_TEST_INSTALLER_DELAY").empty()) {
        Sleep(static_cast<DWORD>(_wtoi(Env(L"QUORVEL_TEST_INSTALLER_DELAY").c_str())));
    }

    const std::wstring folder = Env(L"QUORVEL_TEST_INSTALL_DIR");
    if (folder.empty())
        return 2;
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring file = folder + L"\\" + name + L".dll";
    if (FILE* out = _wfopen(file.c_str(), L"wb")) {
        fputs("installed", out);
        fclose(out);
    }
    const std::wstring key = L"Software\\Qib Software\\Components\\" + name;
    const std::wstring version = Env(L"QUORVEL_TEST_INSTALLER_VERSION");
    if (!version.empty())
        SetText(HKEY_CURRENT_USER, key, L"Version", version);
    const std::wstring program = Env(L"QUORVEL_TEST_INSTALLER_PROGRAM");
    const std::wstring command = Env(L"QUORVEL_TEST_INSTALLER_COMMAND");
    if (!program.empty() && !command.empty())
        SetText(HKEY_CURRENT_USER, L"Software\\Qib Software\\" + program + L"\\Settings", L"Command", command);
    if (!program.empty())
        SetText(HKEY_CURRENT_USER, L"Software\\Qib Software\\" + program + L"\\Settings", L"InstallDate", L"1");
    return SetText(HKEY_CURRENT_USER, key, L"Path", file) ? 0 : 2;
}
