#include "testsupport/TestElementKind.h"
#include "document/history/AutoRecoveryWorker.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "testsupport/LayerTestElement.h"
#include "document/project/RecoveryCopy.h"

#include "foundation/files/FileQueries.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/RecoveryFolderSession.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>

namespace {

// A change whose undo and redo switch the project's width between two values.
class WidthAction : public UndoAction {
public:
    WidthAction(Project* project, int32_t before, int32_t after) : m_project(project), m_before(before), m_after(after)
    {}
    void Undo() override { m_project->width = m_before; }
    void Redo() override { m_project->width = m_after; }
    void GetName(wchar_t* buffer) const override { wcscpy(buffer, L"Resize"); }

private:
    Project* m_project;
    int32_t m_before;
    int32_t m_after;
};

// Recovery copies that other tests of the program cause go to a folder of the run's own.
const bool kRecoveryFolderCopies = RegisterRecoveryFolderSession();

class RecoveryCopyTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        SetRecoveryFolderForTesting(m_folder);
        m_counter = SetRecoveryCounterForTesting(0);
    }
    void TearDown() override
    {
        SetRecoveryWriteGateForTesting(nullptr);
        SetRecoveryCounterForTesting(m_counter);
        SetRecoveryFolderForTesting(RecoveryFolderSession::Folder());
        ScratchFolderTest::TearDown();
    }

    // Changes the width and records the change as the layer operations do.
    static void Change(Project* project, int32_t width, bool wake = true)
    {
        int32_t before = project->width;
        project->width = width;
        project->history.Record(new WidthAction(project, before, width), wake, false);
    }

    // Delivers the worker's re-wakes until no copy has been written or asked for during 300 ms.
    static bool PumpUntilIdle(AutoRecoveryWorker* worker)
    {
        const DWORD start = GetTickCount();
        DWORD idleSince = 0;
        while (GetTickCount() - start < 20000) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            if (worker->IsWriting() || worker->IsPending()) {
                idleSince = 0;
            } else if (idleSince == 0) {
                idleSince = GetTickCount() | 1;
            } else if (GetTickCount() - idleSince >= 300) {
                return true;
            }
            Sleep(5);
        }
        return false;
    }

    // The width of the current project in the copy on disk, or -1 when it cannot be read.
    static int32_t WidthInCopy(const wchar_t* path)
    {
        LNullTaskContext task;
        ProjectDocument* copy = nullptr;
        if (OpenProjectFile(&task, path, &copy) != 0 || !copy || !copy->currentProject) {
            delete copy;
            return -1;
        }
        int32_t width = copy->currentProject->width;
        delete copy;
        return width;
    }

    uint32_t m_counter = 0;
};

} // namespace

TEST_F(RecoveryCopyTest, NamesComeFromTheProjectAndNeverReplaceAnExistingFile)
{
    ProjectDocument first(L"Logo.qvl");
    first.AddProject(new Project(L"Logo"));
    ASSERT_TRUE(FixRecoveryPath(first));
    EXPECT_EQ(PathOf(L"Logo.qvl"), first.recoveryPath);
    ASSERT_TRUE(FixRecoveryPath(first)); // kept for later copies
    EXPECT_EQ(PathOf(L"Logo.qvl"), first.recoveryPath);

    ProjectDocument second(L"Logo.qvl");
    second.AddProject(new Project(L"Logo"));
    ASSERT_TRUE(FixRecoveryPath(second));
    EXPECT_EQ(PathOf(L"Logo_0.qvl"), second.recoveryPath);

    // The next document that meets an existing file gets the next number; a number whose file is
    // there already (an older crash copy) is passed over.
    WriteScratchFile(L"Logo_1.qvl", "older copy");
    ProjectDocument third(L"Logo.qvl");
    third.AddProject(new Project(L"Logo"));
    ASSERT_TRUE(FixRecoveryPath(third));
    EXPECT_EQ(PathOf(L"Logo_2.qvl"), third.recoveryPath);
    EXPECT_EQ("older copy", ReadWholeFile(PathOf(L"Logo_1.qvl")));

    ProjectDocument none(L"x.qvl");
    EXPECT_FALSE(FixRecoveryPath(none));
    EXPECT_STREQ(L"", none.recoveryPath);
}

TEST_F(RecoveryCopyTest, NamesFromFilesStayInsideTheRecoveryFolder)
{
    struct Case {
        const wchar_t* projectName;
        const wchar_t* fileName;
    } cases[] = {
            {L"..\\x", L"x.qvl"},     {L"../../etc/y", L"y.qvl"}, {L"C:\\Windows\\z", L"z.qvl"}, {L"D:w", L"w.qvl"},
            {L"..", L"Untitled.qvl"}, {L"con", L"_con.qvl"},      {L"a?b*", L"a_b_.qvl"},
    };
    for (const Case& c : cases) {
        ProjectDocument document(L"d.qvl");
        document.AddProject(new Project(c.projectName));
        ASSERT_TRUE(FixRecoveryPath(document)) << c.fileName;
        EXPECT_EQ(PathOf(c.fileName), document.recoveryPath);
    }
}

