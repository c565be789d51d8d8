// The editor's document commands on the frame: opening pictures and project files (damaged ones add
// nothing), inserting pictures, saving and the canvas-size commands.
#include "shell/documents/tests/DocumentFrameFixture.h"
#include "shell/tests/ShellFrameFixture.h"

#include "document/bases/Element.h"
#include "document/history/UndoAction.h"
#include "document/project/Layer.h"
#include "document/project/Project.h"
#include "document/project/ProjectDocument.h"
#include "document/project/ProjectFile.h"
#include "document/project/SaveDispatch.h"
#include "editor/canvas/CanvasView.h"
#include "editor/canvasarea/CanvasAreaWindow.h"
#include "editor/canvasarea/RulerWindow.h"
#include "elements/images/ImageElement.h"
#include "elements/images/ImageKinds.h"
#include "imaging/interop/ClipboardSession.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/LFile.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LMemory.h"
#include "foundation/settings/LSettings.h"
#include "imaging/LImage.h"
#include "shell/recent/RecentFiles.h"
#include "testsupport/ScratchFolder.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <array>
#include <atomic>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

using doctest::CountDocuments;
using doctest::CountElements;

namespace {

// The editor with its document windows answered by the test.
class DocumentEditor : public EditorWindow {
public:
    void ShowDocumentMessage(HWND, const wchar_t* text, const wchar_t* title) override
    {
        messages.push_back(std::wstring(title) + L": " + text);
    }
    bool BrowseOpenPath(wchar_t* path, wchar_t*) override
    {
        if (openAnswer.empty())
            return false;
        wcsncpy(path, openAnswer.c_str(), 259);
        return true;
    }
    bool BrowseInsertPaths(std::vector<std::wstring>& paths, wchar_t*) override
    {
        paths = insertAnswer;
        return !paths.empty();
    }
    bool AskCanvasSize(int32_t& width, int32_t& height, int& anchor) override
    {
        width = canvasAnswer[0];
        height = canvasAnswer[1];
        anchor = canvasAnswer[2];
        return canvasAnswer[0] > 0;
    }

    bool AskImageSize(int32_t& width, int32_t& height, int32_t& resolution) override
    {
        width = imageAnswer[0];
        height = imageAnswer[1];
        resolution = imageAnswer[2];
        return imageAnswer[0] > 0;
    }
    // The sheet's OK after the user switched the grid lines on.
    bool AskOptions(OptionsTabletInput*, const OptionsProjectFigures&) override
    {
        ++optionsShown;
        WriteSettingInt(L"Options", L"GridLines", 1);
        return true;
    }

    std::vector<std::wstring> messages;
    std::wstring openAnswer;
    std::vector<std::wstring> insertAnswer;
    std::array<int, 3> canvasAnswer = {0, 0, 0};
    std::array<int, 3> imageAnswer = {0, 0, 0};
    int optionsShown = 0;
};

// The name of the newest step of the current project's history.
std::wstring NewestStep(EditorWindow& editor)
{
    Project* project = editor.CurrentDocument() ? editor.CurrentDocument()->currentProject : nullptr;
    UndoAction* newest = project ? project->history.GetAt(project->history.undoneCount) : nullptr;
    wchar_t name[260] = {};
    if (newest)
        newest->GetName(name);
    return name;
}

std::wstring g_savePath;

// The scratch folder's whole-file reader.
struct SavedFileReader : ScratchFolderTest {
    using ScratchFolderTest::ReadWholeFile;
};

bool AnswerSavePath(HWND, const wchar_t*, wchar_t* path, wchar_t*, const wchar_t*)
{
    wcsncpy(path, g_savePath.c_str(), 259);
    return true;
}

class DocumentCommandsTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        ASSERT_TRUE(CreateUniqueTempFolder(m_folder));
        window = shelltest::CreateSeededFrame(editor, L"");
        ASSERT_NE(window, nullptr);
        editor.CreateMessageBar();
        shelltest::ShowFrameAt(window, 1000, 760);
        SaveProbes probes;
        probes.browseSavePath = AnswerSavePath;
        m_oldProbes = InstallSaveProbes(probes);
    }
    void TearDown() override
    {
        InstallSaveProbes(m_oldProbes);
        shelltest::CloseFrame(window);
        DeleteFolderRecursive(m_folder);
        SettingsTestRoot::TearDown();
    }
    std::wstring PathOf(const wchar_t* name) const { return std::wstring(m_folder) + L"\\" + name; }
    // A picture of the size filled with one colour, saved under the name.
    std::wstring WritePicture(const wchar_t* name, int width, int height)
    {
        LImage picture;
        picture.Create(0, width, height);
        picture.Fill(0xFF3366CCu);
        const std::wstring path = PathOf(name);
        EXPECT_TRUE(LImage::SaveToFile(picture, path.c_str()));
        return path;
    }
    bool Rendered()
    {
        return shelltest::PumpUntil([this] {
            return editor.Cycle() && !editor.Cycle()->IsRenderRunning() && editor.Cycle()->Jobs() == nullptr;
        });
    }
    Project* Current() { return editor.CurrentDocument() ? editor.CurrentDocument()->currentProject : nullptr; }

    DocumentEditor editor;
    HWND window = nullptr;
    wchar_t m_folder[MAX_PATH] = {};
    SaveProbes m_oldProbes;
};

