// What the document commands share about files: their kind by extension (any case), the folder the
// picture dialogs start in and the SVG import under a progress window.
#pragma once

#include "shell/documents/DocumentLoadProgress.h"

#include <windows.h>

class Project;

// True when the file name's extension (from its last dot, dot included) is the one given, such as ".qvl".
bool HasFileExtension(const wchar_t* path, const wchar_t* extension);

// The folder the picture dialogs start in: that of the most recent file ("File0") when it still exists,
// else the user's Pictures folder. out holds 260 characters.
void GetRecentPictureFolder(wchar_t* out);

// Imports the SVG file into the project under the progress window "Loading File" over the owner: 0
// done, 1 stopped, 2 failed; *errorShown (when given) tells whether the import reported its own message,
// which goes to the reporter (unshown without one).
int ImportSvgWithProgress(HWND owner, const wchar_t* path, Project& project, bool* errorShown,
                          DocumentLoadProgress::Reporter reporter = nullptr, void* context = nullptr);
