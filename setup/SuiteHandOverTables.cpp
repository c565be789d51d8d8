#include "setup/SuiteHandOverTables.h"

#include <cwchar>

const wchar_t kOwnProgramKey[] = L"Quorvel";

namespace {

constexpr HandOverProgram kHandOverPrograms[] = {
        {L"Quorvel", L"quorvelsetup", L"Quorvel Graphic Design Software", L"quorvel/"},
        {L"Lumora", L"lumorasetup", L"Lumora Photo Editor", L"lumora/"},
        {L"Tessella", L"tessellasetup", L"Tessella Video Editor", L"tessella/"},
        {L"Cadenza", L"cadenzasetup", L"Cadenza Audio Editor", L"cadenza/"},
        {L"Ledgerly", L"ledgerlysetup", L"Ledgerly Invoices", L"ledgerly/"},
        {L"Parcelio", L"parceliosetup", L"Parcelio File Archiver", L"parcelio/"},
        {L"Velmora", L"velmorasetup", L"Velmora Animation", L"velmora/"},
};

constexpr UnhandledTypeRow kUnhandledTypeRows[] = {
        {L"Parcelio", L"7z", 0},  {L"Parcelio", L"rar", 0}, {L"Parcelio", L"tgz", 0},
        {L"Cadenza", L"opus", 0}, {L"Tessella", L"mts", 0}, {L"Lumora", L"heic", 1},
};

constexpr TypeVerbRow kTypeVerbRows[] = {
        {L"Lumora",
         L"QibEditPhoto",
         {L"jpg", L"jpeg", L"png", L"bmp", L"tif", L"tiff"},
         L"Retouch with Lumora Photo Editor"},
        {L"Tessella", L"QibEditVideo", {L"mp4", L"avi", L"wmv", L"mov"}, L"Edit video with Tessella Video Editor"},
        {L"Cadenza", L"QibEditSound", {L"wav", L"mp3", L"flac"}, L"Edit sound with Cadenza Audio Editor"},
        {L"Parcelio", L"QibExtract", {L"zip", L"7z", L"rar"}, L"Extract with Parcelio File Archiver"},
        {L"Quorvel", L"QibEditDesign", {L"svg", L"eps"}, L"Design with Quorvel Graphic Design Software"},
};

constexpr QuickInstallRow kQuickInstallRows[] = {
        {L"Lumora", L"Lumora Photo Editor"},      {L"Tessella", L"Tessella Video Editor"},
        {L"Cadenza", L"Cadenza Audio Editor"},    {L"Ledgerly", L"Ledgerly Invoices"},
        {L"Parcelio", L"Parcelio File Archiver"}, {L"Velmora", L"Velmora Animation"},
};

template <typename T, int N>
constexpr int HandOverRowCount(const T (&)[N])
{
    return N;
}

const SuiteHandOverTables kBuiltInHandOverTables = {kHandOverPrograms,  HandOverRowCount(kHandOverPrograms),
                                                    kUnhandledTypeRows, HandOverRowCount(kUnhandledTypeRows),
                                                    kTypeVerbRows,      HandOverRowCount(kTypeVerbRows),
                                                    kQuickInstallRows,  HandOverRowCount(kQuickInstallRows)};

const SuiteHandOverTables* g_handOverTables = &kBuiltInHandOverTables;

} // namespace

const SuiteHandOverTables& HandOverTables()
{
    return *g_handOverTables;
}

const HandOverProgram* FindHandOverProgram(const wchar_t* key)
{
    if (!key || !key[0])
        return nullptr;
    const SuiteHandOverTables& tables = HandOverTables();
    for (int i = 0; i < tables.programCount; ++i)
        if (tables.programs[i].key && wcscmp(tables.programs[i].key, key) == 0)
            return &tables.programs[i];
    return nullptr;
}

const SuiteHandOverTables* SetHandOverTablesForTesting(const SuiteHandOverTables* tables)
{
    const SuiteHandOverTables* previous = g_handOverTables;
    g_handOverTables = tables ? tables : &kBuiltInHandOverTables;
    return previous;
}
