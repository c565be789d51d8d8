#include "document/project/SaveDispatch.h"

#include "testsupport/LayerTestElement.h"

#include "testsupport/ImageCodecsSession.h"
#include "document/drawing/EpsTargetMaker.h"
#include "document/drawing/PdfTargetMaker.h"
#include "document/drawing/SvgTargetMaker.h"
#include "document/bases/RasterTargetMaker.h"
#include "document/project/DocumentPrompts.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "document/records/EffectStyles.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LOptionalValue.h"
#include "foundation/system/FaultHooks.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/PixelFormat.h"
#include "targets/eps/EpsExportTarget.h"
#include "targets/raster/RasterTarget.h"
#include "targets/pdf/PdfExportTarget.h"
#include "targets/svg/SvgExportTarget.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/SettingsTestRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const bool kImageCodecsSaveDispatch = RegisterImageCodecsSession();

// What the fake probes answer and what they saw.
struct ProbeState {
    bool freeSpaceKnown = true;
    uint64_t freeBytes = UINT64_MAX;
    std::vector<int> lowDiskAnswers; // taken front first; give up when empty
    int lowDiskPrompts = 0;
    std::wstring browseAnswer; // empty: the dialog is cancelled
    int browses = 0;
    std::vector<std::wstring> messages;
};
ProbeState g_probe;

bool FakeFreeSpace(const wchar_t*, uint64_t* bytes)
{
    *bytes = g_probe.freeBytes;
    return g_probe.freeSpaceKnown;
}

int FakeLowDiskSpace(HWND, const wchar_t*, const wchar_t*, const wchar_t*)
{
    ++g_probe.lowDiskPrompts;
    if (g_probe.lowDiskAnswers.empty())
        return 0;
    int answer = g_probe.lowDiskAnswers.front();
    g_probe.lowDiskAnswers.erase(g_probe.lowDiskAnswers.begin());
    if (answer == 1)
        g_probe.freeBytes = UINT64_MAX; // the remedy freed the disk
    return answer;
}

bool FakeBrowse(HWND, const wchar_t*, wchar_t* path, wchar_t*, const wchar_t*)
{
    ++g_probe.browses;
    if (g_probe.browseAnswer.empty())
        return false;
    wcscpy(path, g_probe.browseAnswer.c_str());
    return true;
}

void FakeSaveFailed(const wchar_t* text)
{
    g_probe.messages.push_back(text);
}

class SaveDispatchTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        g_probe = ProbeState();
        SaveProbes probes;
        probes.getFreeSpace = FakeFreeSpace;
        probes.askLowDiskSpace = FakeLowDiskSpace;
        probes.browseSavePath = FakeBrowse;
        probes.showSaveFailed = FakeSaveFailed;
        m_oldProbes = InstallSaveProbes(probes);
        m_oldMaker = GetRasterTargetMaker();
        InstallRasterTargets();
        m_oldSvgMaker = InstallSvgTargetMaker(SvgTargetMaker());
        InstallSvgExportTargets();
        m_oldEpsMaker = InstallEpsTargetMaker(EpsTargetMaker());
        InstallEpsExportTargets();
        m_oldPdfMaker = InstallPdfTargetMaker(PdfTargetMaker());
        InstallPdfExportTargets();

        // Two layers: a test shape filling the canvas, and an empty layer above it.
        m_project = new Project(L"Poster", 40, 30, 72, 0xFF336699u, false);
        m_document.AddProject(m_project);
        Layer* bottom = new Layer(L"Shapes");
        bottom->AppendElement(new LayerTestElement(0xFF20A040u));
        m_project->AppendLayer(bottom);
        m_project->AppendLayer(new Layer(L"Top"));
        InitSaveRequest(&m_document, m_request);
        m_request.progress = &m_task;
    }
    void TearDown() override
    {
        SetSaveBufferWriteLimitForTesting(UINT32_MAX);
        SetPsdSaveWriteLimitForTesting(UINT32_MAX);
        InstallRasterTargetMaker(m_oldMaker);
        InstallSvgTargetMaker(m_oldSvgMaker);
        InstallEpsTargetMaker(m_oldEpsMaker);
        InstallPdfTargetMaker(m_oldPdfMaker);
        InstallSaveProbes(m_oldProbes);
        ScratchFolderTest::TearDown();
    }

    bool SaveTo(const wchar_t* name)
    {
        wcscpy(m_request.path, PathOf(name).c_str());
        return RunSaveRequest(m_request, false);
    }

    LayerTestElementKind m_kind;
    SaveProbes m_oldProbes;
    RasterTargetMaker m_oldMaker;
    SvgTargetMaker m_oldSvgMaker;
    EpsTargetMaker m_oldEpsMaker;
    PdfTargetMaker m_oldPdfMaker;
    ProjectDocument m_document{L"Poster"};
    Project* m_project = nullptr;
    LNullTaskContext m_task;
    SaveRequest m_request;
};