TEST_F(RecoveryCopyTest, WriteRecoveryCopyWritesEveryProjectOrStops)
{
    ProjectDocument document(L"Poster.qvl");
    document.AddProject(new Project(L"Poster"));
    document.AddProject(new Project(L"Second"));
    LNullTaskContext task;
    ASSERT_EQ(0, WriteRecoveryCopy(document, &task));
    EXPECT_EQ(PathOf(L"Second.qvl"), document.recoveryPath);
    LNullTaskContext readTask;
    ProjectDocument* copy = nullptr;
    ASSERT_EQ(0, OpenProjectFile(&readTask, document.recoveryPath, &copy));
    EXPECT_EQ(2u, copy->CountProjects());
    delete copy;

    ProjectDocument empty(L"e.qvl");
    EXPECT_EQ(2, WriteRecoveryCopy(empty, &task));
}

TEST_F(RecoveryCopyTest, ChangesUndoAndRedoWriteCopiesThroughTheWorker)
{
    ProjectDocument document(L"Logo.qvl");
    Project* project = new Project(L"Logo");
    document.AddProject(project);
    AutoRecoveryWorker* worker = project->history.GetWorker();
    ASSERT_NE(nullptr, worker);
    ASSERT_TRUE(project->history.IsAutoRecoveryOn());

    // Recording without a wake writes nothing; asking afterwards writes the copy.
    Change(project, 500, false);
    ASSERT_TRUE(PumpUntilIdle(worker));
    EXPECT_EQ(0u, worker->CompletedCopies());
    EXPECT_STREQ(L"", document.recoveryPath);
    project->history.RequestRecoveryCopy();
    ASSERT_TRUE(PumpUntilIdle(worker));
    EXPECT_EQ(1u, worker->CompletedCopies());
    EXPECT_EQ(PathOf(L"Logo.qvl"), document.recoveryPath);
    EXPECT_EQ(500, WidthInCopy(document.recoveryPath));

    Change(project, 600);
    ASSERT_TRUE(PumpUntilIdle(worker));
    EXPECT_EQ(600, WidthInCopy(document.recoveryPath));
    document.Undo();
    ASSERT_TRUE(PumpUntilIdle(worker));
    EXPECT_EQ(500, WidthInCopy(document.recoveryPath));
    document.Redo();
    ASSERT_TRUE(PumpUntilIdle(worker));
    EXPECT_EQ(600, WidthInCopy(document.recoveryPath));
    EXPECT_EQ(4u, worker->CompletedCopies());

    // A save deletes the copy; an undo or redo that comes back to the saved state deletes it again.
    document.MarkSaved();
    EXPECT_FALSE(PathExists(document.recoveryPath));
    Change(project, 700);
    ASSERT_TRUE(PumpUntilIdle(worker));
    EXPECT_EQ(700, WidthInCopy(document.recoveryPath));
    document.Undo();
    ASSERT_TRUE(PumpUntilIdle(worker));
    EXPECT_FALSE(PathExists(document.recoveryPath));
}

TEST_F(RecoveryCopyTest, APropertyChangeAloneWritesNoCopy)
{
    TestElement element; // outlives the history whose action points at it
    ProjectDocument document(L"Logo.qvl");
    Project* project = new Project(L"Logo");
    document.AddProject(project);
    element.SetUndoList(&project->history);
    TestRecord record;
    record.value = 5;
    element.SetProperties(record, true, nullptr);
    EXPECT_EQ(1u, project->history.GetCount());
    ASSERT_TRUE(PumpUntilIdle(project->history.GetWorker()));
    EXPECT_EQ(0u, project->history.GetWorker()->CompletedCopies());
    EXPECT_STREQ(L"", document.recoveryPath);
    project->history.Undo(); // an undo does write one
    ASSERT_TRUE(PumpUntilIdle(project->history.GetWorker()));
    EXPECT_EQ(1u, project->history.GetWorker()->CompletedCopies());
}

TEST_F(RecoveryCopyTest, QuickChangesDuringACopyGiveOneMoreCompleteCopy)
{
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, gate);
    SetRecoveryWriteGateForTesting(gate);

    ProjectDocument document(L"Logo.qvl");
    Project* project = new Project(L"Logo");
    document.AddProject(project);
    AutoRecoveryWorker* worker = project->history.GetWorker();
    ASSERT_NE(nullptr, worker);

    Change(project, 100); // this copy is held at the gate
    ASSERT_TRUE(worker->IsWriting());
    Change(project, 200);
    Change(project, 300);
    Change(project, 400);
    SetEvent(gate);
    ASSERT_TRUE(PumpUntilIdle(worker));
    SetRecoveryWriteGateForTesting(nullptr);
    CloseHandle(gate);

    EXPECT_EQ(1u, worker->CompletedCopies());
    EXPECT_GE(worker->CancelledCopies(), 1u);
    EXPECT_EQ(400, WidthInCopy(document.recoveryPath));
}

