#include "foundation/files/LFile.h"
#include "foundation/files/Paths.h"
#include "foundation/files/FileTypeList.h"
#include "foundation/memory/LMemory.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/text/LStringArray.h"
#include "imaging/ImageFileTypes.h"
#include "testsupport/RecordingFaultHooks.h"
#include "testsupport/ScratchFolder.h"
#include "ui/filedialogs/FileDialogs.h"
#include "ui/filedialogs/ImageFileBrowse.h"
#include "ui/filedialogs/ItemOpenDialog.h"
#include "ui/window/ScreenGeometry.h"
#include "ui/dialogs/TaskDialogEntry.h"
#include "ui/filedialogs/LowDiskSpaceDialog.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <dlgs.h>

#include <string>
#include <vector>

namespace {

// Two zero-terminated strings per filter, the list ended by one more zero.
std::wstring FilterText(std::initializer_list<const wchar_t*> parts)
{
    std::wstring text;
    for (const wchar_t* part : parts) {
        text += part;
        text.push_back(0);
    }
    text.push_back(0);
    return text;
}

TEST(PickFilterIndexTest, ShortestListThatHoldsTheExactPatternWins)
{
    const std::wstring images = FilterText({L"Images", L"*.png;*.jpg;*.gif", L"PNG", L"*.png"});
    const std::wstring mixedCase = FilterText({L"All", L"*.JPEG;*.Jpg", L"Long", L"*.jpgx;*.jpg.bak"});
    const std::wstring ties = FilterText({L"A", L"*.bmp;*.x", L"B", L"*.bmp;*.y"});
    struct Case {
        const wchar_t* extension;
        const std::wstring* filter;
        int expected;
    };
    const Case cases[] = {
            {L"png", &images, 2},   {L"*.png", &images, 2},  {L".PNG", &images, 2},   {L"jpg", &images, 1},
            {L"bmp", &images, 1},   {L"", &images, 1},       {L"jpg", &mixedCase, 1}, {L"jpeg", &mixedCase, 1},
            {L"jp", &mixedCase, 1}, {L"bmp", &mixedCase, 1}, {L"bmp", &ties, 1},      {L"y", &ties, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "extension '" << std::string(c.extension, c.extension + wcslen(c.extension))
                                        << "'");
        EXPECT_EQ(c.expected, PickFilterIndex(c.extension, c.filter->c_str()));
    }
    // "*.jpeg" is not the jpg pattern, and a pattern that only begins with the wanted one does not match.
    const std::wstring jpegOnly = FilterText({L"X", L"*.gif", L"JPEG", L"*.jpeg;*.jpgx"});
    EXPECT_EQ(1, PickFilterIndex(L"jpg", jpegOnly.c_str()));
}

// 1-based index of the filter whose description begins with prefix, or 0.
int FilterIndexOf(const wchar_t* filter, const wchar_t* prefix)
{
    int index = 1;
    for (const wchar_t* name = filter; *name; ++index) {
        if (wcsncmp(name, prefix, wcslen(prefix)) == 0)
            return index;
        const wchar_t* list = name + wcslen(name) + 1;
        name = list + wcslen(list) + 1;
    }
    return 0;
}

TEST(PickFilterIndexTest, EditorOpenFilterPreselectsTheFormatsOwnEntry)
{
    EditorImageFormatFilter editor;
    FileTypeList list;
    wchar_t* text = nullptr;
    ASSERT_TRUE(BuildOpenImageFilter(list, &text, &editor));
    ASSERT_NE(nullptr, text);
    const int png = FilterIndexOf(text, L"Portable Network Graphics (");
    const int jpeg = FilterIndexOf(text, L"Joint Photographic Experts Group (");
    EXPECT_GT(png, 1);
    EXPECT_GT(jpeg, 1);
    // Each format's own entry is shorter than "All images"; SVG is in none of them.
    EXPECT_EQ(png, PickFilterIndex(L"png", text));
    EXPECT_EQ(jpeg, PickFilterIndex(L"*.jpeg", text));
    EXPECT_EQ(0, FilterIndexOf(text, L"Scalable Vector Graphics"));
    EXPECT_EQ(1, PickFilterIndex(L"svg", text));
    LFree(text);
}

// A fake of the common controls' task dialog: records what each prompt showed and answers by pressing
// the button whose caption (the text before the note) is next in the script; an unknown caption
// answers IDCANCEL, as Esc does.
struct PromptScript {
    std::vector<std::wstring> captions;
    size_t next = 0;
    std::vector<std::wstring> titles;
    std::vector<std::wstring> instructions;
    std::vector<std::wstring> contents;
    std::vector<std::wstring> buttonTexts; // of the last prompt
};
PromptScript g_script;

HRESULT WINAPI ScriptedTaskDialog(const TASKDIALOGCONFIG* config, int* button, int*, BOOL*)
{
    g_script.titles.push_back(config->pszWindowTitle);
    g_script.instructions.push_back(config->pszMainInstruction);
    g_script.contents.push_back(config->pszContent);
    g_script.buttonTexts.clear();
    const std::wstring wanted = g_script.next < g_script.captions.size() ? g_script.captions[g_script.next++] : L"";
    *button = IDCANCEL;
    for (UINT i = 0; i < config->cButtons; ++i) {
        const std::wstring text = config->pButtons[i].pszButtonText;
        g_script.buttonTexts.push_back(text);
        if (text.substr(0, text.find(L'\n')) == wanted)
            *button = config->pButtons[i].nButtonID;
    }
    return S_OK;
}

// The remedies are recorded instead of carried out.
template <typename Base>
class RecordingLowDisk : public Base {
public:
    explicit RecordingLowDisk(bool emptyingSucceeds = true)
            : Base(nullptr, L"D:\\projects\\poster.qvl", nullptr, nullptr), m_emptyingSucceeds(emptyingSucceeds)
    {}
    std::vector<std::wstring> m_explored;
    int m_emptied = 0;
    int m_tempCleaned = 0;

protected:
    bool EmptyRecycleBins() override
    {
        ++m_emptied;
        return m_emptyingSucceeds;
    }
    void ExploreFolder(const wchar_t* folder) override { m_explored.push_back(folder); }
    void DeleteTemporaryFiles() override { ++m_tempCleaned; }

private:
    bool m_emptyingSucceeds;
};

class LowDiskSpacePromptTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_script = {};
        SetTaskDialogIndirectForTesting(ScriptedTaskDialog);
        // As on Windows: the command links carry their notes (Wine's show the first line only).
        SetWineAnswerForTesting([] { return false; });
    }
    void TearDown() override
    {
        RestoreTaskDialogIndirect();
        SetWineAnswerForTesting(nullptr);
    }
};

