#include "editor/files/ProjectFileLoad.h"

#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "document/project/ProjectFileTags.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// How the file is laid out: an unknown top chunk before the project list, a second project list, and
// whether the closing "lsdf" follows.
struct LoadFileShape {
    bool unknownFirst = false;
    bool secondList = false;
    bool trailer = true;
    int32_t width = 300;
};

class ProjectFileLoadTest : public ScratchFolderTest {
protected:
    std::wstring WriteProjectFile(const wchar_t* name, const LoadFileShape& shape)
    {
        ProjectDocument source(L"source");
        source.AddProject(new Project(L"Poster", shape.width, 200, 72, 0xFFFFFFFFu, true));
        LBuffer bytes;
        LMemoryWriteStream stream;
        stream.Attach(bytes);
        ChunkWriter writer;
        EXPECT_TRUE(writer.Begin(stream));
        if (shape.unknownFirst) {
            writer.BeginContainer(900); // a chunk of a later release
            writer.WriteInt32(901, 7);
            writer.EndChunk();
        }
        LNullTaskContext task;
        for (int list = 0; list < (shape.secondList ? 2 : 1); ++list) {
            writer.BeginContainer(kChunkDocument);
            EXPECT_EQ(0, WriteProjects(source, &task, writer));
            writer.EndChunk();
        }
        std::string text;
        if (shape.trailer) {
            EXPECT_TRUE(writer.Finish());
            text.assign(reinterpret_cast<const char*>(bytes.data), bytes.size);
        } else {
            // Finish closes the root and adds "lsdf": take the bytes without the last 4.
            EXPECT_TRUE(writer.Finish());
            text.assign(reinterpret_cast<const char*>(bytes.data), bytes.size - 4);
        }
        return WriteScratchFile(name, text);
    }
};

TEST_F(ProjectFileLoadTest, ReadsThePosterAndTakesThePath)
{
    const std::wstring path = WriteProjectFile(L"poster.qvl", {});
    ProjectDocument holder(path.c_str());
    ASSERT_EQ(0, LoadProjectFromFile(nullptr, &holder, path.c_str()));
    ASSERT_NE(holder.currentProject, nullptr);
    EXPECT_EQ(300, holder.currentProject->width);
    EXPECT_EQ(200, holder.currentProject->height);
    EXPECT_STREQ(path.c_str(), holder.currentProject->filePath);
}

TEST_F(ProjectFileLoadTest, UnknownTopChunkBeforeTheProjectsIsSkipped)
{
    const std::wstring path = WriteProjectFile(L"later.qvl", {true, false, true});
    ProjectDocument holder(path.c_str());
    EXPECT_EQ(0, LoadProjectFromFile(nullptr, &holder, path.c_str()));
    EXPECT_EQ(1u, holder.CountProjects());
}

TEST_F(ProjectFileLoadTest, MissingTrailerFailsAfterEveryProjectWasRead)
{
    const std::wstring path = WriteProjectFile(L"cut.qvl", {false, false, false});
    ProjectDocument holder(path.c_str());
    EXPECT_EQ(2, LoadProjectFromFile(nullptr, &holder, path.c_str()));
    // What was read stays with the holder: the caller decides.
    EXPECT_EQ(1u, holder.CountProjects());
}

TEST_F(ProjectFileLoadTest, NoHolderMissingFileAndWrongKindFail)
{
    const std::wstring path = WriteProjectFile(L"poster.qvl", {});
    EXPECT_EQ(2, LoadProjectFromFile(nullptr, nullptr, path.c_str()));
    ProjectDocument holder(L"x");
    EXPECT_EQ(2, LoadProjectFromFile(nullptr, &holder, PathOf(L"absent.qvl").c_str()));
    // A brush list (another stream kind) is no project file.
    std::string bytes("lsdf\x01\x00\x16\x00\x00\x00\x00\x00", 12);
    EXPECT_EQ(2, LoadProjectFromFile(nullptr, &holder, WriteScratchFile(L"kind.qvl", bytes).c_str()));
    EXPECT_EQ(0u, holder.CountProjects());
}

TEST_F(ProjectFileLoadTest, CanvasSizesNoPictureCanBeMadeOfFail)
{
    for (int32_t width : {0, -5, 200000}) {
        const std::wstring path = WriteProjectFile(L"size.qvl", {false, false, true, width});
        ProjectDocument holder(path.c_str());
        EXPECT_EQ(2, LoadProjectFromFile(nullptr, &holder, path.c_str())) << width;
    }
    EXPECT_TRUE(IsLoadableCanvasSize(1, 1));
    EXPECT_TRUE(IsLoadableCanvasSize(30000, 30000));
    EXPECT_FALSE(IsLoadableCanvasSize(40000, 40000)); // 6.4 GB of pixels
}

// Counts the stop checks and asks to stop from check stopAt on (0: never).
class CountingStops : public LNullTaskContext {
public:
    explicit CountingStops(int stopAt = 0) : m_stopAt(stopAt) {}
    bool IsStopRequested() override { return ++checks >= m_stopAt && m_stopAt > 0; }
    int checks = 0;

private:
    int m_stopAt;
};

TEST_F(ProjectFileLoadTest, StopBetweenTopChunksCancels)
{
    // The last check of a file with one list is the one after its chunk; in a file of two lists the same
    // check comes between them.
    CountingStops counting;
    const std::wstring one = WriteProjectFile(L"one.qvl", {});
    ProjectDocument read(one.c_str());
    ASSERT_EQ(0, LoadProjectFromFile(&counting, &read, one.c_str()));
    const std::wstring two = WriteProjectFile(L"two.qvl", {false, true, true});
    CountingStops between(counting.checks);
    ProjectDocument holder(two.c_str());
    EXPECT_EQ(1, LoadProjectFromFile(&between, &holder, two.c_str()));
    ASSERT_EQ(1u, holder.CountProjects());
    EXPECT_EQ(300, holder.currentProject->width); // the first list was whole
    // A stop while the first project is read comes back from the project reader.
    CountingStops early(1);
    ProjectDocument first(two.c_str());
    EXPECT_EQ(1, LoadProjectFromFile(&early, &first, two.c_str()));
}

} // namespace