// What the bar of the progress window "Loading File" showed, each position with whether the opened file
// was then an open document and the current one.
struct ProgressStep {
    int position;
    bool listed;
    bool current;
    bool operator==(const ProgressStep&) const = default;
};
std::vector<ProgressStep> g_loadingSteps;
EditorWindow* g_watchedEditor = nullptr;
std::wstring g_watchedPath;

LRESULT CALLBACK RecordLoadingProgress(int code, WPARAM wparam, LPARAM lparam)
{
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
    wchar_t title[40] = {};
    // The bar is set one past 99 first so that it shows the value at once; the step is the second.
    if (code == HC_ACTION && sent->message == PBM_SETPOS && sent->wParam <= 100 && g_watchedEditor &&
        GetWindowTextW(GetAncestor(sent->hwnd, GA_ROOT), title, 40) && wcscmp(title, L"Loading File") == 0) {
        ProgressStep step{static_cast<int>(sent->wParam), false, false};
        for (ProjectDocument* document = g_watchedEditor->Documents(); document; document = document->next)
            step.listed = step.listed || g_watchedPath == document->path;
        const ProjectDocument* current = g_watchedEditor->CurrentDocument();
        step.current = current && g_watchedPath == current->path;
        g_loadingSteps.push_back(step);
    }
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST_F(DocumentCommandsTest, PhotoOpensAsAProjectOfItsSizeWithOneImageAndNoStep)
{
    const std::wstring path = WritePicture(L"photo.jpg", 120, 80);
    g_loadingSteps.clear();
    g_watchedEditor = &editor;
    g_watchedPath = path;
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordLoadingProgress, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    const bool opened = editor.OpenFile(path.c_str(), true, false, false);
    UnhookWindowsHookEx(hook);
    g_watchedEditor = nullptr;
    ASSERT_TRUE(opened);
    // 0.4 while loading, rising no further than 0.5 with the loader; 0.5 with the project made, 0.75 once
    // it is an open document, 1.0 once it is current.
    ASSERT_GE(g_loadingSteps.size(), 4u);
    EXPECT_EQ(g_loadingSteps.front().position, 40);
    for (size_t i = 1; i < g_loadingSteps.size(); ++i)
        EXPECT_LE(g_loadingSteps[i - 1].position, g_loadingSteps[i].position) << i;
    const std::vector<ProgressStep> last(g_loadingSteps.end() - 3, g_loadingSteps.end());
    const std::vector<ProgressStep> expected = {{50, false, false}, {75, true, false}, {100, true, true}};
    EXPECT_EQ(last, expected);
    Project* project = Current();
    ASSERT_NE(project, nullptr);
    EXPECT_STREQ(L"photo", project->name);
    EXPECT_EQ(120, project->width);
    EXPECT_EQ(80, project->height);
    ASSERT_EQ(1, CountElements(project->layers));
    EXPECT_NE(dynamic_cast<ImageElement*>(project->layers->elements), nullptr);
    EXPECT_FALSE(editor.CurrentDocument()->CanUndo());
    wchar_t first[MAX_PATH] = {};
    ASSERT_TRUE(ReadRecentFile(0, first));
    EXPECT_STREQ(path.c_str(), first);
    EXPECT_TRUE(Rendered());
    // A PDF is not a picture yet: it says so and adds nothing.
    const std::wstring pdf = PathOf(L"pages.pdf");
    CopyFileW(path.c_str(), pdf.c_str(), FALSE);
    EXPECT_FALSE(editor.OpenFile(pdf.c_str(), true, false, false));
    ASSERT_EQ(1u, editor.messages.size());
    EXPECT_NE(editor.messages[0].find(L"Failed to load image file"), std::wstring::npos);
    EXPECT_EQ(1, CountDocuments(editor));
}

TEST_F(DocumentCommandsTest, SaveAsThenOpenBringsTheProjectBackAndDamagedCopiesAddNothing)
{
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(Current(), nullptr);
    ASSERT_TRUE(Rendered());
    g_savePath = PathOf(L"poster.qvl");
    ASSERT_TRUE(editor.SaveProject(true));
    EXPECT_STREQ(L"poster", Current()->name);
    EXPECT_STREQ(g_savePath.c_str(), editor.CurrentDocument()->path);
    const int32_t width = Current()->width;

    editor.openAnswer = g_savePath;
    SendMessageW(window, WM_COMMAND, kCmdOpen, 0);
    ASSERT_EQ(2, CountDocuments(editor));
    EXPECT_EQ(width, Current()->width);
    EXPECT_STREQ(g_savePath.c_str(), editor.CurrentDocument()->path);
    EXPECT_STREQ(g_savePath.c_str(), Current()->filePath);
    EXPECT_STREQ(L"poster", Current()->name);
    ASSERT_TRUE(Rendered());

    // Every cut of the file and a bit flipped in every stride of bytes: never a fault, and a cut never
    // adds a document. A flip that leaves a well-formed file (a changed value) may open.
    const std::string whole = SavedFileReader::ReadWholeFile(g_savePath);
    ASSERT_GT(whole.size(), 16u);
    const std::wstring damaged = PathOf(L"damaged.qvl");
    const size_t step = whole.size() > 60 ? whole.size() / 30 : 1;
    for (size_t cut = 0; cut < whole.size(); cut += step) {
        SaveBufferToFile(damaged.c_str(), whole.data(), static_cast<uint32_t>(cut));
        EXPECT_FALSE(editor.OpenFile(damaged.c_str(), false, false, false)) << cut;
        EXPECT_EQ(2, CountDocuments(editor)) << cut;
    }
    // Each damaged file says so once, by name.
    EXPECT_EQ(editor.messages.size(), (whole.size() + step - 1) / step);
    for (const std::wstring& message : editor.messages)
        EXPECT_EQ(L"Error: Failed to read file.\n\n" + damaged + L" is damaged or is not a project file.", message);
    for (size_t at = 0; at < whole.size(); at += step) {
        std::string flipped = whole;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x40);
        SaveBufferToFile(damaged.c_str(), flipped.data(), static_cast<uint32_t>(flipped.size()));
        const int before = CountDocuments(editor);
        const bool opened = editor.OpenFile(damaged.c_str(), false, false, false);
        EXPECT_EQ(before + (opened ? 1 : 0), CountDocuments(editor)) << at;
        Rendered();
    }
}

