// The maker's related programs that the program offers as optional extras: the fixed table, the state
// of its rows on the page that offers them, the process-wide selection mask, and the installation of
// the selected rows, in the foreground (the wizard's progress page) or in a background process started
// with "-installrelated <mask in hexadecimal>".
#pragma once

#include <windows.h>

#include <cstdint>

#include "foundation/web/RelatedProducts.h"

class LTaskContext;

// Rows of the built-in table; a table never holds more than kMostRelatedRows (one mask bit each).
constexpr int kRelatedProgramRows = 6;
constexpr int kMostRelatedRows = 32;
// Rows a page shows at most.
constexpr int kMostOfferedRows = 4;
// Row state bits: shown on the current page, selected for installation. Building a page clears the
// other bits and the shown bit of every row.
constexpr uint8_t kRelatedRowShown = 0x80;
constexpr uint8_t kRelatedRowSelected = 0x40;

// The table in use and its row count.
const RelatedProduct* RelatedProgramTable();
int RelatedProgramCount();
// The state byte of a row (0 for a row outside the table).
uint8_t RelatedProgramState(int row);
void SetRelatedProgramState(int row, uint8_t state);

// True when a row passes its platform restriction and its program is not installed (under the current
// root only when its page path begins with "+").
bool IsRelatedProgramOffered(int row);
// Builds the rows of a page: clears every row's shown and low bits, then marks and lists in table order
// the offered rows, at most kMostOfferedRows; returns how many.
int BuildOfferedRelatedRows(int* rows);

// The selection mask: bit i for row i.
uint32_t RelatedProgramSelection();
void SetRelatedProgramSelection(uint32_t mask);

// Starts "quorvel.exe" in the installed program folder ("InstallerPath" of section "Settings") with
// "-installrelated <selection mask in hexadecimal>" (the launcher of setup/InstallerRun.h, verb "open").
// False when nothing is selected, the folder is not known or the start failed; nothing is reported.
bool StartRelatedInstallProcess();

// Installs the rows of the mask one after another (the program installer, tag "rp", quiet). A failed
// row asks whether to try again (once); failing again or skipped, the row's page opens in the browser
// after a warning, for the first such row of the call only. A stop ends the list. After at least one
// installation the task sleeps 1,500 ms. Returns how many programs were installed.
int InstallRelatedProgramsInForeground(LTaskContext& task, HWND owner, uint32_t mask);

// The questions of the foreground installation: "Try Again" (true) or "Skip" after a failure, and the
// warning with its one button "Open Website" before the page opens. Tests install recorders; a null
// table or member restores the message boxes. Returns the table used before.
struct RelatedInstallPrompts {
    bool (*askTryAgain)(HWND owner, const wchar_t* text, const wchar_t* title);
    void (*warnOpeningWebsite)(HWND owner, const wchar_t* text, const wchar_t* title);
};
RelatedInstallPrompts SetRelatedInstallPromptsForTesting(const RelatedInstallPrompts* prompts);

// Replaces the table (at most kMostRelatedRows rows; the rows must outlive their use); null puts the
// built-in table back. Every row's state is cleared.
void SetRelatedProgramTableForTesting(const RelatedProduct* rows, int count);
