#include "document/bases/ElementGroup.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "document/project/ProjectFileTags.h"
#include "testsupport/LayerTestElement.h"
#include "document/records/PropertyRecords.h"
#include "foundation/files/LFile.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/ChunkWriter.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/threads/LNullTaskContext.h"

#include "testsupport/RecordingTaskContext.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

uint16_t U16(const std::string& bytes, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8);
}

uint64_t U64(const std::string& bytes, size_t at)
{
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

class ProjectFileTest : public ScratchFolderTest {
protected:
    // A project with two layers of test elements, guides and a group.
    static Project* MakeProject(const wchar_t* name, uint32_t firstNumber)
    {
        Project* project = new Project(name, 640, 480, 96, 0x80332211u, true);
        project->nextLayerNumber = 3;
        project->AddVerticalGuide(10);
        project->AddHorizontalGuide(5.5f);
        ElementGroup* group = new ElementGroup(4, true, true, L"Pair");
        project->AddGroup(group);
        Layer* top = new Layer(L"Top");
        top->opacity = 128;
        top->locked = true;
        project->AppendLayer(top);
        auto* grouped = new LayerTestElement(firstNumber);
        grouped->group = group;
        project->layers->AppendElement(grouped);
        auto* hidden = new LayerTestElement(firstNumber + 1);
        hidden->visible = false;
        top->AppendElement(hidden);
        return project;
    }

    static std::string Save(ProjectDocument& document)
    {
        LNullTaskContext task;
        LBuffer buffer;
        EXPECT_EQ(0, SaveProjectFile(document, &task, buffer));
        return std::string(reinterpret_cast<const char*>(buffer.data), buffer.size);
    }

    int Read(const std::string& bytes, ProjectDocument& document)
    {
        std::wstring path = WriteScratchFile(L"read.qvl", bytes);
        LNullTaskContext task;
        return ReadProjectFile(document, &task, path.c_str());
    }

    LayerTestElementKind m_kind;
};

TEST_F(ProjectFileTest, OneProjectWritesHeaderRootDocumentChunkAndTrailer)
{
    ProjectDocument document(L"d.qvl");
    document.handOff = true;
    document.AddProject(new Project(L"P"));
    std::string bytes = Save(document);

    ASSERT_GE(bytes.size(), 24u + 12 + 13 + 12 + 4);
    EXPECT_EQ(std::string("lsdf\x01\x00\x15\x00\x00\x00\x00\x00", 12), bytes.substr(0, 12));
    EXPECT_EQ(0, U16(bytes, 12)); // root: tag 0, container
    EXPECT_EQ(0, U16(bytes, 14));
    EXPECT_EQ(bytes.size() - 24 - 4, U64(bytes, 16));
    EXPECT_EQ(kChunkDocument, U16(bytes, 24));
    EXPECT_EQ(0, U16(bytes, 26));
    const uint64_t documentLength = U64(bytes, 28);
    // The root holds chunk 1 and nothing else: 24 + N + 4 with N the whole chunk 1.
    EXPECT_EQ(bytes.size(), 24 + (12 + documentLength) + 4);
    // Chunk 1: the hand-off byte, then one project chunk that runs to its end.
    EXPECT_EQ(kTagHandOff, U16(bytes, 36));
    EXPECT_EQ(1, U16(bytes, 38));
    EXPECT_EQ(1u, U64(bytes, 40));
    EXPECT_EQ(1, bytes[48]);
    EXPECT_EQ(kChunkProject, U16(bytes, 49));
    EXPECT_EQ(0, U16(bytes, 51));
    EXPECT_EQ(bytes.size() - 4 - 61, U64(bytes, 53));
    EXPECT_EQ("lsdf", bytes.substr(bytes.size() - 4));

    ProjectDocument back(L"d.qvl");
    ASSERT_EQ(0, Read(bytes, back));
    EXPECT_EQ(1u, back.CountProjects());
    EXPECT_EQ(back.projects, back.currentProject);
    EXPECT_TRUE(back.handOff);
}

TEST_F(ProjectFileTest, ProjectsReadBackInReverseWithTheLastOneCurrent)
{
    ProjectDocument document(L"d.qvl");
    document.AddProject(MakeProject(L"B", 20));
    document.AddProject(MakeProject(L"A", 10)); // the most recent: written first
    std::string bytes = Save(document);

    ProjectDocument back(L"C:\\folder\\d.qvl");
    ASSERT_EQ(0, Read(bytes, back));
    ASSERT_EQ(2u, back.CountProjects());
    EXPECT_STREQ(L"B", back.projects->name);
    EXPECT_STREQ(L"A", back.projects->next->name);
    EXPECT_EQ(back.projects, back.currentProject);
    // Only the current project takes the file's path.
    EXPECT_STREQ(PathOf(L"read.qvl").c_str(), back.currentProject->filePath);
    EXPECT_STREQ(L"", back.projects->next->filePath);
}

TEST_F(ProjectFileTest, ProjectRecordReadsBackValueByValue)
{
    ProjectDocument document(L"d.qvl");
    document.AddProject(MakeProject(L"Design", 10));
    ProjectDocument back(L"d.qvl");
    ASSERT_EQ(0, Read(Save(document), back));
    Project& project = *back.currentProject;
    EXPECT_STREQ(L"Design", project.name);
    EXPECT_EQ(640, project.width);
    EXPECT_EQ(480, project.height);
    EXPECT_EQ(96, project.resolution);
    EXPECT_EQ(3, project.nextLayerNumber);
    EXPECT_EQ(0x80332211u, project.background);
    ASSERT_NE(nullptr, project.verticalGuides);
    EXPECT_FLOAT_EQ(10, project.verticalGuides->position);
    ASSERT_NE(nullptr, project.horizontalGuides);
    EXPECT_FLOAT_EQ(5.5f, project.horizontalGuides->position);
    ASSERT_NE(nullptr, project.groups);
    EXPECT_EQ(4, project.groups->id);
    EXPECT_STREQ(L"Pair", project.groups->name);
    EXPECT_TRUE(project.groups->merged);
    EXPECT_TRUE(project.groups->keepTogether);

    // Exactly the file's two layers, bottom first; the load form's own layer is gone.
    ASSERT_EQ(2u, project.CountLayers());
    Layer* bottom = project.layers;
    Layer* top = bottom->next;
    EXPECT_STREQ(L"Layer", bottom->name);
    EXPECT_STREQ(L"Top", top->name);
    EXPECT_EQ(128, top->opacity);
    EXPECT_TRUE(top->locked);
    EXPECT_FALSE(bottom->locked);
    ASSERT_EQ(1u, bottom->CountElements());
    auto* grouped = static_cast<LayerTestElement*>(bottom->elements);
    EXPECT_EQ(10u, grouped->number);
    EXPECT_EQ(project.groups, grouped->group); // resolved from the stored id
    auto* hidden = static_cast<LayerTestElement*>(top->elements);
    EXPECT_EQ(11u, hidden->number);
    EXPECT_FALSE(hidden->visible);
    EXPECT_EQ(nullptr, hidden->group);
}

TEST_F(ProjectFileTest, GuidesComeBackReversed)
{
    ProjectDocument document(L"d.qvl");
    Project* project = new Project(L"P");
    for (float y : {10.0f, 20.0f, 30.0f})
        project->AddHorizontalGuide(y); // list 30, 20, 10
    document.AddProject(project);
    ProjectDocument back(L"d.qvl");
    ASSERT_EQ(0, Read(Save(document), back));
    std::vector<float> order;
    for (ProjectGuide* guide = back.currentProject->horizontalGuides; guide; guide = guide->next)
        order.push_back(guide->position);
    EXPECT_EQ((std::vector<float>{10, 20, 30}), order);
    // A second round brings the original order back.
    ProjectDocument again(L"d.qvl");
    ASSERT_EQ(0, Read(Save(back), again));
    order.clear();
    for (ProjectGuide* guide = again.currentProject->horizontalGuides; guide; guide = guide->next)
        order.push_back(guide->position);
    EXPECT_EQ((std::vector<float>{30, 20, 10}), order);
}

// Streams built field by field, for what the writer never produces.
class HandMadeFileTest : public ProjectFileTest {
protected:
    LBuffer m_buffer;
    LMemoryWriteStream m_stream;
    ChunkWriter m_writer;

    void SetUp() override
    {
        ProjectFileTest::SetUp();
        m_stream.Attach(m_buffer);
        ASSERT_TRUE(m_writer.Begin(m_stream));
    }
    std::string Finish()
    {
        EXPECT_TRUE(m_writer.Finish());
        return std::string(reinterpret_cast<const char*>(m_buffer.data), m_buffer.size);
    }
    void WriteElement(const wchar_t* key, int32_t number)
    {
        m_writer.BeginContainer(kChunkElement);
        m_writer.WriteString(kTagElementTypeKey, key);
        m_writer.WriteInt32(LayerTestElement::kTagNumber, number);
        m_writer.EndChunk();
    }
};

TEST_F(HandMadeFileTest, UnknownChunksAreSkippedAtEveryLevel)
{
    m_writer.BeginContainer(77); // before chunk 1
    m_writer.WriteInt32(1, 5);
    m_writer.EndChunk();
    m_writer.BeginContainer(kChunkDocument);
    m_writer.WriteFloat(999, 1.0f);
    m_writer.BeginContainer(kChunkProject);
    m_writer.WriteInt32(kTagProjectWidth, 50);
    m_writer.WriteString(4444, L"unknown");
    m_writer.BeginContainer(kChunkLayer);
    m_writer.WriteInt32(5555, 1);
    m_writer.WriteBytes(kTagLayerBitmap, "not a png", 9); // never read back
    m_writer.BeginContainer(kChunkElement);
    m_writer.WriteInt32(LayerTestElement::kTagNumber, 1); // before the key: passed over by the factory
    m_writer.WriteString(kTagElementTypeKey, L"no such kind");
    m_writer.WriteString(kTagElementTypeKey, LayerTestElement::kTypeKey);
    m_writer.WriteInt32(LayerTestElement::kTagNumber, 42);
    m_writer.EndChunk();
    m_writer.EndChunk();
    m_writer.EndChunk();
    m_writer.EndChunk();
    m_writer.BeginContainer(78); // after chunk 1
    m_writer.EndChunk();

    ProjectDocument back(L"d.qvl");
    ASSERT_EQ(0, Read(Finish(), back));
    ASSERT_NE(nullptr, back.currentProject);
    EXPECT_EQ(50, back.currentProject->width);
    EXPECT_EQ(768, back.currentProject->height);
    ASSERT_EQ(1u, back.currentProject->CountLayers());
    ASSERT_EQ(1u, back.currentProject->layers->CountElements());
    EXPECT_EQ(42u, static_cast<LayerTestElement*>(back.currentProject->layers->elements)->number);
}

TEST_F(HandMadeFileTest, MissingValuesKeepTheDefaults)
{
    m_writer.BeginContainer(kChunkDocument);
    m_writer.BeginContainer(kChunkProject);
    m_writer.BeginContainer(kRecordColour);
    m_writer.WriteInt32(kTagRed, 9); // alpha absent: stays opaque
    m_writer.EndChunk();
    m_writer.BeginContainer(kChunkGroups);
    m_writer.WriteInt32(kTagGroupId, 2);
    m_writer.WriteString(kTagGroupName, L"");
    m_writer.WriteInt32(kTagGroupId, 5); // a run without a name makes no group
    m_writer.EndChunk();
    m_writer.BeginContainer(kChunkLayer);
    m_writer.EndChunk();
    m_writer.EndChunk();
    m_writer.EndChunk();

    ProjectDocument back(L"C:\\d.qvl");
    ASSERT_EQ(0, Read(Finish(), back));
    Project& project = *back.currentProject;
    EXPECT_EQ(1024, project.width);
    EXPECT_EQ(768, project.height);
    EXPECT_EQ(72, project.resolution);
    EXPECT_EQ(1, project.nextLayerNumber);
    EXPECT_EQ(0xFF090000u, project.background);
    ASSERT_NE(nullptr, project.groups);
    EXPECT_EQ(2, project.groups->id);
    EXPECT_STREQ(L"", project.groups->name); // as stored
    EXPECT_EQ(nullptr, project.groups->next);
    // Named after the document's path until the file's own name is read; an empty layer stays.
    EXPECT_STREQ(L"C:\\d.qvl", project.name);
    ASSERT_EQ(1u, project.CountLayers());
    EXPECT_EQ(nullptr, project.layers->elements);
    EXPECT_STREQ(L"", project.layers->name);
}

TEST_F(HandMadeFileTest, DocumentWithoutProjectsReadsEmpty)
{
    m_writer.BeginContainer(kChunkDocument);
    m_writer.WriteBool(kTagHandOff, false);
    m_writer.EndChunk();
    ProjectDocument back(L"d.qvl");
    ASSERT_EQ(0, Read(Finish(), back));
    EXPECT_EQ(nullptr, back.projects);
    EXPECT_EQ(nullptr, back.currentProject);
}

TEST_F(HandMadeFileTest, AnUnknownElementKeyFailsTheRead)
{
    m_writer.BeginContainer(kChunkDocument);
    m_writer.BeginContainer(kChunkProject);
    m_writer.BeginContainer(kChunkLayer);
    WriteElement(LayerTestElement::kTypeKey, 1);
    WriteElement(L"hexagon", 2);
    m_writer.EndChunk();
    m_writer.EndChunk();
    m_writer.EndChunk();
    std::string bytes = Finish();

    ProjectDocument back(L"d.qvl");
    EXPECT_EQ(2, Read(bytes, back));
    // The partly read project stays in the document for the caller to discard.
    ASSERT_NE(nullptr, back.currentProject);
    EXPECT_EQ(1u, back.currentProject->layers->CountElements());

    ProjectDocument* opened = reinterpret_cast<ProjectDocument*>(1);
    LNullTaskContext task;
    EXPECT_EQ(2, OpenProjectFile(&task, PathOf(L"read.qvl").c_str(), &opened));
    EXPECT_EQ(nullptr, opened);
}

TEST_F(HandMadeFileTest, AnElementsFailureIsPassedUp)
{
    struct FailingElement : LayerTestElement {
        FailingElement() { loadResult = 7; }
        static Element* Make() { return new FailingElement; }
    };
    ElementMaker old = InstallElementKind(L"failing", &FailingElement::Make);
    m_writer.BeginContainer(kChunkDocument);
    m_writer.BeginContainer(kChunkProject);
    m_writer.BeginContainer(kChunkLayer);
    WriteElement(L"failing", 1);
    m_writer.EndChunk();
    m_writer.EndChunk();
    m_writer.EndChunk();
    ProjectDocument back(L"d.qvl");
    EXPECT_EQ(7, Read(Finish(), back));
    InstallElementKind(L"failing", old);
}

TEST_F(ProjectFileTest, OtherStreamKindsAndBrokenFramesAreRefused)
{
    ProjectDocument document(L"d.qvl");
    document.AddProject(MakeProject(L"P", 1));
    const std::string good = Save(document);
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
            {"kind 45", good.substr(0, 6) + std::string("\x2d", 1) + good.substr(7)},
            {"version 2", good.substr(0, 4) + std::string("\x02", 1) + good.substr(5)},
            {"magic", "lsdX" + good.substr(4)},
            {"no trailer", good.substr(0, good.size() - 4)},
            {"bad trailer", good.substr(0, good.size() - 1) + "g"},
            {"empty", ""},
    };
    for (const Case& c : cases) {
        ProjectDocument back(L"d.qvl");
        EXPECT_EQ(2, Read(c.bytes, back)) << c.what;
    }
    ProjectDocument missing(L"d.qvl");
    LNullTaskContext task;
    EXPECT_EQ(2, ReadProjectFile(missing, &task, PathOf(L"missing.qvl").c_str()));
}