// The first bytes of each format the dispatcher writes.
struct ExtensionCase {
    const wchar_t* name;
    bool saved;
    const char* magic; // null: no file
    size_t magicLength;
    const wchar_t* message; // null: none
};

std::string Narrow(const wchar_t* text)
{
    return std::string(text, text + wcslen(text));
}

TEST_F(SaveDispatchTest, DispatchesByTheLowerCasedExtension)
{
    const ExtensionCase cases[] = {
            {L"picture.PNG", true, "\x89PNG", 4, nullptr},
            {L"picture.Jpeg", true, "\xFF\xD8\xFF", 3, nullptr},
            {L"picture.bmp", true, "BM", 2, nullptr},
            {L"picture.ico", true, "\0\0\1\0", 4, nullptr},
            {L"picture.psd", true, "8BPS", 4, nullptr},
            {L"picture.qvl", true, nullptr, 0, nullptr},
            {L"picture.jpe", false, nullptr, 0, nullptr},
            {L"picture", false, nullptr, 0, nullptr},
            {L"picture.svg", true, "<?xml version=\"1.0\" standalone=\"no\"?>", 37, nullptr},
            {L"picture.eps", true, "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 30\n", 46, nullptr},
            {L"picture.pdf", true, "%PDF-1.4", 8, nullptr},
    };
    for (const ExtensionCase& row : cases) {
        SCOPED_TRACE(Narrow(row.name));
        g_probe.messages.clear();
        EXPECT_EQ(row.saved, SaveTo(row.name));
        const std::string bytes = ReadWholeFile(PathOf(row.name));
        if (row.magic) {
            const std::string magic(row.magic, row.magicLength);
            EXPECT_EQ(magic, bytes.substr(0, magic.size()));
        } else if (!row.saved) {
            EXPECT_EQ("<missing>", bytes);
        }
        if (row.message) {
            ASSERT_EQ(1u, g_probe.messages.size());
            EXPECT_EQ(row.message, g_probe.messages[0]);
        } else {
            EXPECT_TRUE(g_probe.messages.empty());
        }
        if (row.saved) {
            EXPECT_EQ(PathOf(row.name), m_project->filePath);
        }
    }
}

TEST_F(SaveDispatchTest, SvgSaveWritesTheBackgroundAndOneGroupPerLayer)
{
    ASSERT_TRUE(SaveTo(L"poster.svg"));
    const std::string text = ReadWholeFile(PathOf(L"poster.svg"));
    EXPECT_NE(std::string::npos, text.find("<svg height=\"30\""));
    EXPECT_NE(std::string::npos, text.find("<rect fill=\"rgb(51,102,153)\" fill-opacity=\"1.000\" height=\"30\" "
                                           "id=\"background\" width=\"40\" x=\"0\" y=\"0\"/><g class=\"Shapes\">"))
            << text;
    EXPECT_NE(std::string::npos, text.find("<g class=\"Top\"/></svg>")) << text;
    EXPECT_TRUE(g_probe.messages.empty());
}

TEST_F(SaveDispatchTest, PdfSaveReplacesTheFileOnlyWhenWhole)
{
    const std::wstring path = WriteScratchFile(L"poster.pdf", "the old document");
    // Too little free space and no remedy: nothing is written and no temporary file stays.
    m_request.owner = GetDesktopWindow();
    g_probe.freeBytes = 0;
    g_probe.lowDiskAnswers.clear();
    EXPECT_FALSE(SaveTo(L"poster.pdf"));
    EXPECT_EQ("the old document", ReadWholeFile(path));
    EXPECT_EQ(std::vector<std::wstring>{L"poster.pdf"}, ListNames());

    g_probe.freeBytes = UINT64_MAX;
    ASSERT_TRUE(SaveTo(L"poster.pdf"));
    const std::string bytes = ReadWholeFile(path);
    EXPECT_EQ(0u, bytes.rfind("%PDF-1.4", 0));
    EXPECT_NE(std::string::npos, bytes.find("/MediaBox [0 0 40 30]"));
    EXPECT_EQ(std::vector<std::wstring>{L"poster.pdf"}, ListNames());
    EXPECT_TRUE(g_probe.messages.empty());
}

