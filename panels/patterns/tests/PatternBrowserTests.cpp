#include "document/records/PaintValue.h"
#include "document/records/PatternLibrary.h"
#include "foundation/settings/LSettings.h"
#include "imaging/PixelFormat.h"
#include "panels/patterns/BuiltInPatterns.h"
#include "panels/patterns/PatternBrowserDialog.h"
#include "testsupport/DialogFixture.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/ImageCodecsSession.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/dialogs/MessageDialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const bool kPatternGdiplus = RegisterGdiplusSession();
const bool kPatternCodecs = RegisterImageCodecsSession();

std::vector<std::wstring> g_errorCaptions;

int WINAPI RecordingMessageBox(HWND, const wchar_t*, const wchar_t* caption, UINT)
{
    g_errorCaptions.push_back(caption ? caption : L"");
    return IDOK;
}

// A host that records the browser's notifications.
class PatternHost : public uitest::RecordingDialog {
public:
    std::vector<std::pair<int, WPARAM>> notified;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message >= WM_APP_NOTIFY_BASE && message < WM_APP_NOTIFY_BASE + 1000)
            notified.push_back({static_cast<int>(message - WM_APP_NOTIFY_BASE), wparam});
        return uitest::RecordingDialog::HandleMessage(message, wparam, lparam);
    }
};

struct Browser {
    Browser()
    {
        created = dialog.Create(demo.handle);
        if (created)
            MoveWindow(dialog.Handle(), 0, 0, 300, dialog.GetHeight(), TRUE);
        uitest::Pump();
    }
    ~Browser()
    {
        if (dialog.Handle())
            DestroyWindow(dialog.Handle());
    }
    uitest::Demo<PatternHost> demo;
    PatternBrowserDialog dialog;
    bool created = false;
};

// The pattern list belongs to the process: every test starts from an empty one.
class PatternBrowserTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        WriteSettingString(L"Software", L"SVar", L"Rr2m"); // plain message boxes
        SetMessageBoxForTesting(RecordingMessageBox);
        g_errorCaptions.clear();
        GetPatternLibrary().Clear();
        wchar_t folder[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, folder);
        pngPath = std::wstring(folder) + L"quorvel-pattern-" + std::to_wstring(GetCurrentProcessId()) + L".png";
        truncatedPath = pngPath + L"-cut.png";
    }
    void TearDown() override
    {
        DeleteFileW(pngPath.c_str());
        DeleteFileW(truncatedPath.c_str());
        GetPatternLibrary().Clear();
        SetMessageBoxForTesting(nullptr);
        SettingsTestRoot::TearDown();
    }
    // A 6 x 4 image of one colour saved as PNG, and the same file cut to half its length.
    void WriteImages()
    {
        LImage image;
        image.Create(kPixelFormatBGRA32, 6, 4);
        ASSERT_TRUE(image.IsValid());
        uint8_t* pixels = image.GetPixels();
        for (int i = 0; i < 6 * 4; ++i) {
            pixels[4 * i] = 10;
            pixels[4 * i + 1] = static_cast<uint8_t>(20 + i);
            pixels[4 * i + 2] = 30;
            pixels[4 * i + 3] = 255;
        }
        ASSERT_TRUE(LImage::SaveToFile(image, pngPath.c_str()));
        std::string bytes;
        if (std::FILE* in = _wfopen(pngPath.c_str(), L"rb")) {
            char piece[4096];
            size_t read = 0;
            while ((read = std::fread(piece, 1, sizeof(piece), in)) > 0)
                bytes.append(piece, read);
            std::fclose(in);
        }
        ASSERT_GT(bytes.size(), 40u);
        std::FILE* out = _wfopen(truncatedPath.c_str(), L"wb");
        ASSERT_NE(nullptr, out);
        std::fwrite(bytes.data(), 1, bytes.size() / 2, out);
        std::fclose(out);
    }

    std::wstring pngPath;
    std::wstring truncatedPath;
};

} // namespace

TEST_F(PatternBrowserTest, TheFirstBrowserListsTheBuiltInPatternsOnce)
{
    ASSERT_TRUE(kPatternGdiplus && kPatternCodecs);
    PatternLibrary& library = GetPatternLibrary();
    {
        Browser first;
        ASSERT_TRUE(first.created);
        ASSERT_EQ(57u, library.GetCount());
        EXPECT_EQ(0, library.GetSelectedIndex());
        EXPECT_EQ(2285, library.GetFirst()->builtInResource);
        const PatternEntry* last = library.GetFirst();
        while (last->next)
            last = last->next;
        EXPECT_EQ(2229, last->builtInResource);
        // 300 pixels less the margins, in cells of about 10.667 characters: square cells.
        const PatternBrowserList& list = first.dialog.List();
        EXPECT_GT(list.Columns(), 1);
        EXPECT_EQ(list.CellWidth(), list.CellHeight());
        EXPECT_EQ((57 + list.Columns() - 1) / list.Columns(), list.Rows());
    }
    Browser second;
    EXPECT_EQ(57u, library.GetCount());
    EXPECT_EQ(second.dialog.GetHeight(), second.dialog.CharHeightsToPixels(23.07f));
}

