// The question before a program of the maker is installed on demand: "Install-on-Demand Component"
// with the program's name, a link to the knowledge-base article that explains the question and one to
// the program's page, "Run <program>" (the default) and Cancel.
#pragma once

#include <windows.h>

// Item ids of the dialog.
constexpr int kComponentDialogText = 1001;
constexpr int kComponentDialogWhyLink = 1002;
constexpr int kComponentDialogAboutLink = 1003;

extern const wchar_t kComponentDialogTitle[];

// Modal over owner (may be null); true when the user chose the run button. aboutAddress is the
// program's page (https).
bool ComponentInstallDialog(HWND owner, const wchar_t* displayName, const wchar_t* aboutAddress);