TEST_F(SaveDispatchTest, SavedProjectFileOpensWithItsLayers)
{
    ASSERT_TRUE(SaveTo(L"poster.qvl"));
    ProjectDocument* opened = nullptr;
    LNullTaskContext task;
    ASSERT_EQ(0, OpenProjectFile(&task, PathOf(L"poster.qvl").c_str(), &opened));
    ASSERT_NE(nullptr, opened);
    ASSERT_NE(nullptr, opened->currentProject);
    EXPECT_EQ(2u, opened->currentProject->CountLayers());
    EXPECT_EQ(40, opened->currentProject->width);
    delete opened;
}

TEST_F(SaveDispatchTest, SaveOfAFolderThatIsGoneFails)
{
    EXPECT_FALSE(SaveTo(L"gone\\picture.png"));
    EXPECT_TRUE(g_probe.messages.empty());
}

// A document of the companion animation program is written only to "_QVL" names (or as SVG, or into the
// user data folder); the path is taken either way, and an SVG copy goes into the user data folder.
TEST_F(SaveDispatchTest, HandOffDocumentsWriteOnlyMarkedTargets)
{
    m_document.handOff = true;
    EXPECT_TRUE(SaveTo(L"plain.png"));
    EXPECT_EQ("<missing>", ReadWholeFile(PathOf(L"plain.png")));
    EXPECT_EQ(PathOf(L"plain.png"), m_project->filePath);
    EXPECT_TRUE(SaveTo(L"anim_QVL.png"));
    EXPECT_EQ("\x89PNG", ReadWholeFile(PathOf(L"anim_QVL.png")).substr(0, 4));
    EXPECT_EQ(L".png", std::wstring(m_request.extension)) << "the request is given back as it was";
    EXPECT_TRUE(g_probe.messages.empty());
    wchar_t userData[kPathChars];
    wchar_t copy[kPathChars];
    GetUserDataFolder(userData);
    CombinePath(copy, userData, L"anim", L"_QVL.svg");
    EXPECT_EQ("<?xml", ReadWholeFile(copy).substr(0, 5));
    DeleteFileW(copy);
    CombinePath(copy, userData, L"plain", L"_QVL.svg");
    DeleteFileW(copy);
}

TEST_F(SaveDispatchTest, SaveAsAlwaysAsksAndSaveKeepsThePath)
{
    wcscpy(m_request.path, PathOf(L"kept.qvl").c_str());
    g_probe.browseAnswer = PathOf(L"chosen.png");
    m_request.owner = GetDesktopWindow();
    EXPECT_TRUE(RunSaveRequest(m_request, false));
    EXPECT_EQ(0, g_probe.browses);
    EXPECT_TRUE(RunSaveRequest(m_request, true));
    EXPECT_EQ(1, g_probe.browses);
    EXPECT_EQ(L".png", std::wstring(m_request.extension));
    EXPECT_EQ("\x89PNG", ReadWholeFile(PathOf(L"chosen.png")).substr(0, 4));

    // A document opened from a recovery copy asks on every save; a cancelled dialog saves nothing.
    m_document.fromRecovery = true;
    g_probe.browseAnswer.clear();
    EXPECT_FALSE(RunSaveRequest(m_request, false));
    EXPECT_EQ(2, g_probe.browses);
}

