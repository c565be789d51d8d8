// The maker's other programs offered by the editor.
#include "shell/commands/MakerPrograms.h"

namespace {

const MakerProgram kPrograms[] = {
        {2022, -2079, L"Lumora", kLumoraName, L"Open Lumora Photo Editor"},
        {2026, -2082, L"Velmora", kVelmoraName, L"Open Velmora Animation Maker"},
        {2025, -2081, L"Parcelio", kParcelioName, L"Open Parcelio File Archiver"},
        {2023, -2080, L"Tessella", kTessellaName, L"Open Tessella Video Editor"},
        {2190, -2077, L"Glyphary", kGlypharyName, L"Open Glyphary Font Manager"},
        {2191, -2083, L"Inkwell", kInkwellName, L"Open Inkwell Sketch Pad"},
        {2110, -2078, L"Weblume", kWeblumeName, L"Open Weblume Web Page Designer"},
        // Only in the "Launch" menu.
        {2024, 0, L"Cadenza", kCadenzaName, L"Open Cadenza Audio Editor"},
        {2027, 0, L"Ledgerly", kLedgerlyName, L"Open Ledgerly Invoices"},
        {2028, 0, L"Diorama", kDioramaName, L"Open Diorama Slideshow Maker"},
        {2029, 0, L"Kilnburn", kKilnburnName, L"Open Kilnburn Disc Burner"},
        {2030, 0, L"Lectern", kLecternName, L"Open Lectern Presentation Maker"},
};

constexpr int kSuiteCount = 7;

} // namespace

const MakerProgram* SuitePrograms(int& count)
{
    count = kSuiteCount;
    return kPrograms;
}

const MakerProgram* FindMakerProgram(int command)
{
    for (const MakerProgram& program : kPrograms)
        if (program.command == command)
            return &program;
    return nullptr;
}
