#include "targets/raster/RasterTarget.h"

#include "targets/raster/tests/RasterTestSupport.h"

#include "testsupport/ImageCodecsSession.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

const bool kImageCodecs = RegisterImageCodecsSession();

// Renders the project's background and layers into a raster target of its size and writes the PNG.
bool RenderProjectToFile(Project& project, const wchar_t* path)
{
    RasterTarget target(project.width, project.height);
    int status = 0;
    if (target.DrawBackground(&status, project.background) != 0)
        return false;
    LNullTaskContext task;
    if (project.Render(&status, &task, &target, nullptr, false, false) != 0)
        return false;
    return target.WriteFile(path);
}

} // namespace

// With QUORVEL_RASTER_INTEROP_OUT set, the PNG is also written there as "project.png" for
// identify-interop.sh, which has ImageMagick read it back.
TEST(RasterTargetFile, ProjectRendersToAPngOfItsSize)
{
    Project project(L"Poster", 320, 200, 72, 0xFF336699u, true);
    auto* faded = new Layer(L"Faded");
    faded->opacity = 128;
    project.AppendLayer(faded);

    TempFilePath temp;
    const std::wstring path = temp.path + L".png";
    ASSERT_TRUE(RenderProjectToFile(project, path.c_str()));
    LImage back;
    ASSERT_NE(0, LImage::LoadFile(path.c_str(), back));
    DeleteFileW(path.c_str());
    EXPECT_EQ(320, back.format.width);
    EXPECT_EQ(200, back.format.height);
    LImage rgba;
    rgba.Create(0, 320, 200);
    ASSERT_TRUE(LImage::CopyConvert(rgba, back));
    EXPECT_EQ(0xFF336699u, PixelAt(rgba, 10, 10));
    EXPECT_EQ(0xFF336699u, PixelAt(rgba, 319, 199));

    if (const char* out = std::getenv("QUORVEL_RASTER_INTEROP_OUT")) {
        std::wstring folder(out, out + std::strlen(out));
        ASSERT_TRUE(RenderProjectToFile(project, (folder + L"\\project.png").c_str()));
    }
}

TEST(RasterTargetFile, FailedWriteLeavesTheOldFileAsItWas)
{
    TempFilePath old;
    old.Write("old picture");
    RasterTarget target(16, 16);
    int status = 0;
    target.DrawBackground(&status, 0xFF00FF00u);

    // No encoder for the extension: nothing is written over the old file.
    const std::wstring unknown = old.path + L".zzq";
    TempFilePath keep;
    MoveFileExW(old.c_str(), unknown.c_str(), MOVEFILE_REPLACE_EXISTING);
    EXPECT_FALSE(target.WriteFile(unknown.c_str()));
    MoveFileExW(unknown.c_str(), old.c_str(), MOVEFILE_REPLACE_EXISTING);
    EXPECT_EQ("old picture", old.Read());

    // A target without an image writes nothing.
    RasterTarget empty(0, 0);
    const std::wstring png = old.path + L".png";
    MoveFileExW(old.c_str(), png.c_str(), MOVEFILE_REPLACE_EXISTING);
    EXPECT_FALSE(empty.WriteFile(png.c_str()));
    MoveFileExW(png.c_str(), old.c_str(), MOVEFILE_REPLACE_EXISTING);
    EXPECT_EQ("old picture", old.Read());

    EXPECT_FALSE(target.WriteFile(L"Z:\\no such folder here\\x.png"));
    EXPECT_FALSE(target.WriteFile(nullptr));
}
