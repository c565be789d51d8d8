// Closing with the save question, recovery of unsaved projects, the crop rectangle, dropped files and
// sharing on the editor frame.
#include "shell/documents/tests/DocumentFrameFixture.h"

#include "codecs/ImageFileCodecs.h"
#include "document/project/ProjectFile.h"
#include "document/project/RecoveryCopy.h"
#include "document/project/SaveDispatch.h"
#include "editor/files/ProjectFileLoad.h"
#include "imaging/LImage.h"
#include "shell/recent/RecentFiles.h"
#include "foundation/files/TempNames.h"
#include "foundation/text/LStringArray.h"
#include "foundation/threads/LNullTaskContext.h"
#include "shell/documents/DocumentServices.h"
#include "document/bases/Tool.h"
#include "elements/RectangleElement.h"

#include "shell/dialogs/SmallOperations.h"
#include "testsupport/RecoveryFolderSession.h"

#include <gtest/gtest.h>

#include <psapi.h>
#include <shlobj.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using doctest::CountDocuments;
using doctest::CountElements;
using doctest::g_script;

namespace {

// Edits in this test program write recovery copies: they go to a scratch folder of its own.
const bool kRecoveryFolderDocumentLife = RegisterRecoveryFolderSession();

void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

int g_browseCalls = 0;
bool RefusePath(HWND, const wchar_t*, wchar_t*, wchar_t*, const wchar_t*)
{
    ++g_browseCalls;
    return false;
}

class EditorDocumentLifeTest : public doctest::DocumentFrameTest {
protected:
    void SetUp() override
    {
        doctest::DocumentFrameTest::SetUp();
        g_browseCalls = 0;
        SaveProbes probes;
        probes.browseSavePath = RefusePath;
        m_previousProbes = InstallSaveProbes(probes);
        ASSERT_TRUE(CreateUniqueTempFolder(m_folder));
    }
    void TearDown() override
    {
        InstallSaveProbes(m_previousProbes);
        InstallDocumentServices(DocumentServices());
        SetRecoveryFolderForTesting(RecoveryFolderSession::Folder());
        for (const wchar_t* name : {L"\\good.qvl", L"\\bad.qvl", L"\\other.txt", L"\\second.qvl", L"\\kept.qvl",
                                    L"\\empty.qvl", L"\\copy.qvl", L"\\wide.png", L"\\broken.png", L"\\small.bmp"})
            DeleteFileW((std::wstring(m_folder) + name).c_str());
        RemoveDirectoryW(m_folder);
        doctest::DocumentFrameTest::TearDown();
    }
    std::wstring Folder() const { return m_folder; }
    // A project file of one project at the path.
    void WriteProjectFile(const std::wstring& path)
    {
        ProjectDocument document(L"good");
        Project* project = new Project(L"Recovered", 300, 200, 72, 0xFFFFFFFF, true);
        document.AddProject(project);
        LNullTaskContext task;
        ASSERT_EQ(SaveProjectFileCopy(document, &task, path.c_str()), 0);
    }

    wchar_t m_folder[MAX_PATH] = {};

private:
    SaveProbes m_previousProbes;
};

} // namespace

TEST_F(EditorDocumentLifeTest, CloseAsksOnlyForChangesAndKeepsWhatTheUserKeeps)
{
    // Unchanged: closed without a question.
    ASSERT_TRUE(NewRenderedProject());
    Command(kCmdClose);
    EXPECT_EQ(CountDocuments(editor), 0);
    EXPECT_TRUE(g_script.questions.empty());

    ASSERT_TRUE(NewRenderedProject());
    ASSERT_TRUE(DrawRectangle(40, 40, 140, 100));
    // The project's recovery copy stays while it is open and goes with "Don't Save".
    const std::wstring copy = Folder() + L"\\copy.qvl";
    WriteBytes(copy, "copy");
    wcsncpy(editor.CurrentDocument()->recoveryPath, copy.c_str(), MAX_PATH - 1);
    const std::wstring question = std::wstring(L"Save changes to \"") + CurrentProject()->name + L"\" before closing?";
    const struct {
        int answer;
        int browses;
        int documents;
    } rows[] = {
            {2, 0, 1},  // Cancel
            {-1, 0, 1}, // the question closed
            {0, 1, 1},  // Save on a never-saved project: Save As, whose cancel keeps it open
            {1, 1, 0},  // Don't Save
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        g_script.answers.push_back(row.answer);
        Command(kCmdClose);
        EXPECT_EQ(g_browseCalls, row.browses);
        EXPECT_EQ(CountDocuments(editor), row.documents);
        EXPECT_EQ(FileExists(copy), row.documents == 1);
    }
    ASSERT_EQ(g_script.questions.size(), 4u);
    EXPECT_EQ(g_script.questions[0], question);
    EXPECT_EQ(g_script.titles[0], L"Quorvel");
    EXPECT_EQ(editor.CurrentDocument(), nullptr);

    // Closing the frame closes every document: a kept one keeps the frame.
    ASSERT_TRUE(NewRenderedProject());
    ASSERT_TRUE(DrawRectangle(40, 40, 140, 100));
    g_script.answers.push_back(2);
    SendMessageW(window, WM_CLOSE, 0, 0);
    shelltest::Pump();
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(CountDocuments(editor), 1);
}