TEST_F(LowDiskSpacePromptTest, ExploreReturnsToThePromptUntilAnotherChoice)
{
    RecordingFaultHooks hooks;
    g_script.captions = {L"Explore your hard drive", L"Explore your hard drive", L"Try again"};
    RecordingLowDisk<LowDiskSpaceDialog> dialog;
    EXPECT_EQ(1, dialog.Run());
    EXPECT_EQ((std::vector<std::wstring>{L"D:\\", L"D:\\"}), dialog.m_explored);
    EXPECT_TRUE(hooks.lastFailures.empty());
    EXPECT_TRUE(hooks.counters.empty());

    ASSERT_EQ(3u, g_script.titles.size());
    EXPECT_EQ(L"Low Disk Space", g_script.titles[2]);
    EXPECT_EQ(L"Save Failed", g_script.instructions[2]);
    EXPECT_EQ(L"Save failed due to insufficient free space.", g_script.contents[2]);
    EXPECT_EQ((std::vector<std::wstring>{
                      L"Empty recycle bin and try again\nFree up some space by emptying the recycle bin and try again",
                      L"Delete temporary files and try again\nFree up some space by deleting temporary files and try "
                      L"again",
                      L"Choose a different location\nChoose another disk, such as a USB drive with sufficient free "
                      L"space",
                      L"Explore your hard drive\nOpen File Explorer to manually delete files and make more space",
                      L"Try again\nFree up some space manually and try again",
                      L"Cancel\nClose this dialog and do not save",
              }),
              g_script.buttonTexts);
}

TEST_F(LowDiskSpacePromptTest, EachChoiceGivesItsResultAndRecords)
{
    struct Case {
        const wchar_t* caption;
        bool emptyingSucceeds;
        int expected;
        std::vector<std::wstring> lastFailures;
        std::vector<std::wstring> counters;
    };
    const Case cases[] = {
            {L"Cancel", true, 0, {L"LowDiskSpc|NoFreeSpace"}, {}},
            {L"(Esc)", true, 0, {L"LowDiskSpc|NoFreeSpace"}, {}},
            {L"Empty recycle bin and try again", true, 1, {L"LowDiskSpc|EmptyRecycleBin"}, {L"LowDiskSpc"}},
            {L"Empty recycle bin and try again", false, 1, {L"LowDiskSpc|EmptyRecycleBin"}, {}},
            {L"Delete temporary files and try again", true, 2, {}, {L"LowDiskSpc"}},
            {L"Choose a different location", true, 3, {}, {}},
            {L"Try again", true, 1, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.caption, c.caption + wcslen(c.caption)) << " "
                                        << c.emptyingSucceeds);
        g_script = {};
        g_script.captions = {c.caption};
        RecordingFaultHooks hooks;
        RecordingLowDisk<LowDiskSpaceDialog> dialog(c.emptyingSucceeds);
        EXPECT_EQ(c.expected, dialog.Run());
        EXPECT_EQ(c.lastFailures, hooks.lastFailures);
        EXPECT_EQ(c.counters, hooks.counters);
        EXPECT_EQ(wcsncmp(c.caption, L"Empty", 5) == 0 ? 1 : 0, dialog.m_emptied);
        EXPECT_EQ(wcsncmp(c.caption, L"Delete", 6) == 0 ? 1 : 0, dialog.m_tempCleaned);
    }
}