// A save of 5,000 bytes needs 4 KB (bytes shifted right by 10); the prompt shows unless the free KB
// are greater than that.
TEST_F(SaveDispatchTest, FreeSpaceCheckPromptsOnlyWhenTheDiskIsTooFull)
{
    struct Row {
        bool known;
        uint64_t freeBytes;
        bool withOwner;
        FreeSpaceAnswer expected;
        int prompts;
    } rows[] = {
            {true, 4 * 1024, true, FreeSpaceAnswer::GiveUp, 1},     // 4 KB free: prompt, given up
            {true, 5 * 1024 - 1, true, FreeSpaceAnswer::GiveUp, 1}, // still 4 KB once shifted
            {true, 6 * 1024, true, FreeSpaceAnswer::GoAhead, 0},    // 6 KB free: written
            {false, 0, true, FreeSpaceAnswer::GoAhead, 0},          // unknown counts as unlimited
            {true, 0, false, FreeSpaceAnswer::GoAhead, 0},          // no owner, no prompt
    };
    wcscpy(m_request.path, PathOf(L"poster.qvl").c_str());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.freeBytes);
        g_probe.freeSpaceKnown = row.known;
        g_probe.freeBytes = row.freeBytes;
        g_probe.lowDiskPrompts = 0;
        m_request.owner = row.withOwner ? GetDesktopWindow() : nullptr;
        EXPECT_EQ(row.expected, CheckFreeSpaceForSave(m_request, 5000 >> 10));
        EXPECT_EQ(row.prompts, g_probe.lowDiskPrompts);
    }

    // After the prompt freed space, the check runs again and goes ahead.
    g_probe.freeBytes = 1024;
    g_probe.lowDiskAnswers = {1};
    EXPECT_EQ(FreeSpaceAnswer::GoAhead, CheckFreeSpaceForSave(m_request, 4));
}

TEST_F(SaveDispatchTest, FullDiskWritesNothingAndSavingElsewhereSucceeds)
{
    m_request.owner = GetDesktopWindow();
    g_probe.freeBytes = 0;
    for (const wchar_t* name : {L"full.qvl", L"full.png", L"full.psd"}) {
        SCOPED_TRACE(Narrow(name));
        EXPECT_FALSE(SaveTo(name));
        EXPECT_EQ("<missing>", ReadWholeFile(PathOf(name)));
    }
    EXPECT_EQ(3, g_probe.lowDiskPrompts);
    EXPECT_TRUE(ListNames().empty()) << "no temporary file may stay behind";

    // "Choose a different location": the dialog's path is saved to and becomes the project's path.
    g_probe.lowDiskAnswers = {3};
    g_probe.browseAnswer = PathOf(L"elsewhere.qvl");
    g_probe.freeBytes = 0;
    SaveProbes probes = GetSaveProbes();
    probes.getFreeSpace = [](const wchar_t* path, uint64_t* bytes) {
        *bytes = wcsstr(path, L"elsewhere") ? UINT64_MAX : 0;
        return true;
    };
    InstallSaveProbes(probes);
    EXPECT_TRUE(SaveTo(L"full.qvl"));
    EXPECT_EQ("<missing>", ReadWholeFile(PathOf(L"full.qvl")));
    EXPECT_NE("<missing>", ReadWholeFile(PathOf(L"elsewhere.qvl")));
    EXPECT_EQ(PathOf(L"elsewhere.qvl"), m_project->filePath);
}

TEST_F(SaveDispatchTest, WriteFailureMidFileLeavesTheOldFileIdentical)
{
    for (const wchar_t* name : {L"old.qvl", L"old.psd", L"old.svg"}) {
        const std::string old = "the previous contents of this file";
        WriteScratchFile(name, old);
        SetSaveBufferWriteLimitForTesting(100);
        SetPsdSaveWriteLimitForTesting(100);
        EXPECT_FALSE(SaveTo(name));
        EXPECT_EQ(old, ReadWholeFile(PathOf(name)));
        SetSaveBufferWriteLimitForTesting(UINT32_MAX);
        SetPsdSaveWriteLimitForTesting(UINT32_MAX);
        EXPECT_TRUE(SaveTo(name));
        EXPECT_NE(old, ReadWholeFile(PathOf(name)));
    }
    ASSERT_EQ(2u, g_probe.messages.size()) << "the PSD and SVG writers' failures show their messages";
    EXPECT_EQ(L"Error encountered while trying to save SVG file.", g_probe.messages[1]);
    EXPECT_EQ(3u, ListNames().size()) << "no temporary file may stay behind";
}

TEST_F(SaveDispatchTest, StoppedPsdSaveLeavesTheOldFile)
{
    const std::string old = "old";
    WriteScratchFile(L"stop.psd", old);
    struct StopAfter : LNullTaskContext {
        int checks = 0;
        bool IsStopRequested() override { return ++checks > 3; }
    } stopping;
    m_request.progress = &stopping;
    wcscpy(m_request.path, PathOf(L"stop.psd").c_str());
    wcscpy(m_request.extension, L".psd");
    EXPECT_EQ(1, SaveAsLayeredPsd(m_request, &stopping));
    EXPECT_EQ(old, ReadWholeFile(PathOf(L"stop.psd")));
    EXPECT_EQ(1u, ListNames().size());
}