namespace {

// The process's committed private memory, in megabytes.
double CommittedMb()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return static_cast<double>(counters.PagefileUsage) / (1024.0 * 1024.0);
}

} // namespace

// What a closed document held (its renders, recovery copy, undo steps, canvas pictures) goes with it:
// opening, editing and closing a large project again and again does not make the program grow.
TEST_F(EditorDocumentLifeTest, ClosingALargeProjectGivesBackItsMemory)
{
    const std::wstring path = Folder() + L"\\good.qvl";
    {
        ProjectDocument document(L"good");
        document.AddProject(new Project(L"Large", 4000, 3000, 72, 0xFFFFFFFF, true));
        LNullTaskContext task;
        ASSERT_EQ(SaveProjectFileCopy(document, &task, path.c_str()), 0);
    }
    double afterFirstClose = 0;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(editor.OpenFile(path.c_str(), false, false, false));
        ASSERT_TRUE(Settled());
        ASSERT_TRUE(DrawRectangle(400, 300, 2400, 1800));
        g_script.answers.push_back(1); // Don't Save
        Command(kCmdClose);
        ASSERT_EQ(CountDocuments(editor), 0);
        shelltest::Pump();
        const double now = CommittedMb();
        if (round == 0)
            afterFirstClose = now;
        else
            EXPECT_LT(now, afterFirstClose + 20.0) << "first close " << afterFirstClose << " MB, now " << now;
    }
}

// The picture roads give back what they held too: a large picture opened as its own document, inserted
// into a project or a shape given a drop shadow, each closed again and again.
TEST_F(EditorDocumentLifeTest, ClosingAfterLargePicturesAndEffectsGivesBackTheMemory)
{
    InstallImageFileCodecs();
    const std::wstring png = Folder() + L"\\wide.png";
    {
        LImage picture;
        picture.Create(0, 4000, 3000);
        picture.Fill(0xFF3366CCu);
        ASSERT_TRUE(LImage::SaveToFile(picture, png.c_str()));
    }
    const struct {
        const char* road;
        std::function<bool()> open;
    } roads[] = {
            {"open a picture", [&] { return editor.OpenFile(png.c_str(), false, false, false) && Settled(); }},
            {"insert a picture",
             [&] {
                 if (!NewRenderedProject())
                     return false;
                 editor.InsertImages({png}, false);
                 return Settled() && CountElements(CurrentLayer()) == 1;
             }},
            {"drop shadow",
             [&] {
                 if (!NewRenderedProject() || !DrawRectangle(40, 40, 400, 300))
                     return false;
                 Command(kCmdDropShadow);
                 return Settled();
             }},
    };
    for (const auto& road : roads) {
        double afterFirstClose = 0;
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(std::string(road.road) + " " + std::to_string(round));
            ASSERT_TRUE(road.open());
            g_script.answers.push_back(1); // Don't Save
            Command(kCmdClose);
            ASSERT_EQ(CountDocuments(editor), 0);
            shelltest::Pump();
            const double now = CommittedMb();
            if (round == 0)
                afterFirstClose = now;
            else
                EXPECT_LT(now, afterFirstClose + 20.0) << "first close " << afterFirstClose << " MB, now " << now;
        }
    }
}