TEST_F(ProjectFileTest, AStopDuringTheSecondProjectWritesNothing)
{
    ProjectDocument document(L"d.qvl");
    document.AddProject(MakeProject(L"B", 20));
    document.AddProject(MakeProject(L"A", 10));
    std::wstring path = PathOf(L"copy.qvl");

    // Count the stop checks of a whole save, then stop half-way through the second project.
    struct Counter : RecordingTaskContext {
        int checks = 0;
        bool IsStopRequested() override { return ++checks, false; }
    } counter;
    ASSERT_EQ(0, SaveProjectFileCopy(document, &counter, path.c_str()));
    const std::string whole = ReadWholeFile(path);
    ASSERT_TRUE(DeleteFileW(path.c_str()));
    const int stopAt = counter.checks * 3 / 4;

    RecordingTaskContext stopping(stopAt);
    EXPECT_EQ(1, SaveProjectFileCopy(document, &stopping, path.c_str()));
    EXPECT_TRUE(ListNames().empty());

    // Over an existing file the stopped save leaves it as it was.
    WriteScratchFile(L"copy.qvl", "old");
    RecordingTaskContext stoppingAgain(stopAt);
    EXPECT_EQ(1, SaveProjectFileCopy(document, &stoppingAgain, path.c_str()));
    EXPECT_EQ("old", ReadWholeFile(path));

    LBuffer buffer;
    RecordingTaskContext stoppingInMemory(stopAt);
    EXPECT_EQ(1, SaveProjectFile(document, &stoppingInMemory, buffer));
    RecordingTaskContext stoppedAtOnce(0);
    EXPECT_EQ(1, SaveProjectFileCopy(document, &stoppedAtOnce, path.c_str()));
    EXPECT_EQ("old", ReadWholeFile(path));
    EXPECT_FALSE(whole.empty());
}