// The progress window itself is the shell's (DocumentPromptWindowsTests); without it installed, a save
// with an owner runs without a window.
TEST_F(SaveDispatchTest, WithoutAProgressObjectTheSaveNeedsAnOwner)
{
    m_request.progress = nullptr;
    EXPECT_FALSE(SaveTo(L"nowindow.png"));
    ASSERT_EQ(1u, g_probe.messages.size());
    EXPECT_EQ(L"Error encountered while trying to save file.", g_probe.messages[0]);

    const DocumentPrompts* old = InstallDocumentPrompts(nullptr);
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr, nullptr,
                                 nullptr);
    ASSERT_NE(nullptr, owner);
    m_request.owner = owner;
    EXPECT_TRUE(SaveTo(L"nodialog.png"));
    EXPECT_EQ("\x89PNG", ReadWholeFile(PathOf(L"nodialog.png")).substr(0, 4));
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
    InstallDocumentPrompts(old);
}

TEST(SaveDialogFilter, ListsEveryTypeWithItsFirstPattern)
{
    wchar_t filter[1024];
    wchar_t extension[16];
    BuildSaveDialogFilter(filter, extension);
    std::vector<std::wstring> parts;
    for (const wchar_t* p = filter; *p; p += wcslen(p) + 1)
        parts.push_back(p);
    ASSERT_EQ(18u, parts.size());
    EXPECT_EQ(L"Quorvel Project File (*.qvl)", parts[0]);
    EXPECT_EQ(L"JPEG Image (*.jpg, *.jpeg)", parts[4]);
    EXPECT_EQ(L"*.jpg", parts[5]);
    EXPECT_EQ(L"*.psd", parts[17]);
}

