#include "shell/documents/DocumentFileKinds.h"

#include "foundation/files/AppFolders.h"
#include "foundation/files/Paths.h"
#include "shell/recent/RecentFiles.h"
#include "targets/svgimport/SvgImport.h"
#include "targets/svgimport/SvgImportRequest.h"

#include <cwchar>

bool HasFileExtension(const wchar_t* path, const wchar_t* extension)
{
    if (!path || !extension || wcslen(path) >= kPathChars)
        return false;
    wchar_t found[kPathChars];
    ExtractFileExtension(found, path);
    return _wcsicmp(found, extension) == 0;
}

void GetRecentPictureFolder(wchar_t* out)
{
    out[0] = 0;
    wchar_t last[kPathChars] = {};
    if (!IsLastFileMissing() && ReadRecentFile(0, last))
        ExtractFolderPath(out, last);
    if (!out[0])
        GetPicturesFolder(out);
}

int ImportSvgWithProgress(HWND owner, const wchar_t* path, Project& project, bool* errorShown,
                          DocumentLoadProgress::Reporter reporter, void* context)
{
    int result = 2;
    DocumentLoadProgress progress(owner, L"Loading File", reporter, context);
    SvgImportRequest request;
    request.path.Assign(path);
    request.project = &project;
    ImportSvgFile(request, &result, &progress);
    if (errorShown)
        *errorShown = request.errorShown != 0;
    return result;
}