// A stop at any check, the last one included, returns "stopped" with the old file as it was: the
// file is replaced only after the last check.
TEST_F(ProjectFileTest, AStopAtAnyCheckLeavesTheOldFile)
{
    ProjectDocument document(L"d.qvl");
    document.AddProject(MakeProject(L"A", 3));
    std::wstring path = PathOf(L"copy.qvl");
    struct Counter : RecordingTaskContext {
        int checks = 0;
        bool IsStopRequested() override { return ++checks, false; }
    } counting;
    ASSERT_EQ(0, SaveProjectFileCopy(document, &counting, path.c_str()));
    const std::string whole = ReadWholeFile(path);
    ASSERT_GT(counting.checks, 1);
    for (int stopAfter = counting.checks - 1; stopAfter >= 0; --stopAfter) {
        WriteScratchFile(L"copy.qvl", "old");
        RecordingTaskContext stopping(stopAfter);
        EXPECT_EQ(1, SaveProjectFileCopy(document, &stopping, path.c_str())) << "stop at check " << stopAfter + 1;
        EXPECT_EQ("old", ReadWholeFile(path)) << "stop at check " << stopAfter + 1;
    }
    EXPECT_EQ((std::vector<std::wstring>{L"copy.qvl"}), ListNames());
    EXPECT_FALSE(whole.empty());
}