TEST_F(LowDiskSpacePromptTest, NoMovePromptLacksTheOtherLocation)
{
    g_script.captions = {L"Choose a different location"};
    RecordingLowDisk<LowDiskSpaceNoMoveDialog> dialog;
    // The command is not offered, so the script's press finds nothing and counts as Esc.
    EXPECT_EQ(0, dialog.Run());
    ASSERT_EQ(5u, g_script.buttonTexts.size());
    for (const std::wstring& text : g_script.buttonTexts)
        EXPECT_EQ(std::wstring::npos, text.find(L"Choose a different location"));
}

TEST(LowDiskSpaceDialogTest, DefaultTextsAndCommandLists)
{
    LowDiskSpaceDialog dialog(nullptr, L"C:\\a.qvl", nullptr, nullptr);
    EXPECT_STREQ(L"Save Failed", dialog.GetHeading());
    EXPECT_STREQ(L"Save failed due to insufficient free space.", dialog.GetText());
    LowDiskSpaceDialog named(nullptr, L"C:\\a.qvl", L"Export Failed", L"No room.");
    EXPECT_STREQ(L"Export Failed", named.GetHeading());
    EXPECT_STREQ(L"No room.", named.GetText());

    auto ids = [](const LowDiskSpaceCommandLink* links) {
        std::vector<int> out;
        for (; links->id != 0; ++links)
            out.push_back(links->id);
        return out;
    };
    EXPECT_EQ((std::vector<int>{300, 304, 301, 302, 303}), ids(LowDiskSpaceDialog::GetCommands(true)));
    EXPECT_EQ((std::vector<int>{300, 304, 302, 303}), ids(LowDiskSpaceDialog::GetCommands(false)));
    EXPECT_STREQ(L"Explore your hard drive", LowDiskSpaceDialog::GetCommands(false)[2].caption);
}

// Drives the classic file dialog of this thread from a timer: types the file-name text and presses OK,
// or presses Cancel when the text is null.
class ClassicDialogDriver {
public:
    explicit ClassicDialogDriver(const wchar_t* fileNameText) : m_text(fileNameText)
    {
        m_current = this;
        m_timer = SetTimer(nullptr, 0, 100, OnTimer);
    }
    ~ClassicDialogDriver()
    {
        KillTimer(nullptr, m_timer);
        m_current = nullptr;
    }
    std::wstring m_title;
    bool m_acted = false;
    RECT m_rect = {};
    int m_filter = -1; // 0-based selection of the file-type box

private:
    static BOOL CALLBACK FindDialog(HWND window, LPARAM found)
    {
        wchar_t className[32] = {};
        GetClassNameW(window, className, 32);
        if (IsWindowVisible(window) && wcscmp(className, L"#32770") == 0) {
            *reinterpret_cast<HWND*>(found) = window;
            return FALSE;
        }
        return TRUE;
    }
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD)
    {
        ClassicDialogDriver* self = m_current;
        if (!self || self->m_acted)
            return;
        HWND dialog = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
        if (!dialog)
            return;
        self->m_acted = true;
        wchar_t title[100] = {};
        GetWindowTextW(dialog, title, 100);
        self->m_title = title;
        GetWindowRect(dialog, &self->m_rect);
        if (HWND types = GetDlgItem(dialog, cmb1))
            self->m_filter = static_cast<int>(SendMessageW(types, CB_GETCURSEL, 0, 0));
        if (!self->m_text) {
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            return;
        }
        for (int id : {cmb13, edt1})
            if (HWND box = GetDlgItem(dialog, id))
                SetWindowTextW(box, self->m_text);
        PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    }

    static inline ClassicDialogDriver* m_current = nullptr;
    const wchar_t* m_text;
    UINT_PTR m_timer = 0;
};

using FileDialogTest = ScratchFolderTest;