TEST_F(DocumentCommandsTest, DamagedPicturesAndSvgFilesSayWhyAndAddNoDocument)
{
    const std::string png = SavedFileReader::ReadWholeFile(WritePicture(L"whole.png", 40, 30));
    ASSERT_GT(png.size(), 60u);
    // A BMP header that claims 60000 x 60000 pixels over a few bytes of data.
    std::string bmp("BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00"
                    "\x60\xEA\x00\x00\x60\xEA\x00\x00\x01\x00\x20\x00\x00\x00\x00\x00",
                    34);
    bmp.append(20, '\x7F');
    const char* svgHead = "<svg xmlns=\"http://www.w3.org/2000/svg\" ";
    const struct {
        const wchar_t* name;
        std::string bytes;
        const wchar_t* message; // the start of the message shown
        bool named;             // the message names the file after its start
    } cases[] = {
            {L"cut.png", png.substr(0, png.size() / 2), L"Image Loading Failed: Failed to load image file ", true},
            {L"noise.jpg", std::string(300, '\x5A'), L"Image Loading Failed: Failed to load image file ", true},
            // Refused on the size its header declares, before it is decoded.
            {L"claims.bmp", bmp, L"Not enough memory: There is not enough available memory to load an image that large",
             false},
            {L"empty.svg", std::string(), L"Failed to Load Image: Unable to load the SVG file", false},
            // Cut inside the root's attributes, and cut after a whole shape: what was read is not opened.
            {L"cut.svg", std::string(svgHead) + "wid", L"Error: Unable to load the SVG file ", true},
            {L"shape-cut.svg",
             std::string(svgHead) + "width=\"40\" height=\"30\"><rect width=\"5\" height=\"5\"/><g><circle r=\"4\"",
             L"Error: Unable to load the SVG file ", true},
            {L"huge.svg",
             std::string(svgHead) + "width=\"90000000\" height=\"90000000\"><rect width=\"5\" height=\"5\"/></svg>",
             L"Error: Project dimension is too large.", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        editor.messages.clear();
        const std::wstring path = PathOf(c.name);
        ASSERT_TRUE(SaveBufferToFile(path.c_str(), c.bytes.data(), static_cast<uint32_t>(c.bytes.size())));
        EXPECT_FALSE(editor.OpenFile(path.c_str(), true, false, false));
        EXPECT_EQ(0, CountDocuments(editor));
        ASSERT_EQ(1u, editor.messages.size());
        EXPECT_EQ(0u, editor.messages[0].find(c.message)) << editor.messages[0];
        if (c.named) {
            EXPECT_EQ(std::wcslen(c.message), editor.messages[0].find(path)) << editor.messages[0];
        }
    }
}

// The largest block asked of LMalloc while the observer is installed.
std::atomic<size_t> g_openLargestRequest{0};
bool NoteOpenRequest(size_t size)
{
    size_t seen = g_openLargestRequest.load();
    while (size > seen && !g_openLargestRequest.compare_exchange_weak(seen, size)) {
    }
    return true;
}

uint64_t g_openAvailableMemory = 0;
uint64_t OpenAvailableMemory()
{
    return g_openAvailableMemory;
}

TEST_F(DocumentCommandsTest, PicturesTooLargeToEditAreRefusedBeforeTheyAreDecoded)
{
    // A PNG whose header declares 20000 x 20000 pixels (1.6 GB as a picture): no pixel memory is
    // taken, no document is made, and the message says why.
    std::string huge("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR\0\0\x4E\x20\0\0\x4E\x20\x08\x06\0\0\0", 29);
    huge.append(4, '\0'); // the chunk's CRC, never read
    const std::wstring hugePath = PathOf(L"huge-declared.png");
    ASSERT_TRUE(SaveBufferToFile(hugePath.c_str(), huge.data(), static_cast<uint32_t>(huge.size())));
    g_openLargestRequest = 0;
    const AllocationObserver previousObserver = SetAllocationObserverForTesting(NoteOpenRequest);
    EXPECT_FALSE(editor.OpenFile(hugePath.c_str(), true, false, false));
    SetAllocationObserverForTesting(previousObserver);
    EXPECT_EQ(0, CountDocuments(editor));
    ASSERT_EQ(1u, editor.messages.size());
    EXPECT_EQ(L"Not enough memory: There is not enough available memory to load an image that large",
              editor.messages[0]);
    EXPECT_LT(g_openLargestRequest.load(), size_t(16) << 20);

    // The rule follows the memory the system reports: a 400 x 300 picture needs 400 x 300 x 48 bytes
    // of canvas within half of it.
    const std::wstring small = WritePicture(L"small-open.png", 400, 300);
    const AvailableMemoryQuery previousQuery = SetAvailableMemoryQueryForTesting(OpenAvailableMemory);
    g_openAvailableMemory = uint64_t(400) * 300 * 48 * 2 - 1;
    editor.messages.clear();
    EXPECT_FALSE(editor.OpenFile(small.c_str(), true, false, false));
    EXPECT_EQ(0, CountDocuments(editor));
    EXPECT_EQ(1u, editor.messages.size());
    g_openAvailableMemory = uint64_t(400) * 300 * 48 * 2;
    EXPECT_TRUE(editor.OpenFile(small.c_str(), true, false, false));
    SetAvailableMemoryQueryForTesting(previousQuery);
    EXPECT_EQ(1, CountDocuments(editor));
}

TEST_F(DocumentCommandsTest, AClipboardBitmapThatClaimsMoreThanItHoldsMakesNothing)
{
    // The clipboard is the test's alone while it runs (test programs run side by side).
    LNamedMutex clipboardLock(L"QuorvelTestClipboard");
    ASSERT_TRUE(clipboardLock.Lock(60000));
    struct Unlock {
        LNamedMutex& mutex;
        ~Unlock() { mutex.Unlock(); }
    } unlock{clipboardLock};
    // A CF_DIB whose header claims 60000 x 60000 pixels of 32 bits over 64 bytes of pixels.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = 60000;
    header.biHeight = 60000;
    header.biPlanes = 1;
    header.biBitCount = 32;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(header) + 64);
    ASSERT_NE(block, nullptr);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
    std::memcpy(bytes, &header, sizeof(header));
    std::memset(bytes + sizeof(header), 0x7F, 64);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(window));
    EmptyClipboard();
    ASSERT_NE(SetClipboardData(CF_DIB, block), nullptr);
    CloseClipboard();

    // No project from it: it says so and adds no document.
    SendMessageW(window, WM_COMMAND, kCmdNewProjectFromClipboard, 0);
    EXPECT_EQ(0, CountDocuments(editor));
    ASSERT_EQ(1u, editor.messages.size());
    EXPECT_EQ(L"Paste Image: Invalid Image from Clipboard", editor.messages[0]);
    // Pasted into a project it adds nothing.
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(Current(), nullptr);
    ASSERT_TRUE(Rendered());
    const uint32_t steps = Current()->history.GetCount();
    editor.Paste();
    EXPECT_EQ(0, CountElements(editor.Selection().CurrentLayer()));
    EXPECT_EQ(steps, Current()->history.GetCount());
}

