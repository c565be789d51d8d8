// The binding to the "libpgf3" component (codecs/pgf/PgfComponentApi.h): loaded once per process on
// first use and kept until the process ends.
#pragma once

#include <windows.h>

#include "codecs/pgf/PgfComponentApi.h"

class LTaskContext;

struct PgfEntryPoints {
    PgfLoadFunction load = nullptr;
    PgfGetImageSizeFunction getImageSize = nullptr;
    PgfGetImageFunction getImage = nullptr;
    PgfSaveFunction save = nullptr;
    PgfCloseFunction close = nullptr;
};

// Resolves the five exports (decorated stdcall names in the 32-bit build); false, with every entry
// cleared, when any is missing.
bool ResolvePgfEntryPoints(HMODULE module, PgfEntryPoints& entries);

// True when the component is loaded: already, or now through the component of format code 9 (which
// may update it under the task). A component without all five exports is freed and counts as missing.
bool LoadPgfComponent(LTaskContext* task);
// The entry points of the loaded component (all null before LoadPgfComponent succeeded).
const PgfEntryPoints& GetPgfEntryPoints();
