// The maker's other programs offered by the editor.
#include "shell/commands/MakerPrograms.h"
#include "shell/commands/CommandIds.h"

namespace {

const MakerProgram kPrograms[] = {
        {kCmdLaunchLumora, -2079, L"Lumora", kLumoraName, L"Open Lumora Photo Editor"},
        {kCmdLaunchVelmora, -2082, L"Velmora", kVelmoraName, L"Open Velmora Animation Maker"},
        {kCmdLaunchParcelio, -2081, L"Parcelio", kParcelioName, L"Open Parcelio File Archiver"},
        {kCmdLaunchTessella, -2080, L"Tessella", kTessellaName, L"Open Tessella Video Editor"},
        {kCmdLaunchGlyphary, -2077, L"Glyphary", kGlypharyName, L"Open Glyphary Font Manager"},
        {kCmdLaunchInkwell, -2083, L"Inkwell", kInkwellName, L"Open Inkwell Sketch Pad"},
        {kCmdLaunchWeblume, -2078, L"Weblume", kWeblumeName, L"Open Weblume Web Page Designer"},
        // Only in the "Launch" menu.
        {kCmdLaunchCadenza, 0, L"Cadenza", kCadenzaName, L"Open Cadenza Audio Editor"},
        {kCmdLaunchLedgerly, 0, L"Ledgerly", kLedgerlyName, L"Open Ledgerly Invoices"},
        {kCmdLaunchDiorama, 0, L"Diorama", kDioramaName, L"Open Diorama Slideshow Maker"},
        {kCmdLaunchKilnburn, 0, L"Kilnburn", kKilnburnName, L"Open Kilnburn Disc Burner"},
        {kCmdLaunchLectern, 0, L"Lectern", kLecternName, L"Open Lectern Presentation Maker"},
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
