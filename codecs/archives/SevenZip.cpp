#include "codecs/archives/SevenZip.h"

#include <windows.h>

#include <cstring>

#include "codecs/archives/ArchiveEntryNames.h"
#include "codecs/archives/StagedExtraction.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/system/ChildProcessPipes.h"
#include "foundation/system/ProcessRunner.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "foundation/text/LStringArray.h"
#include "foundation/threads/LTaskContext.h"
#include "codecs/libraries/ComponentLookup.h"

namespace {

// A listing larger than this is not one 7-Zip made of a sane archive.
constexpr uint32_t kMaxListingBytes = 64u << 20;

bool FindSevenZip(int& result, LTaskContext& task, wchar_t* program)
{
    if (FindComponentPath(kSevenZipComponent, program))
        return true;
    result = task.IsStopRequested() ? 1 : 2;
    return false;
}

// 7-Zip's exit codes: 0 success, 1 warnings (the archive was still processed), 2 and above errors.
int ResultOfExit(LWaitResult wait, uint32_t exitCode)
{
    if (wait != LWaitDone)
        return wait == LWaitStopped ? 1 : 2;
    return exitCode <= 1 ? 0 : 2;
}

// Runs 7-Zip hidden and collects what it writes to its standard output.
int RunAndCollect(LTaskContext& task, const wchar_t* commandLine, LByteString& output)
{
    ChildProcessPipes pipes;
    if (!StartProcessWithOutputPipe(pipes, commandLine))
        return 2;
    bool tooLong = false;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(pipes.output, chunk, sizeof(chunk), &read, nullptr) && read > 0) {
        if (output.length + read > kMaxListingBytes || output.AppendBytes(chunk, read) == 0) {
            tooLong = true;
            break;
        }
    }
    LWaitResult wait = tooLong ? LWaitTimedOut : task.Wait(pipes.process, 3600000);
    DWORD exitCode = 2;
    if (wait == LWaitDone && !GetExitCodeProcess(pipes.process, &exitCode))
        exitCode = 2;
    if (tooLong)
        TerminateProcess(pipes.process, 2);
    pipes.Close();
    return ResultOfExit(wait, exitCode);
}

} // namespace

void EnsureSevenZip(int& result, LTaskContext& task)
{
    wchar_t path[kPathChars];
    if (EnsureComponentPath(&task, kSevenZipComponent, path))
        result = 0;
    else
        result = task.IsStopRequested() ? 1 : 2;
}

void BuildSevenZipCommandLine(LString& out, const wchar_t* program, const wchar_t* arguments)
{
    const wchar_t* text = arguments ? arguments : L"";
    const bool noPassword = text[0] == L'a' || text[0] == L'd';
    out.SetFormatted(L"\"%s\"%s %s", program, noPassword ? L"" : L" -p ", text);
}

void RunSevenZip(int& result, LTaskContext& task, const wchar_t* arguments)
{
    wchar_t program[kPathChars];
    if (!FindSevenZip(result, task, program))
        return;
    LString commandLine;
    BuildSevenZipCommandLine(commandLine, program, arguments);
    uint32_t exitCode = 2;
    LWaitResult wait = RunHiddenAndWait(task, commandLine.Text(), exitCode);
    result = ResultOfExit(wait, exitCode);
}

namespace {

// Calls visit(line, length) for each line after the listing's "----------" line, without its line end,
// until visit answers false. Answers false when the text holds no listing or visit stopped.
template <typename Visit>
bool VisitSevenZipListingLines(const char* text, Visit visit)
{
    const char* entries = text ? strstr(text, "\n----------") : nullptr;
    if (!entries)
        return false;
    for (const char* line = entries + 1; *line;) {
        const char* end = strchr(line, '\n');
        const char* next = end ? end + 1 : line + strlen(line);
        size_t length = end ? size_t(end - line) : strlen(line);
        if (length > 0 && line[length - 1] == '\r')
            --length;
        if (!visit(line, length))
            return false;
        line = next;
    }
    return true;
}

} // namespace