TEST_F(PatternBrowserTest, BuiltInImagesAreMadeOnFirstUseAs32BitImagesWithTheirKey)
{
    LoadBuiltInPatterns();
    PatternLibrary& library = GetPatternLibrary();
    PatternEntry* first = library.GetFirst();
    ASSERT_NE(nullptr, first);
    EXPECT_FALSE(first->image.IsValid()); // listed without pixels
    EXPECT_EQ(0, first->key[0]);
    LImage* image = GetSelectedPatternImage();
    ASSERT_EQ(&first->image, image);
    ASSERT_TRUE(image->IsValid());
    EXPECT_EQ(kPixelFormatBGRA32, image->format.format);
    EXPECT_EQ(32u, wcslen(first->key));
    // A selection beyond the list gives the first pattern.
    library.SetSelectedIndex(500);
    EXPECT_EQ(image, GetSelectedPatternImage());
    // Every tile decodes, and no two are alike.
    std::vector<std::wstring> keys;
    for (PatternEntry* entry = library.GetFirst(); entry; entry = entry->next) {
        ASSERT_TRUE(library.GetEntryImage(*entry)->IsValid()) << entry->builtInResource;
        keys.push_back(entry->key);
    }
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys.end(), std::adjacent_find(keys.begin(), keys.end()));
}

TEST_F(PatternBrowserTest, AFileLoadedTwiceIsOneEntryAndABrokenFileChangesNothing)
{
    ASSERT_NO_FATAL_FAILURE(WriteImages());
    Browser browser;
    ASSERT_TRUE(browser.created);
    PatternLibrary& library = GetPatternLibrary();
    browser.demo.object.notified.clear();

    ASSERT_TRUE(browser.dialog.LoadPatternFile(pngPath.c_str()));
    EXPECT_EQ(58u, library.GetCount());
    EXPECT_EQ(0, library.GetSelectedIndex());
    LImage* loaded = &library.GetFirst()->image;
    EXPECT_EQ(6, loaded->format.width);
    ASSERT_EQ(1u, browser.demo.object.notified.size());
    EXPECT_EQ(kPatternChosenCode, browser.demo.object.notified[0].first);
    EXPECT_EQ(reinterpret_cast<WPARAM>(loaded), browser.demo.object.notified[0].second);

    // Select another pattern, then load the same file again: the listed entry is selected.
    library.SetSelectedIndex(5);
    ASSERT_TRUE(browser.dialog.LoadPatternFile(pngPath.c_str()));
    EXPECT_EQ(58u, library.GetCount());
    EXPECT_EQ(0, library.GetSelectedIndex());

    EXPECT_FALSE(browser.dialog.LoadPatternFile(truncatedPath.c_str()));
    EXPECT_FALSE(browser.dialog.LoadPatternFile(L"C:\\no such folder\\none.png"));
    EXPECT_EQ(58u, library.GetCount());
    EXPECT_EQ(0, library.GetSelectedIndex());
    EXPECT_EQ((std::vector<std::wstring>{L"Unable to load image", L"Unable to load image"}), g_errorCaptions);
}

TEST_F(PatternBrowserTest, ClicksSelectCellsAndReportTheImage)
{
    Browser browser;
    ASSERT_TRUE(browser.created);
    PatternBrowserList& list = browser.dialog.List();
    PatternLibrary& library = GetPatternLibrary();
    browser.demo.object.notified.clear();
    const int cell = list.CellWidth();
    SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell + cell / 2, cell / 2));
    EXPECT_EQ(1, library.GetSelectedIndex());
    ASSERT_EQ(1u, browser.demo.object.notified.size());
    EXPECT_EQ(reinterpret_cast<WPARAM>(GetSelectedPatternImage()), browser.demo.object.notified[0].second);
    // The same cell again, beside the grid and below the last pattern: nothing changes.
    SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(cell + cell / 2, cell / 2));
    EXPECT_EQ(-1, list.IndexAt(list.Columns() * cell + 1, 1));
    EXPECT_EQ(-1, list.IndexAt(1, list.Rows() * cell + 1));
    EXPECT_EQ(1u, browser.demo.object.notified.size());

    // A paint's pattern selects its entry.
    PaintValue paint;
    paint.pattern = library.GetEntryImage(*library.GetFirst()->next->next);
    browser.dialog.SelectPattern(paint);
    EXPECT_EQ(2, library.GetSelectedIndex());
    paint.pattern = nullptr;
}
