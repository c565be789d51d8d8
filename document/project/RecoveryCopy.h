#pragma once
// Recovery copies: the document's auto-recovery file in the "Recovery" folder of the per-user data
// folder, named after the current project with ".qvl".
//
// The project name may come from a file, so it is reduced to one plain file-name component and the
// path is checked to lie inside the folder (CreateFreeNumberedFile). The file is created anew: when
// the name is taken the name becomes "%s_%lu" with a program-wide counter that starts at 0 and goes
// up with each use, until a free name is found, so an older copy left by a crash is never replaced.
#include <cstdint>

class LBuffer;
class LTaskContext;
class ProjectDocument;

// The folder of the recovery copies (created when missing) into a 260-character buffer; the test
// folder when one is set.
void GetRecoveryFolder(wchar_t* out);

// Fixes the document's recovery path when it has none, creating the empty file that reserves it.
// False, with the path left empty, without a current project or when no file can be created.
bool FixRecoveryPath(ProjectDocument& document);

// Serialises the document (every project) as a project file into bytes, fixing the recovery path
// first. 0 done, 2 without a current project or when no path or stream could be had.
int PrepareRecoveryCopy(ProjectDocument& document, LBuffer& bytes);

// The whole copy on the calling thread: the path, the project file, then the file replaced all or
// nothing. 0 written, 1 stopped by the task context, 2 failed.
int WriteRecoveryCopy(ProjectDocument& document, LTaskContext* progress);

// Tests: the folder recovery copies go to instead of the user data folder's "Recovery" (null: back
// to it); the previous override is not kept.
void SetRecoveryFolderForTesting(const wchar_t* folder);
// Tests: sets the program-wide name counter; returns the previous value.
uint32_t SetRecoveryCounterForTesting(uint32_t value);