bool ParseSevenZipListing(const char* text, LStringArray& paths)
{
    return VisitSevenZipListingLines(text, [&paths](const char* line, size_t length) {
        if (length < 7 || strncmp(line, "Path = ", 7) != 0)
            return true;
        LByteString bytes;
        LString path;
        bytes.AppendBytes(line + 7, uint32_t(length - 7));
        return path.AssignUtf8Bytes(bytes) && paths.AddCopy(path);
    });
}

namespace {

// The value of a "Name = value" line of a listing, or null when the line is another field.
const char* SevenZipFieldValue(const char* line, size_t length, const char* name, size_t& valueLength)
{
    const size_t nameLength = strlen(name);
    if (length < nameLength + 3 || strncmp(line, name, nameLength) != 0 || strncmp(line + nameLength, " = ", 3) != 0)
        return nullptr;
    valueLength = length - nameLength - 3;
    return line + nameLength + 3;
}

// An "Attributes" value: Windows' attribute letters (L a reparse point), then, after a blank, the Unix
// mode whose first letter is the file type (l a symbolic link).
bool SevenZipAttributesNameALink(const char* value, size_t length)
{
    size_t blank = 0;
    while (blank < length && value[blank] != ' ')
        ++blank;
    if (memchr(value, 'L', blank))
        return true;
    if (blank == length)
        return false;
    size_t mode = length;
    while (mode > 0 && value[mode - 1] != ' ')
        --mode;
    return mode < length && value[mode] == 'l';
}

} // namespace

bool SevenZipListingHasLinks(const char* text)
{
    bool link = false;
    VisitSevenZipListingLines(text, [&link](const char* line, size_t length) {
        size_t valueLength = 0;
        const char* value = nullptr;
        if ((value = SevenZipFieldValue(line, length, "Attributes", valueLength)) != nullptr)
            link = SevenZipAttributesNameALink(value, valueLength);
        else if ((value = SevenZipFieldValue(line, length, "Mode", valueLength)) != nullptr)
            link = valueLength > 0 && value[0] == 'l';
        else if ((value = SevenZipFieldValue(line, length, "Symbolic Link", valueLength)) != nullptr ||
                 (value = SevenZipFieldValue(line, length, "Hard Link", valueLength)) != nullptr)
            link = valueLength > 0;
        return !link;
    });
    return link;
}

void ExtractWithSevenZip(int& result, LTaskContext& task, const wchar_t* archivePath, const wchar_t* targetFolder)
{
    wchar_t program[kPathChars];
    if (!FindSevenZip(result, task, program))
        return;
    // The technical listing in UTF-8 first: every name is checked before anything is written.
    LString arguments;
    arguments.SetFormatted(L"l -slt -sccUTF-8 \"%s\"", archivePath);
    LString commandLine;
    BuildSevenZipCommandLine(commandLine, program, arguments.Text());
    LByteString listing;
    result = RunAndCollect(task, commandLine.Text(), listing);
    if (result != 0)
        return;
    LStringArray paths;
    if (!ParseSevenZipListing(listing.Text(), paths) || SevenZipListingHasLinks(listing.Text())) {
        result = 2;
        return;
    }
    for (uint32_t i = 0; i < paths.GetCount(); ++i) {
        // 7-Zip lists characters that Windows names cannot hold (a '\' or ':' stored in a name) as
        // U+F000 plus the character; the check sees the name as the archive stores it.
        LString stored(paths.GetAt(i));
        for (uint32_t c = 0; c < stored.length; ++c)
            if (stored.characters[c] > 0xF000 && stored.characters[c] < 0xF080)
                stored.characters[c] = wchar_t(stored.characters[c] - 0xF000);
        if (!IsSafeArchiveEntryName(stored.Text(), targetFolder)) {
            result = 2;
            return;
        }
    }
    // 7-Zip leaves what it extracted before an error: it extracts into a staging folder, whose
    // contents reach the target only when it succeeds.
    wchar_t staging[kPathChars];
    if (!CreateStagingFolder(targetFolder, staging)) {
        result = 2;
        return;
    }
    arguments.SetFormatted(L"x -aoa -y \"%s\" -o\"%s\"", archivePath, staging);
    RunSevenZip(result, task, arguments.Text());
    if (result == 0) {
        if (!MoveStagedFilesInto(staging, targetFolder))
            result = 2;
    } else {
        DeleteFolderTree(staging);
    }
}