TEST_F(FileDialogTest, InsertImageAppendsOneFullPathOrJoinedPaths)
{
    for (const wchar_t* name : {L"a.png", L"b.jpg", L"c.png"})
        WriteScratchFile(name, "x");
    const std::wstring filter = FilterText({L"Images", L"*.png;*.jpg"});

    wchar_t folder[kPathChars];
    wcscpy_s(folder, m_folder);
    LStringArray paths;
    {
        ClassicDialogDriver driver(L"b.jpg");
        ASSERT_TRUE(LFile::BrowseInsertImagePaths(filter.c_str(), nullptr, paths, folder));
        EXPECT_EQ(L"Insert Image", driver.m_title);
    }
    ASSERT_EQ(1u, paths.GetCount());
    EXPECT_STREQ(PathOf(L"b.jpg").c_str(), paths.GetAt(0));
    EXPECT_STREQ(m_folder, folder);

    {
        ClassicDialogDriver driver(L"\"a.png\" \"b.jpg\" \"c.png\"");
        ASSERT_TRUE(LFile::BrowseInsertImagePaths(filter.c_str(), nullptr, paths, folder));
    }
    ASSERT_EQ(4u, paths.GetCount());
    EXPECT_STREQ(PathOf(L"a.png").c_str(), paths.GetAt(1));
    EXPECT_STREQ(PathOf(L"b.jpg").c_str(), paths.GetAt(2));
    EXPECT_STREQ(PathOf(L"c.png").c_str(), paths.GetAt(3));
    EXPECT_STREQ(m_folder, folder);

    {
        ClassicDialogDriver driver(nullptr);
        EXPECT_FALSE(LFile::BrowseInsertImagePaths(filter.c_str(), nullptr, paths, folder));
    }
    EXPECT_EQ(4u, paths.GetCount());
}

// Each classic dialog opens centred over its owner's window, inside that window's monitor, and Insert
// Image and the image open dialog start on the filter that lists every picture.
TEST_F(FileDialogTest, DialogsOpenCentredOverTheOwnerOnTheFirstFilter)
{
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 240, 160, 900, 640, nullptr,
                                 nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    RECT ownerRect = {};
    GetWindowRect(owner, &ownerRect);
    RECT monitor = {};
    ASSERT_TRUE(GetMonitorRectOfWindow(owner, monitor));
    auto expectCentred = [&](const ClassicDialogDriver& driver) {
        const RECT& r = driver.m_rect;
        ASSERT_GT(r.right - r.left, 0);
        EXPECT_GE(r.left, monitor.left);
        EXPECT_GE(r.top, monitor.top);
        EXPECT_LE(r.right, monitor.right);
        EXPECT_LE(r.bottom, monitor.bottom);
        EXPECT_NEAR((r.left + r.right) / 2, (ownerRect.left + ownerRect.right) / 2, 2);
        EXPECT_NEAR((r.top + r.bottom) / 2, (ownerRect.top + ownerRect.bottom) / 2, 2);
    };
    const std::wstring images = FilterText({L"All images", L"*.png;*.jpg;*.gif", L"JPEG", L"*.jpg"});
    wchar_t folder[kPathChars];
    wcscpy_s(folder, m_folder);
    wchar_t file[kPathChars] = L"";
    {
        ClassicDialogDriver driver(nullptr);
        EXPECT_FALSE(LFile::BrowseReadFilePath(L"png", owner, file, L"Open File", folder, images.c_str(), nullptr));
        expectCentred(driver);
    }
    {
        ClassicDialogDriver driver(nullptr);
        EXPECT_FALSE(LFile::BrowseSaveFilePath(L"png", owner, file, folder, images.c_str()));
        expectCentred(driver);
    }
    {
        ClassicDialogDriver driver(nullptr);
        LStringArray paths;
        EXPECT_FALSE(LFile::BrowseInsertImagePaths(images.c_str(), owner, paths, folder));
        expectCentred(driver);
        EXPECT_EQ(0, driver.m_filter);
    }
    {
        ClassicDialogDriver driver(nullptr);
        EXPECT_FALSE(BrowseImageFileToOpen(owner, L"jpg", L"Insert Image", folder, file));
        expectCentred(driver);
        EXPECT_EQ(0, driver.m_filter);
    }
    DestroyWindow(owner);
}