// A write error part-way through the file leaves the old file byte for byte and no temporary file.
TEST_F(ProjectFileTest, AFailedSaveLeavesTheOldFile)
{
    ProjectDocument document(L"d.qvl");
    document.AddProject(MakeProject(L"A", 10));
    const std::string old = "an older project file";
    std::wstring path = WriteScratchFile(L"kept.qvl", old);
    LNullTaskContext task;
    uint32_t previous = SetSaveBufferWriteLimitForTesting(40);
    EXPECT_EQ(2, SaveProjectFileCopy(document, &task, path.c_str()));
    SetSaveBufferWriteLimitForTesting(previous);
    EXPECT_EQ(old, ReadWholeFile(path));
    EXPECT_EQ(std::vector<std::wstring>{L"kept.qvl"}, ListNames());

    ASSERT_EQ(0, SaveProjectFileCopy(document, &task, path.c_str()));
    EXPECT_EQ(Save(document), ReadWholeFile(path));
}

// Every truncation and many bit flips of a saved file read as 0 or 2, never a fault.
TEST_F(ProjectFileTest, TruncatedAndBitFlippedFilesFailCleanly)
{
    ProjectDocument document(L"d.qvl");
    document.AddProject(MakeProject(L"B", 20));
    document.AddProject(MakeProject(L"A", 10));
    const std::string good = Save(document);
    int failed = 0;
    for (size_t length = 0; length < good.size(); ++length) {
        ProjectDocument back(L"d.qvl");
        int result = Read(good.substr(0, length), back);
        ASSERT_EQ(2, result) << "truncated at " << length;
        ++failed;
    }
    for (size_t at = 0; at < good.size(); ++at) {
        std::string flipped = good;
        flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
        ProjectDocument back(L"d.qvl");
        int result = Read(flipped, back);
        ASSERT_TRUE(result == 0 || result == 2) << "flip at " << at << " gave " << result;
    }
    EXPECT_GT(failed, 0);
}

} // namespace