TEST_F(DocumentCommandsTest, InsertPlacesTheLargePictureAndGoesOnPastAMissingFile)
{
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(Current(), nullptr);
    ASSERT_TRUE(Rendered());
    Current()->width = 1000;
    Current()->height = 1000;
    // A damaged picture says so once, in the insert's own words, and the others go in.
    const std::wstring damaged = PathOf(L"damaged.png");
    ASSERT_TRUE(SaveBufferToFile(damaged.c_str(), "\x89PNG\r\n\x1a\n\0\0", 10));
    editor.insertAnswer = {WritePicture(L"wide.png", 400, 200), PathOf(L"absent.png"), damaged,
                           WritePicture(L"small.bmp", 50, 40)};
    SendMessageW(window, WM_COMMAND, kCmdInsertImage, 0);
    ASSERT_EQ(2u, editor.messages.size());
    EXPECT_EQ(L"Insert Image Failed: File not found", editor.messages[0]);
    EXPECT_EQ(L"Insert Image Failed: Failed to load image file " + damaged + L".", editor.messages[1]);
    Layer* layer = editor.Selection().CurrentLayer();
    ASSERT_EQ(2, CountElements(layer));
    // Two steps, one per picture.
    editor.CurrentDocument()->Undo();
    EXPECT_EQ(1, CountElements(layer));
    ASSERT_TRUE(Rendered());

    // One picture larger than the canvas shrinks to it, centred in the view when it fits there.
    editor.insertAnswer = {WritePicture(L"huge.png", 4000, 2000)};
    SendMessageW(window, WM_COMMAND, kCmdInsertImage, 0);
    ASSERT_EQ(2, CountElements(layer));
    const Element* last = layer->elements->next;
    auto* image = dynamic_cast<const ImageElement*>(last);
    ASSERT_NE(image, nullptr);
    const ImageProperties record = image->GetProperties();
    EXPECT_FLOAT_EQ(1000.0f, record.width);
    EXPECT_FLOAT_EQ(500.0f, record.height);
    EXPECT_TRUE(Rendered());
}

