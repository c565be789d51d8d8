// Steps of the run and the frame that belong to parts of the program not built yet (splash, crash
// bookkeeping, notifications, usage records, web links, sharing, installation bookkeeping, the
// rating prompt). Each returns at once with the answer noted, so the run and the frame keep their
// order of steps; the parts replace them when they come. The installation subsystem's own steps
// (scheduled tasks, notifications, the rating prompt, usage records, the end-of-run bookkeeping)
// are the setup library's own.
#pragma once

#include <windows.h>

class AppMainWindow;
struct FeatureSearchEntry;

// Hands the feature search its entries, which it owns from then on (shell/search/FeatureSearch.cpp).
void RegisterFeatureSearchEntries(FeatureSearchEntry* entries);