TEST_F(RecoveryCopyTest, DeletingTheDocumentStopsACopyInProgress)
{
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SetRecoveryWriteGateForTesting(gate);
    auto* document = new ProjectDocument(L"Logo.qvl");
    Project* project = new Project(L"Logo");
    document->AddProject(project);
    Change(project, 100);
    ASSERT_TRUE(project->history.GetWorker()->IsWriting());
    delete document; // the held copy is stopped and never written, and the reserved name is given back
    SetRecoveryWriteGateForTesting(nullptr);
    CloseHandle(gate);
    EXPECT_EQ("<missing>", ReadWholeFile(PathOf(L"Logo.qvl")));
}

namespace {

// An element that notes the thread that serialises it.
class ThreadNotingElement : public TestElement {
public:
    static inline std::atomic<DWORD> savedOn{0};
    int Save(int* status, LTaskContext* task, ChunkWriter& writer) override
    {
        savedOn = GetCurrentThreadId();
        return TestElement::Save(status, task, writer);
    }
};

} // namespace

TEST_F(RecoveryCopyTest, TheWorkerSerialisesTheDocumentAndEditsKeepItAway)
{
    LayerTestElementKind kind; // reads the copy's element back
    HANDLE gate = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ASSERT_NE(nullptr, gate);
    SetRecoveryWriteGateForTesting(gate);
    ProjectDocument document(L"Logo.qvl");
    Project* project = new Project(L"Logo");
    project->layers->AppendElement(new ThreadNotingElement);
    document.AddProject(project);
    AutoRecoveryWorker* worker = project->history.GetWorker();
    ASSERT_NE(nullptr, worker);

    // The wake leaves the document unread on this thread: the copy is held before it reads anything.
    ThreadNotingElement::savedOn = 0;
    Change(project, 100);
    ASSERT_TRUE(worker->IsWriting());
    EXPECT_EQ(0u, ThreadNotingElement::savedOn.load());

    // An edit stops the copy in progress; a change during it starts nothing until it ends.
    document.BeginEdit();
    EXPECT_FALSE(worker->IsWriting());
    Change(project, 200);
    Change(project, 300);
    EXPECT_FALSE(worker->IsWriting());
    SetEvent(gate);
    document.EndEdit();
    ASSERT_TRUE(PumpUntilIdle(worker));
    SetRecoveryWriteGateForTesting(nullptr);
    CloseHandle(gate);
    EXPECT_EQ(1u, worker->CompletedCopies());
    EXPECT_EQ(300, WidthInCopy(document.recoveryPath));
    EXPECT_NE(0u, ThreadNotingElement::savedOn.load());
    EXPECT_NE(GetCurrentThreadId(), ThreadNotingElement::savedOn.load());

    // The document's own operations open their edit: a copy asked for by an undo follows it.
    document.Undo();
    ASSERT_TRUE(PumpUntilIdle(worker));
    EXPECT_EQ(2u, worker->CompletedCopies());
    EXPECT_EQ(200, WidthInCopy(document.recoveryPath));
}

// A deleted document leaves its copy only when the copy holds work no save has kept: one written for a
// change the history holds as saved (a resize without a step, as an import makes) is not left behind.
TEST_F(RecoveryCopyTest, ADeletedDocumentLeavesItsCopyOnlyForUnsavedWork)
{
    struct Case {
        const char* name;
        bool recorded;      // the change is a step of the history
        bool markedChanged; // the editor marked the document changed
        bool kept;
    } cases[] = {
            {"a change without a step", false, false, false},
            {"a recorded change", true, false, true},
            {"marked changed", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* document = new ProjectDocument(L"Logo.qvl");
        Project* project = new Project(L"Logo");
        document->AddProject(project);
        document->markedChanged = c.markedChanged;
        if (c.recorded)
            Change(project, 321);
        else
            project->Resize(321, project->height, 72, false);
        ASSERT_TRUE(PumpUntilIdle(project->history.GetWorker()));
        const std::wstring copy = document->recoveryPath;
        ASSERT_EQ(321, WidthInCopy(copy.c_str()));
        delete document;
        EXPECT_EQ(c.kept, PathExists(copy.c_str()));
        DeleteFileW(copy.c_str());
    }
}

// The copies of one document after another run on one thread of the program, not on a thread each.
TEST_F(RecoveryCopyTest, TheCopiesOfEveryDocumentRunOnOneThread)
{
    LayerTestElementKind kind;
    DWORD threads[2] = {};
    for (DWORD& thread : threads) {
        ProjectDocument document(L"Logo.qvl");
        Project* project = new Project(L"Logo");
        project->layers->AppendElement(new ThreadNotingElement);
        document.AddProject(project);
        ThreadNotingElement::savedOn = 0;
        Change(project, 100);
        ASSERT_TRUE(PumpUntilIdle(project->history.GetWorker()));
        EXPECT_EQ(1u, project->history.GetWorker()->CompletedCopies());
        thread = ThreadNotingElement::savedOn.load();
    }
    EXPECT_NE(0u, threads[0]);
    EXPECT_NE(GetCurrentThreadId(), threads[0]);
    EXPECT_EQ(threads[0], threads[1]);
}