TEST_F(DocumentCommandsTest, CanvasSizeCommandsResizeAsOneStep)
{
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(Current(), nullptr);
    ASSERT_TRUE(Rendered());
    Current()->Resize(1000, 1000, 72, false);
    SendMessageW(window, WM_COMMAND, 3810, 0); // "16 : 9"
    EXPECT_EQ(1000, Current()->width);
    EXPECT_EQ(563, Current()->height);
    ASSERT_TRUE(Rendered());
    editor.canvasAnswer = {1200, 763, 119};
    SendMessageW(window, WM_COMMAND, kCmdResizeCanvas, 0);
    EXPECT_EQ(1200, Current()->width);
    EXPECT_EQ(763, Current()->height);
    EXPECT_EQ(L"Resize", NewestStep(editor));
    editor.CurrentDocument()->Undo();
    EXPECT_EQ(1000, Current()->width);
    EXPECT_EQ(563, Current()->height);
    ASSERT_TRUE(Rendered());

    // Resize Image at another resolution: the rulers measure at it.
    editor.imageAnswer = {500, 300, 150};
    SendMessageW(window, WM_COMMAND, kCmdResizeImage, 0);
    EXPECT_EQ(500, Current()->width);
    EXPECT_EQ(150, Current()->resolution);
    EXPECT_FLOAT_EQ(150.0f, editor.CanvasArea()->HorizontalRuler().Resolution());
    EXPECT_FLOAT_EQ(150.0f, editor.CanvasArea()->VerticalRuler().Resolution());
    EXPECT_TRUE(Rendered());
}