namespace {

std::wstring g_answeredPath;
bool AnswerPath(HWND, const wchar_t*, wchar_t* path, wchar_t*, const wchar_t*)
{
    ++g_browseCalls;
    wcsncpy(path, g_answeredPath.c_str(), MAX_PATH - 1);
    return true;
}

// The elements of every layer of the project file at the path; -1 when it does not read.
int CountSavedElements(const std::wstring& path)
{
    ProjectDocument document(L"saved");
    if (LoadProjectFromFile(nullptr, &document, path.c_str()) != 0 || !document.currentProject)
        return -1;
    int count = 0;
    for (const Layer* layer = document.currentProject->layers; layer; layer = layer->next)
        count += CountElements(layer);
    return count;
}

} // namespace

TEST_F(EditorDocumentLifeTest, SaveInTheCloseQuestionWritesTheFileAndListsItFirst)
{
    SaveProbes probes;
    probes.browseSavePath = AnswerPath;
    InstallSaveProbes(probes);
    g_answeredPath = Folder() + L"\\kept.qvl";
    // Never saved: Save As asks for the path.
    ASSERT_TRUE(NewRenderedProject());
    ASSERT_TRUE(DrawRectangle(40, 40, 140, 100));
    g_script.answers.push_back(0); // "Save"
    Command(kCmdClose);
    EXPECT_EQ(g_browseCalls, 1);
    EXPECT_EQ(CountDocuments(editor), 0);
    EXPECT_EQ(CountSavedElements(g_answeredPath), 1);
    wchar_t first[MAX_PATH] = {};
    ASSERT_TRUE(ReadRecentFile(0, first));
    EXPECT_EQ(g_answeredPath, first);

    // Saved before: Save writes the same file without asking, and the file goes first again.
    ASSERT_TRUE(editor.OpenFile(g_answeredPath.c_str(), false, false, false));
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(DrawRectangle(200, 40, 260, 100));
    AddRecentFile(L"C:\\elsewhere.png");
    g_script.answers.push_back(0);
    Command(kCmdClose);
    EXPECT_EQ(g_browseCalls, 1);
    EXPECT_EQ(CountDocuments(editor), 0);
    EXPECT_EQ(CountSavedElements(g_answeredPath), 2);
    ASSERT_TRUE(ReadRecentFile(0, first));
    EXPECT_EQ(g_answeredPath, first);
}

TEST_F(EditorDocumentLifeTest, RecoveryReopensDeletesWhatOpenedAndNamesWhatItKept)
{
    SetRecoveryFolderForTesting(Folder().c_str());
    WriteProjectFile(Folder() + L"\\good.qvl");
    WriteBytes(Folder() + L"\\bad.qvl", "lsdf broken");
    WriteBytes(Folder() + L"\\other.txt", "left alone");
    // The question comes while the start screen holds the command states back.
    editor.SetStartScreenShown(true);
    g_script.answers.push_back(0); // "Recover My Projects"
    const int refreshes = editor.CommandStateRefreshes();
    EXPECT_TRUE(editor.RecoverUnsavedProjects(window));
    // The command bar follows the reopened project at once: its states are refreshed with the screen gone.
    EXPECT_GT(editor.CommandStateRefreshes(), refreshes);
    ASSERT_EQ(g_script.questions.size(), 1u);
    EXPECT_EQ(g_script.titles[0], L"File Recovery");
    EXPECT_EQ(CountDocuments(editor), 1);
    ASSERT_NE(editor.CurrentDocument(), nullptr);
    EXPECT_TRUE(editor.CurrentDocument()->fromRecovery);
    EXPECT_FALSE(FileExists(Folder() + L"\\good.qvl"));
    EXPECT_TRUE(FileExists(Folder() + L"\\bad.qvl"));
    EXPECT_TRUE(FileExists(Folder() + L"\\other.txt"));
    ASSERT_EQ(g_script.messages.size(), 1u);
    EXPECT_NE(g_script.messages[0].find(L"bad.qvl"), std::wstring::npos);
    EXPECT_EQ(g_script.messages[0].find(L"good.qvl"), std::wstring::npos);
    // Once per run: the kept file is not offered again at the next tick.
    EXPECT_FALSE(editor.RecoverUnsavedProjects(window));
    EXPECT_EQ(g_script.questions.size(), 1u);
}

