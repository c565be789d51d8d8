#include "shell/ShellStubs.h"

#include "shell/MenuSearchEntries.h"

void ShowLauncher(const wchar_t*)
{}

void RegisterFeatureSearchEntries(FeatureSearchEntry* entries)
{
    FreeSearchEntries(entries);
}