TEST_F(DocumentCommandsTest, OptionsKeepTheZoomAndTheRulersFollowTheSheet)
{
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(Current(), nullptr);
    ASSERT_TRUE(Rendered());
    ASSERT_TRUE(editor.CanvasArea()->HorizontalRuler().GridLinePositions().empty());
    const float zoom = editor.Canvas()->Zoom();
    Current()->zoom = -1.0f;
    SendMessageW(window, WM_COMMAND, kCmdOptions, 0);
    EXPECT_EQ(1, editor.optionsShown);
    EXPECT_FLOAT_EQ(zoom, Current()->zoom);
    // Grid lines switched on in the sheet show on both rulers at once.
    EXPECT_FALSE(editor.CanvasArea()->HorizontalRuler().GridLinePositions().empty());
    EXPECT_FALSE(editor.CanvasArea()->VerticalRuler().GridLinePositions().empty());
}

TEST_F(DocumentCommandsTest, FrameColorizeAndWatermarkEachAddALayerAsOneNamedStep)
{
    SendMessageW(window, WM_COMMAND, kCmdNewProject, 0);
    ASSERT_NE(Current(), nullptr);
    ASSERT_TRUE(Rendered());
    const uint32_t layers = Current()->CountLayers();
    struct Case {
        const wchar_t* step;
        void (*run)(DocumentEditor& editor, const std::wstring& picture);
        ElementTypeId kind;
    };
    const Case cases[] = {
            {L"Insert Frame", [](DocumentEditor& e, const std::wstring&) { e.InsertFrame(); }, ElementTypeId::Frame},
            // Not "Insert Frame": the step says what the user did.
            {L"Colorize", [](DocumentEditor& e, const std::wstring&) { e.StartColorizeBrush(); },
             ElementTypeId::EffectsImage},
            {L"Watermark", [](DocumentEditor& e, const std::wstring& picture) { e.InsertWatermark(picture.c_str()); },
             ElementTypeId::Watermark},
    };
    const std::wstring picture = WritePicture(L"mark.png", 64, 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        c.run(editor, picture);
        ASSERT_EQ(layers + 1, Current()->CountLayers());
        Layer* top = Current()->GetLastLayer();
        EXPECT_EQ(top, editor.Selection().CurrentLayer());
        ASSERT_EQ(1, CountElements(top));
        EXPECT_EQ(c.kind, top->elements->GetTypeId());
        EXPECT_EQ(c.step, NewestStep(editor));
        // One undo takes the layer and its element away.
        ASSERT_TRUE(Rendered());
        editor.UndoCommand();
        EXPECT_EQ(layers, Current()->CountLayers());
        ASSERT_TRUE(Rendered());
    }
    editor.InsertWatermark(PathOf(L"absent.png").c_str());
    ASSERT_EQ(1u, editor.messages.size());
    EXPECT_EQ(L"Image Loading Failed: Selected image could not be loaded.", editor.messages[0]);
    EXPECT_EQ(layers, Current()->CountLayers());
}

TEST_F(DocumentCommandsTest, ClipboardPictureAndPixelArtMakeProjectsWithoutSteps)
{
    LImage picture;
    picture.Create(0, 90, 70);
    picture.Fill(0xFF20A040u);
    {
        ClipboardSession session;
        ASSERT_TRUE(session.Open(window));
        EXPECT_TRUE(session.SetImage(picture));
        CloseClipboard();
    }
    SendMessageW(window, WM_COMMAND, kCmdNewProjectFromClipboard, 0);
    ASSERT_NE(Current(), nullptr);
    EXPECT_EQ(90, Current()->width);
    EXPECT_EQ(70, Current()->height);
    ASSERT_EQ(1, CountElements(Current()->layers));
    EXPECT_EQ(ElementTypeId::Image, Current()->layers->elements->GetTypeId());
    EXPECT_FALSE(editor.CurrentDocument()->CanUndo());
    ASSERT_TRUE(Rendered());

    ASSERT_NE(editor.NewPixelArtProject(), nullptr);
    EXPECT_EQ(2, CountDocuments(editor));
    EXPECT_STREQ(L"pixelbrush", editor.CurrentToolKey());
    EXPECT_TRUE(Rendered());
    EXPECT_FLOAT_EQ(16.0f, editor.Canvas()->Zoom());
}

} // namespace