TEST_F(FileDialogTest, OpenStartsInTheGivenFileFolderAndReportsTheChoice)
{
    WriteScratchFile(L"photo.png", "x");
    const std::wstring filter = FilterText({L"Images", L"*.png;*.jpg", L"PNG", L"*.png", L"All", L"*.*"});
    wchar_t file[kPathChars];
    wchar_t folder[kPathChars] = L"C:\\elsewhere";

    // Cancel: the buffer's folder became the initial folder and the buffer is empty.
    wcscpy_s(file, L"C:\\a\\b.png");
    {
        ClassicDialogDriver driver(nullptr);
        EXPECT_FALSE(LFile::BrowseReadFilePath(L"png", nullptr, file, L"Open File", folder, filter.c_str(), nullptr));
        EXPECT_EQ(L"Open File", driver.m_title);
    }
    EXPECT_STREQ(L"", file);
    EXPECT_STREQ(L"C:\\a", folder);

    // Without a default extension nothing is shown.
    EXPECT_FALSE(LFile::BrowseReadFilePath(L"", nullptr, file, L"Open File", folder, filter.c_str(), nullptr));

    wcscpy_s(folder, m_folder);
    int filterIndex = 3;
    {
        ClassicDialogDriver driver(L"photo.png");
        ASSERT_TRUE(
                LFile::BrowseReadFilePath(L"*.png", nullptr, file, L"Open File", folder, filter.c_str(), &filterIndex));
    }
    EXPECT_STREQ(PathOf(L"photo.png").c_str(), file);
    EXPECT_STREQ(m_folder, folder);
    EXPECT_EQ(3, filterIndex);
}

TEST_F(FileDialogTest, SaveAsKeepsTheProposedNameAndAddsTheExtension)
{
    const std::wstring filter = FilterText({L"PNG", L"*.png"});
    wchar_t file[kPathChars];
    wchar_t folder[kPathChars] = L"C:\\elsewhere";
    wcscpy_s(file, PathOf(L"poster.png").c_str());
    {
        ClassicDialogDriver driver(L"copy");
        ASSERT_TRUE(LFile::BrowseSaveFilePath(L".png", nullptr, file, folder, filter.c_str()));
        EXPECT_EQ(L"Save As", driver.m_title);
    }
    EXPECT_STREQ(PathOf(L"copy.png").c_str(), file);
    EXPECT_STREQ(m_folder, folder);
}

} // namespace

namespace {

TEST(ParseFilterPairsTest, PairsPointIntoTheTextAndReplaceTheOldArray)
{
    const std::wstring filter = FilterText({L"Images", L"*.png;*.jpg", L"All", L"*.*"});
    COMDLG_FILTERSPEC* pairs = nullptr;
    ASSERT_EQ(2, ParseFilterPairs(filter.c_str(), &pairs));
    EXPECT_EQ(filter.c_str(), pairs[0].pszName);
    EXPECT_STREQ(L"*.png;*.jpg", pairs[0].pszSpec);
    EXPECT_STREQ(L"All", pairs[1].pszName);
    EXPECT_STREQ(L"*.*", pairs[1].pszSpec);
    // A description without a pattern list ends the text; the previous array is freed.
    const std::wstring cut = FilterText({L"Images", L"*.png", L"Dangling"});
    EXPECT_EQ(1, ParseFilterPairs(cut.c_str(), &pairs));
    EXPECT_EQ(0, ParseFilterPairs(L"\0", &pairs));
    EXPECT_EQ(nullptr, pairs);
}

TEST_F(FileDialogTest, ItemDialogAppendsEveryChosenPath)
{
    for (const wchar_t* name : {L"a.png", L"b.png"})
        WriteScratchFile(name, "x");
    const std::wstring filter = FilterText({L"Images", L"*.png;*.jpg", L"PNG", L"*.png"});
    COMDLG_FILTERSPEC* pairs = nullptr;
    const int pairCount = ParseFilterPairs(filter.c_str(), &pairs);
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    wchar_t folder[kPathChars];
    wcscpy_s(folder, m_folder);
    LStringArray paths;
    int filterIndex = 2;
    bool chose = false;
    {
        ClassicDialogDriver driver(L"\"a.png\" \"b.png\"");
        chose = ShowItemOpenDialog(nullptr, paths, L"Insert Image", folder, pairs, pairCount, L"png", &filterIndex,
                                   true);
        EXPECT_EQ(L"Insert Image", driver.m_title);
    }
    LFree(pairs);
    CoUninitialize();
    ASSERT_TRUE(chose);
    ASSERT_EQ(2u, paths.GetCount());
    EXPECT_STREQ(PathOf(L"a.png").c_str(), paths.GetAt(0));
    EXPECT_STREQ(PathOf(L"b.png").c_str(), paths.GetAt(1));
    EXPECT_STREQ(m_folder, folder);
    EXPECT_EQ(2, filterIndex);
}

} // namespace