// The layer count of a PSD file's layer section (big-endian): after the 26-byte header come the colour
// mode data and the image resources, each behind its 32-bit length, then the section's length, the layer
// information's length and the count. -1 when the bytes end first.
int PsdLayerCount(const std::string& bytes)
{
    auto read32 = [&](size_t at) -> int64_t {
        if (at + 4 > bytes.size())
            return -1;
        const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
        return (int64_t(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    };
    size_t at = 26;
    for (int block = 0; block < 2; ++block) {
        int64_t length = read32(at);
        if (length < 0)
            return -1;
        at += 4 + static_cast<size_t>(length);
    }
    at += 8;
    if (at + 2 > bytes.size())
        return -1;
    return static_cast<int16_t>((uint8_t(bytes[at]) << 8) | uint8_t(bytes[at + 1]));
}

TEST_F(SaveDispatchTest, LayeredPsdHasABackgroundLayerOnlyForAVisibleBackground)
{
    ASSERT_TRUE(SaveTo(L"opaque.psd"));
    EXPECT_EQ(3, std::abs(PsdLayerCount(ReadWholeFile(PathOf(L"opaque.psd")))));
    m_project->background = 0x00336699u;
    ASSERT_TRUE(SaveTo(L"clear.psd"));
    EXPECT_EQ(2, std::abs(PsdLayerCount(ReadWholeFile(PathOf(L"clear.psd")))));
}

class SaveDialogDefaultExtension : public SettingsTestRoot {};

// The dialog's default extension: the remembered type's code with the flag "Ietc" on (an index past the
// list means the project file), always the project file with it off.
TEST_F(SaveDialogDefaultExtension, FollowsTheRememberedTypeOnlyWithTheFlagOn)
{
    struct Row {
        const wchar_t* flags;
        int index;
        const wchar_t* expected;
    } rows[] = {
            {L"Ietc", 12, L"qvl"}, {L"Ietc", 8, L"psd"}, {L"Ietc", 2, L"jpg"},
            {L"Ietc", -1, L"qvl"}, {L"Ieto", 8, L"qvl"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        WriteSettingString(L"Software", L"SVar", row.flags);
        WriteSettingInt(L"Options", L"DefaultSaveAsFormatId", row.index);
        wchar_t filter[1024];
        wchar_t extension[16];
        BuildSaveDialogFilter(filter, extension);
        EXPECT_STREQ(row.expected, extension);
    }
}

// With QUORVEL_SAVE_INTEROP_OUT set, the dispatcher writes each image format there for
// save-interop.sh, which has ImageMagick's identify read them (the PSD's layers too).
TEST_F(SaveDispatchTest, WritesFilesForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_SAVE_INTEROP_OUT");
    if (!out)
        GTEST_SKIP() << "QUORVEL_SAVE_INTEROP_OUT is not set";
    const std::wstring folder(out, out + strlen(out));
    for (const wchar_t* name : {L"saved.png", L"saved.jpg", L"saved.bmp", L"saved.ico", L"saved.psd"}) {
        wcscpy(m_request.path, (folder + L"\\" + name).c_str());
        EXPECT_TRUE(RunSaveRequest(m_request, false));
    }
}

} // namespace

namespace {

// A shape with a drop shadow, drawn the way the rectangle kind draws one: the raster target cannot
// cast shadows yet and answers "not drawn".
class ShadowedShape : public LayerTestElement {
public:
    ShadowedShape() : LayerTestElement(0xFF102030u) { SetName(L"Boxed Title"); }
    int DrawVector(int* status, LTaskContext* task, DrawTarget* target) override
    {
        RectRecord record;
        record.Init();
        record.bounds = bounds;
        return target->CastRectShadow(status, task, &record);
    }
    void GetEffects(ShadowHolder& shadow, LOptionalValue&, GlowHolder&) const override
    {
        ShadowStyle style;
        shadow.Set(&style);
    }
};

std::vector<std::pair<std::wstring, std::wstring>> g_lastFailures;
void RecordFailure(const wchar_t* operation, const wchar_t* reason)
{
    g_lastFailures.emplace_back(operation, reason);
}

size_t CountOf(const std::string& bytes, const std::string& part)
{
    size_t count = 0;
    for (size_t at = bytes.find(part); at != std::string::npos; at = bytes.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(SaveDispatchTest, AnElementTheTargetCannotDrawIsNamedAndTheProjectFileStillSaves)
{
    Layer* shapes = m_project->layers;
    shapes->AppendElement(new ShadowedShape);
    LFaultHooks hooks = {};
    hooks.RecordLastFailure = RecordFailure;
    const LFaultHooks* oldHooks = InstallFaultHooks(&hooks);
    const std::wstring reason = L"The element \"Boxed Title\" (testshape) on layer \"Shapes\" could not be drawn: "
                                L"its drop shadow cannot be drawn yet.";
    struct Case {
        const wchar_t* name;
        const wchar_t* message;
    } cases[] = {
            {L"shadow.png", L"Error encountered while trying to save image file."},
            {L"shadow.jpg", L"Error encountered while trying to save image file."},
            {L"shadow.bmp", L"Error encountered while trying to save image file."},
            {L"shadow.ico", L"Error encountered while trying to save image file."},
            {L"shadow.psd", L"Error encountered while trying to save file."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.name));
        g_probe.messages.clear();
        g_lastFailures.clear();
        EXPECT_FALSE(SaveTo(c.name));
        EXPECT_EQ("<missing>", ReadWholeFile(PathOf(c.name)));
        ASSERT_EQ(1u, g_probe.messages.size());
        EXPECT_EQ(std::wstring(c.message) + L"\n\n" + reason, g_probe.messages[0]);
        ASSERT_EQ(1u, g_lastFailures.size());
        EXPECT_EQ(L"Save", g_lastFailures[0].first);
        EXPECT_EQ(reason, g_lastFailures[0].second);
    }
    InstallFaultHooks(oldHooks);

    // The project file keeps its elements; the layer that cannot be drawn goes without a picture
    // rather than with a stale one (only the empty top layer's picture is written).
    shapes->bitmap.Create(kPixelFormatBGRA32, 40, 30);
    g_probe.messages.clear();
    ASSERT_TRUE(SaveTo(L"shadow.qvl"));
    EXPECT_TRUE(g_probe.messages.empty());
    EXPECT_FALSE(shapes->bitmap.IsValid());
    EXPECT_EQ(1u, CountOf(ReadWholeFile(PathOf(L"shadow.qvl")), "\x89PNG"));
    ProjectDocument* opened = nullptr;
    LNullTaskContext task;
    ASSERT_EQ(0, OpenProjectFile(&task, PathOf(L"shadow.qvl").c_str(), &opened));
    ASSERT_NE(nullptr, opened);
    EXPECT_EQ(2u, opened->currentProject->layers->CountElements());
    delete opened;

    // Without the shadowed element the export goes through again.
    shapes->elements->next->visible = false;
    EXPECT_TRUE(SaveTo(L"plain.png"));
    EXPECT_TRUE(g_probe.messages.empty());
}
