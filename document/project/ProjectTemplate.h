#pragma once
// Saving the current project as a template for the template wizard: a copy of the project in which
// every text, curved text, image and sketch image element sits on a layer of its own is written as a
// project file T.qvl, rendered into T.png (everything) and T_notext.png (rich text layers hidden), and
// a "template" entry naming the three files and the text and image slots is appended to "user.xml".
//
// The files live in the "Templates" folder of the per-user data folder: a folder open to every user
// would let another account plant or swap files the editor then reads. The title comes from the
// project's file or name, so it is reduced to one plain file-name component, kept inside the folder,
// and counted on ("%s_%d") until T.qvl is free; T.qvl is created new (never replacing a file). user.xml
// is read as untrusted XML through the reader's limits.
#include <windows.h>

#include <cstdint>
#include <string>

class Element;
class LTaskContext;
class ProjectDocument;

// What the template entry needs of a rich text element, read by the text element kind.
struct TemplateTextInfo {
    float left = 0, top = 0, width = 0, height = 0; // the text box
    int32_t alignment = 0;                          // 1 centre, 2 right, else left
    uint32_t runCount = 0;
    std::wstring face; // the first run's font face
    float size = 0;    // the first run's font size
    uint8_t red = 0, green = 0, blue = 0;
    std::wstring text; // the text of all runs joined
};
// Fills info from a rich text element; false when the element cannot be read.
using TemplateTextReader = bool (*)(Element& element, TemplateTextInfo& info);
// Installed by the text element kind at start-up; hands back the one it replaces. Without a reader a
// rich text counts as one without runs.
TemplateTextReader InstallTemplateTextReader(TemplateTextReader reader);

// result: 0 done, 1 stopped by the user, 2 failed; messages go to the progress object's error report.
// The source project is never changed.
int SaveProjectAsTemplate(int* result, LTaskContext* progress, ProjectDocument& document, HWND owner);

// The template copy's layer plan, exposed for tests: builds the copy of the document's current project
// into out (a new document) and returns it, null without a current project or when memory runs out.
ProjectDocument* BuildTemplateDocument(ProjectDocument& source);

// Tests: the folder templates go to instead of the per-user "Templates" (null: back to it).
void SetTemplateFolderForTesting(const wchar_t* folder);
