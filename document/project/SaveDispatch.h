#pragma once
// The save dispatch: every save of an open document (Save, Save As, the export and sharing commands)
// fills one SaveRequest and runs it. The dispatcher asks for a path when needed, lower-cases the
// target's extension and hands the document to that format's writer: the project file, the raster
// image formats rendered through a raster target, the layered PSD writer, or SVG drawn through the
// SVG export target (made through the maker of document/drawing/SvgTargetMaker.h), or EPS drawn
// through the EPS export target (document/drawing/EpsTargetMaker.h). PDF needs its export target,
// which is not built yet: that save fails with its message.
//
// Every writer replaces the target all or nothing: the bytes go to a temporary file in the same folder
// that is moved over the target only after a complete write, so a failed or cancelled save leaves the
// old file as it was. Before a file is written the free space of the target's disk is checked.
//
// The free space, the prompts, the save dialog and the failure message go through a probe table so
// tests reach every branch without a disk filling up or a window waiting for an answer.
#include <windows.h>

#include <cstdint>

class LImage;
class LImageMetadata;
class LTaskContext;
class ProjectDocument;

struct SaveRequest {
    uint8_t quiet = 0;                   // 1: ask no questions
    HWND owner = nullptr;                // owns dialogs and messages; null: no user interface at all
    bool useRecentFiles = false;         // the save dialog may start in the most recent file's folder
    LTaskContext* progress = nullptr;    // null: SaveByExtension shows a progress dialog of its own
    ProjectDocument* document = nullptr; // its current project is saved
    wchar_t extension[260] = {};         // with its dot, lower-cased (".png")
    wchar_t path[260] = {};
};

// One row of the save dialog's file types; the index is the setting "DefaultSaveAsFormatId".
struct SaveFileType {
    const wchar_t* description;
    const wchar_t* pattern;
    const wchar_t* code;
};
constexpr uint32_t kSaveFileTypeCount = 9;
const SaveFileType* GetSaveFileTypes();

// Clears the flags and pointers, sets the document, empties the extension and takes the current
// project's file path (empty without a current project).
void InitSaveRequest(ProjectDocument* document, SaveRequest& request);
// True when the document was saved (also when saved elsewhere from the free-space prompt); false when
// nothing was saved or the user cancelled.
bool RunSaveRequest(SaveRequest& request, bool saveAs);
// The companion program's copy: the document also saved as <user data folder>\<title>_QVL.svg; the
// request's path and extension are restored afterwards.
void SaveHandOffSvgCopy(SaveRequest& request);
// True when the user chose a path, written into the request.
bool ShowSaveDialog(SaveRequest& request);
// The save dialog's filter text (pairs of zero-terminated texts, ended by a second zero) and default
// extension without dot, as ShowSaveDialog builds them. filter holds 1024 characters, extension 16.
void BuildSaveDialogFilter(wchar_t* filter, wchar_t* defaultExtension);
bool SaveByExtension(SaveRequest& request);
// What CheckFreeSpaceForSave answers. The numbers are those earlier releases gave.
enum class FreeSpaceAnswer : int {
    SavedElsewhere = 0, // the user saved the document elsewhere from the prompt: nothing more to write
    GiveUp = 1,         // the user gave up, or the save elsewhere failed
    GoAhead = 2,        // there is room (or no owner window to ask on): write the file
};
// Asks the user to free space or choose another place while the disk of the request's path has no
// more free KB than needed.
FreeSpaceAnswer CheckFreeSpaceForSave(SaveRequest& request, uint64_t neededKB);

bool SaveAsRasterImage(SaveRequest& request, LTaskContext* progress);
bool SaveAsProjectFile(SaveRequest& request, LTaskContext* progress);
bool SaveAsEps(SaveRequest& request, LTaskContext* progress);
bool SaveAsSvg(SaveRequest& request, LTaskContext* progress);
bool SaveAsPdf(SaveRequest& request, LTaskContext* progress);
// 0 saved, 1 cancelled, 2 failed.
int SaveAsLayeredPsd(SaveRequest& request, LTaskContext* progress);
// The current project rendered over its background colour at its canvas size. True with the image, or
// true without one when the free-space prompt saved the document elsewhere.
bool RenderProjectToImage(SaveRequest& request, LTaskContext* progress, LImage& output);
// The metadata keys written into saved images, from the settings section "Settings".
void CollectImageMetadata(LImageMetadata& metadata);

// What the dispatcher asks the machine and the user. Each entry may be null for the real one: the
// machine's free space, and for the rest the windows the shell installs (DocumentPrompts.h).
struct SaveProbes {
    // Bytes free to the caller on the volume of the path; false when that cannot be determined.
    bool (*getFreeSpace)(const wchar_t* path, uint64_t* bytes) = nullptr;
    // The low-disk-space prompt over the volume's root, its remedy carried out: a LowDiskSpaceAnswer
    // (0 give up, 1 or 2 try again, 3 choose another location).
    int (*askLowDiskSpace)(HWND owner, const wchar_t* root, const wchar_t* heading, const wchar_t* text) = nullptr;
    // The system save dialog; path in and out, folder the start folder.
    bool (*browseSavePath)(HWND owner, const wchar_t* defaultExtension, wchar_t* path, wchar_t* folder,
                           const wchar_t* filter) = nullptr;
    // A question of two answers: 1 for the first, 0 for the second.
    int (*askQuestion)(HWND owner, const wchar_t* title, const wchar_t* text, const wchar_t* first,
                       const wchar_t* second) = nullptr;
    // The dispatcher's failure message box ("Save Failed").
    void (*showSaveFailed)(const wchar_t* text) = nullptr;
};
// Installs the table and hands back the one it replaces, so tests can restore it.
SaveProbes InstallSaveProbes(const SaveProbes& probes);
// The installed entry, or the real one where the table has none.
const SaveProbes& GetSaveProbes();

// Tests: the PSD writer's file writes fail once this many bytes are written, as on a full disk;
// UINT32_MAX (the default) lets every write through. Returns the previous limit.
uint32_t SetPsdSaveWriteLimitForTesting(uint32_t bytes);
