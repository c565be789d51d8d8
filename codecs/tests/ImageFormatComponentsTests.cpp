#include "codecs/ImageFileCodecs.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

const wchar_t kJasperKey[] = L"Software\\Qib Software\\Components\\jasper";

} // namespace

TEST(ImageFormatComponents, FoundOnlyForFormatsWhoseComponentIsInstalled)
{
    LNullTaskContext task;
    wchar_t path[kPathChars] = L"untouched";
    EXPECT_FALSE(GetFormatComponentPath(kImageFilePng, &task, path)); // needs none
    EXPECT_STREQ(L"", path);
    EXPECT_FALSE(GetFormatComponentPath(-1, &task, path));
    EXPECT_FALSE(GetFormatComponentPath(kImageFileTypeCount, &task, path));

    DeleteRegistryTree(HKEY_CURRENT_USER, kJasperKey);
    EXPECT_FALSE(GetFormatComponentPath(kImageFileJpeg2000, &task, path));
    // The second ask, after the one update of the run, still finds nothing.
    EXPECT_FALSE(GetFormatComponentPath(kImageFileJpeg2000, &task, path));

    wchar_t windows[kPathChars];
    GetWindowsDirectoryW(windows, kPathChars);
    ASSERT_TRUE(WriteRegistryString(HKEY_CURRENT_USER, kJasperKey, L"Path", windows));
    EXPECT_TRUE(GetFormatComponentPath(kImageFileJpeg2000, &task, path));
    EXPECT_STREQ(windows, path);
    DeleteRegistryTree(HKEY_CURRENT_USER, kJasperKey);
}