// A copy written after the last save (or for a picture never changed) goes when its tab closes without a
// question, and with every document at a clean exit: the next run offers nothing back.
TEST_F(EditorDocumentLifeTest, ClosingWithoutAQuestionDeletesTheRecoveryCopy)
{
    const std::wstring copies[] = {Folder() + L"\\copy.qvl", Folder() + L"\\kept.qvl", Folder() + L"\\second.qvl"};
    for (const std::wstring& copy : copies) {
        ASSERT_TRUE(NewRenderedProject());
        WriteBytes(copy, "copy");
        wcsncpy(editor.CurrentDocument()->recoveryPath, copy.c_str(), MAX_PATH - 1);
    }
    Command(kCmdClose);
    EXPECT_FALSE(FileExists(copies[2]));
    EXPECT_TRUE(FileExists(copies[0]));
    EXPECT_TRUE(editor.CloseAllDocuments());
    EXPECT_TRUE(g_script.questions.empty());
    EXPECT_FALSE(FileExists(copies[0]));
    EXPECT_FALSE(FileExists(copies[1]));
}

TEST_F(EditorDocumentLifeTest, AnEmptyRecoveryCopyIsDeletedWithoutBeingOffered)
{
    // Only an empty copy (a name reserved by a run that ended before its first copy): no question.
    SetRecoveryFolderForTesting(Folder().c_str());
    WriteBytes(Folder() + L"\\empty.qvl", "");
    EXPECT_FALSE(editor.RecoverUnsavedProjects(window));
    EXPECT_TRUE(g_script.questions.empty());
    EXPECT_TRUE(g_script.messages.empty());
    EXPECT_FALSE(FileExists(Folder() + L"\\empty.qvl"));
}

TEST_F(EditorDocumentLifeTest, AnEmptyRecoveryCopyBesideARealOneIsNeitherOpenedNorNamed)
{
    SetRecoveryFolderForTesting(Folder().c_str());
    WriteProjectFile(Folder() + L"\\good.qvl");
    WriteBytes(Folder() + L"\\empty.qvl", "");
    g_script.answers.push_back(0); // "Recover My Projects"
    EXPECT_TRUE(editor.RecoverUnsavedProjects(window));
    EXPECT_EQ(g_script.questions.size(), 1u);
    EXPECT_EQ(CountDocuments(editor), 1);
    EXPECT_TRUE(g_script.messages.empty());
    EXPECT_FALSE(FileExists(Folder() + L"\\good.qvl"));
    EXPECT_FALSE(FileExists(Folder() + L"\\empty.qvl"));
}

TEST_F(EditorDocumentLifeTest, DeclinedRecoveryDeletesEveryCopy)
{
    SetRecoveryFolderForTesting(Folder().c_str());
    WriteProjectFile(Folder() + L"\\good.qvl");
    WriteProjectFile(Folder() + L"\\second.qvl");
    g_script.answers.push_back(1); // "Don't Recover"
    EXPECT_FALSE(editor.RecoverUnsavedProjects(window));
    EXPECT_EQ(g_script.questions.size(), 1u);
    EXPECT_EQ(CountDocuments(editor), 0);
    EXPECT_FALSE(FileExists(Folder() + L"\\good.qvl"));
    EXPECT_FALSE(FileExists(Folder() + L"\\second.qvl"));
    EXPECT_TRUE(g_script.messages.empty());
}

TEST_F(EditorDocumentLifeTest, CropRectanglesAreClippedToTheCanvas)
{
    ASSERT_TRUE(NewRenderedProject());
    const int width = CurrentProject()->width;
    const int height = CurrentProject()->height;
    const struct {
        float left, top, right, bottom;
        bool crops;
    } refused[] = {
            {50, 50, 40, 80, false},                                  // inverted
            {-30, -30, 0, 50, false},                                 // ends at the canvas edge
            {static_cast<float>(width), 0, width + 50.0f, 50, false}, // right of the canvas
    };
    for (const auto& row : refused)
        EXPECT_FALSE(editor.CropToRectangle(row.left, row.top, row.right, row.bottom));
    EXPECT_EQ(CurrentProject()->history.GetCount(), 0u);
    ASSERT_TRUE(editor.CropToRectangle(-20, 10, 300, height + 40.0f));
    Settled();
    EXPECT_EQ(CurrentProject()->width, 300);
    EXPECT_EQ(CurrentProject()->height, height - 10);
    EXPECT_EQ(NewestStep(), L"Crop");
}

