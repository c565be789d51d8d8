#include "shell/ShellStubs.h"

#include "shell/MenuSearchEntries.h"

void RegisterFeatureSearchEntries(FeatureSearchEntry* entries)
{
    FreeSearchEntries(entries);
}
