// The maker's other programs as the editor offers them: the "Launch" and "Suite" menus and the Suite
// tab of the command bar. Each has its command, its bar picture, a short caption and its full name.
#pragma once

#include <cstdint>

// Full names, shared by the menus and the bar.
inline constexpr wchar_t kLumoraName[] = L"Lumora Photo Editor";
inline constexpr wchar_t kTessellaName[] = L"Tessella Video Editor";
inline constexpr wchar_t kCadenzaName[] = L"Cadenza Audio Editor";
inline constexpr wchar_t kParcelioName[] = L"Parcelio File Archiver";
inline constexpr wchar_t kVelmoraName[] = L"Velmora Animation Maker";
inline constexpr wchar_t kLedgerlyName[] = L"Ledgerly Invoices";
inline constexpr wchar_t kDioramaName[] = L"Diorama Slideshow Maker";
inline constexpr wchar_t kKilnburnName[] = L"Kilnburn Disc Burner";
inline constexpr wchar_t kLecternName[] = L"Lectern Presentation Maker";
inline constexpr wchar_t kWeblumeName[] = L"Weblume Web Page Designer";
inline constexpr wchar_t kGlypharyName[] = L"Glyphary Font Manager";
inline constexpr wchar_t kInkwellName[] = L"Inkwell Sketch Pad";

struct MakerProgram {
    uint16_t command;
    int16_t picture;         // bar picture (negative), 0 for none
    const wchar_t* caption;  // short caption of the Suite tab
    const wchar_t* fullName; // menu text
    const wchar_t* hint;     // "Open" and the full name
};

// The seven programs of the Suite tab and the "Suite" menu, in their order.
const MakerProgram* SuitePrograms(int& count);
// The program of a command of the "Launch" or "Suite" menus (2022 to 2030, 2110, 2190, 2191), or null.
const MakerProgram* FindMakerProgram(int command);
