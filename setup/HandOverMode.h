// The "-extfind" mode: "-extfind <program key> [file]" hands a file to another program of the maker.
// A program that is not installed is installed on demand first, after the user agreed in the
// "Install-on-Demand Component" dialog, under the lock "ExtSysRun-<key>" so that a second hand-over
// for the same program waits for the first (at most 10 minutes) instead of installing twice. Then the
// program starts with the file. Only keys of the hand-over table are used (setup/SuiteHandOverTables.h);
// nothing is shown when something fails.
#pragma once

class LTaskContext;

// arguments[0] is the program, arguments[1] "-extfind"; nothing happens with fewer than three.
void RunHandOver(const wchar_t* const* arguments, int count);

// What the mode asks of the desktop and the network: the install question, the installer download
// (as DownloadAndRunComponentInstaller, setup/InstallerRun.h: 0 done, 1 stopped, 2 failed). Tests put
// in their own; null members keep the real ones. Returns the hooks used before.
struct HandOverHooks {
    bool (*askInstall)(const wchar_t* displayName, const wchar_t* aboutAddress);
    int (*download)(LTaskContext& task, const wchar_t* displayName, const wchar_t* installerName, const wchar_t* tag,
                    bool quiet);
};
HandOverHooks SetHandOverHooksForTesting(const HandOverHooks* hooks);

// "https://<web host>/<web path>index.html?ref=qibiodabout" into 260 characters.
void FormatHandOverAboutAddress(wchar_t* out, const wchar_t* webPath);