namespace {

// A drop of the names as the shell hands it over (DROPFILES and a double-terminated wide list).
HDROP MakeDrop(const std::vector<std::wstring>& names)
{
    size_t units = 1;
    for (const std::wstring& name : names)
        units += name.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + units * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(GlobalLock(block));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    auto* text = reinterpret_cast<wchar_t*>(reinterpret_cast<uint8_t*>(files) + sizeof(DROPFILES));
    for (const std::wstring& name : names) {
        std::memcpy(text, name.c_str(), name.size() * sizeof(wchar_t));
        text += name.size() + 1;
    }
    GlobalUnlock(block);
    return static_cast<HDROP>(block);
}

std::vector<std::wstring> g_inserted;
int g_insertCalls = 0;
void RecordInsert(EditorWindow&, const LStringArray& paths)
{
    ++g_insertCalls;
    for (uint32_t i = 0; i < paths.GetCount(); ++i)
        g_inserted.push_back(paths.GetAt(i));
}

} // namespace

TEST_F(EditorDocumentLifeTest, DroppedNamesAreReadWholeAndInsertedTogether)
{
    const std::wstring longName = Folder() + L"\\" + std::wstring(300, L'n') + L".png";
    const std::vector<std::wstring> names = {Folder() + L"\\a.png", longName, Folder() + L"\\c.png"};
    // Without a project each file is opened: the long name reaches the opening whole.
    HDROP drop = MakeDrop(names);
    editor.OnFilesDropped(drop);
    GlobalFree(drop);
    ASSERT_EQ(editor.ReceivedPaths().size(), 3u);
    EXPECT_EQ(editor.ReceivedPaths()[1], longName);

    // With a project the three are one insert.
    g_inserted.clear();
    g_insertCalls = 0;
    DocumentServices services;
    services.insertFiles = RecordInsert;
    InstallDocumentServices(services);
    ASSERT_TRUE(NewRenderedProject());
    drop = MakeDrop(names);
    editor.OnFilesDropped(drop);
    GlobalFree(drop);
    EXPECT_EQ(g_insertCalls, 1);
    EXPECT_EQ(g_inserted, names);
}

