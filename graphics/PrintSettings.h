#pragma once
// One print job's settings and what the Print dialog and the printer gave back. Sizes are millimetres.
#include <windows.h>
#include <commdlg.h>

#include <cstdint>

struct PrintSettings {
    DWORD dialogFlags = PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
    float printableWidth = 0.0f;
    float printableHeight = 0.0f;
    bool printableKnown = false;
    float paperWidth = 0.0f;
    float paperHeight = 0.0f;
    bool paperKnown = false;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    bool landscape = false;
    int32_t paperCode = 5; // the program's paper table entry (5 is A4)
    int32_t copies = 1;
    int32_t firstPage = 1;
    int32_t lastPage = 65535;
    int32_t colourMode = 0; // 1 monochrome, 2 colour, otherwise the printer's choice
    wchar_t printerName[260] = {};
};
