#include "ui/filedialogs/ImageFileBrowse.h"

#include "foundation/files/FileTypeList.h"
#include "foundation/files/LFile.h"
#include "foundation/memory/LMemory.h"
#include "imaging/ImageFileTypes.h"

bool BrowseImageFileToOpen(HWND owner, const wchar_t* defaultExtension, const wchar_t* title, wchar_t* folder,
                           wchar_t* file)
{
    FileTypeList types;
    wchar_t* filter = nullptr;
    EditorImageFormatFilter accepted;
    BuildOpenImageFilter(types, &filter, &accepted);
    // "All images" is preselected: the default extension's own entry would hide every other format.
    int filterIndex = 1;
    const bool chosen = LFile::BrowseReadFilePath(defaultExtension, owner, file, title, folder, filter, &filterIndex);
    LFree(filter);
    return chosen;
}