TEST_F(EditorDocumentLifeTest, ADroppedDamagedFileSaysSoAndTheOthersStillCome)
{
    InstallImageFileCodecs();
    const std::wstring wide = Folder() + L"\\wide.png";
    const std::wstring broken = Folder() + L"\\broken.png";
    const std::wstring small = Folder() + L"\\small.bmp";
    for (const auto& [path, width] : {std::pair{wide, 60}, std::pair{small, 30}}) {
        LImage picture;
        picture.Create(0, width, 20);
        picture.Fill(0xFF3366CCu);
        ASSERT_TRUE(LImage::SaveToFile(picture, path.c_str()));
    }
    WriteBytes(broken, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0DIHDR", 16));
    const std::vector<std::wstring> names = {wide, broken, small};
    const std::wstring failure = L"Failed to load image file " + broken + L".";

    // Without a project each good picture opens as its own document; the damaged one says so and opens
    // nothing.
    HDROP drop = MakeDrop(names);
    editor.OnFilesDropped(drop);
    GlobalFree(drop);
    Settled();
    EXPECT_EQ(CountDocuments(editor), 2);
    ASSERT_EQ(g_script.messages.size(), 1u);
    EXPECT_EQ(g_script.messages[0], L"Image Loading Failed: " + failure);
    ASSERT_NE(editor.CurrentDocument(), nullptr);
    EXPECT_EQ(editor.CurrentDocument()->path, small);

    // Onto the open project the good ones go in, each its own step; the damaged one says so.
    g_script.messages.clear();
    const int elements = CountElements(CurrentLayer());
    const uint32_t steps = CurrentProject()->history.GetCount();
    drop = MakeDrop(names);
    editor.OnFilesDropped(drop);
    GlobalFree(drop);
    Settled();
    EXPECT_EQ(CountDocuments(editor), 2);
    EXPECT_EQ(CountElements(CurrentLayer()), elements + 2);
    EXPECT_EQ(CurrentProject()->history.GetCount(), steps + 2);
    ASSERT_EQ(g_script.messages.size(), 1u);
    EXPECT_EQ(g_script.messages[0], L"Insert Image Failed: " + failure);
}

namespace {

struct ShareRecord {
    bool signIn = true;
    bool upload = true;
    std::wstring uploadedPath;
    bool fileExistedAtUpload = false;
    bool credentialsReady = false;
};
ShareRecord g_share;

bool FakeSignIn(ShareService, HWND, PhotoSharingCredentials& credentials)
{
    // The editor hands over its credentials, ready with the build's key and secret.
    g_share.credentialsReady = credentials.ready;
    return g_share.signIn;
}

bool FakeUpload(ShareService, const wchar_t* path, const wchar_t*, LTaskContext*, const PhotoSharingCredentials&)
{
    g_share.uploadedPath = path;
    g_share.fileExistedAtUpload = GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES;
    return g_share.upload;
}

} // namespace

TEST_F(EditorDocumentLifeTest, SharingReportsEachStepAndNeverLeavesItsPicture)
{
    InstallImageFileCodecs();
    ASSERT_TRUE(NewRenderedProject());
    DocumentServices services;
    services.signIn = FakeSignIn;
    services.upload = FakeUpload;
    InstallDocumentServices(services);
    const struct {
        int command;
        bool signIn, upload;
        const wchar_t* message;
    } rows[] = {
            {kCmdSaveToDropbox, false, true, L"Dropbox Authorization: Authorization Failed"},
            {kCmdSaveToGoogleDrive, true, false, L"Upload to Google Drive: Upload Failed"},
            {kCmdUploadToFlickr, true, true, L"Upload to Flickr: Upload Successful."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        g_share = ShareRecord();
        g_share.signIn = row.signIn;
        g_share.upload = row.upload;
        g_script.messages.clear();
        Command(row.command);
        ASSERT_EQ(g_script.messages.size(), 1u);
        EXPECT_EQ(g_script.messages[0], row.message);
        EXPECT_TRUE(g_share.credentialsReady);
        if (row.signIn) {
            ASSERT_FALSE(g_share.uploadedPath.empty());
            EXPECT_TRUE(g_share.fileExistedAtUpload);
            EXPECT_FALSE(FileExists(g_share.uploadedPath));
            EXPECT_NE(g_share.uploadedPath.find(L".jpg"), std::wstring::npos);
        }
    }
}

namespace {

int g_traceCalls = 0;
int g_tracedWidth = 0;
int FakeTrace(HWND, LImage& picture, LTaskContext*, Element** chain)
{
    ++g_traceCalls;
    g_tracedWidth = picture.format.width;
    Element* last = nullptr;
    for (float left : {10.0f, 50.0f}) {
        RectangleProperties record;
        record.bounds = {left, 10, left + 20, 30};
        auto* element = new RectangleElement(record);
        (last ? last->next : *chain) = element;
        last = element;
    }
    return 0;
}

} // namespace

TEST_F(EditorDocumentLifeTest, AutoTraceTurnsTheSelectedImageIntoPathsOnANewLayer)
{
    ASSERT_TRUE(NewRenderedProject());
    DocumentServices services;
    services.traceImage = FakeTrace;
    InstallDocumentServices(services);
    g_traceCalls = 0;
    // A shape selected: nothing is traced.
    ASSERT_TRUE(DrawRectangle(40, 40, 140, 100));
    editor.AutoTrace();
    Settled();
    EXPECT_EQ(g_traceCalls, 0);

    LImage picture;
    picture.Create(0, 120, 80);
    ASSERT_TRUE(picture.IsValid());
    editor.PastePicture(picture);
    Settled();
    ASSERT_NE(editor.Canvas()->GetActiveTool(), nullptr);
    ASSERT_EQ(editor.Canvas()->GetActiveTool()->GetKind(), 11);
    const uint32_t layers = CurrentProject()->CountLayers();
    editor.AutoTrace();
    Settled();
    EXPECT_EQ(g_traceCalls, 1);
    EXPECT_EQ(g_tracedWidth, 120);
    EXPECT_EQ(CurrentProject()->CountLayers(), layers + 1);
    EXPECT_EQ(CountElements(CurrentProject()->GetLastLayer()), 2);
    EXPECT_EQ(NewestStep(), L"Image Tracing Elements Creation");
}
