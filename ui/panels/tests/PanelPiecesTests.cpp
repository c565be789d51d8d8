#include "testsupport/DialogFixture.h"

#include "ui/panels/ClipArt.h"
#include "ui/panels/ClipArtNames.h"
#include "ui/panels/ColourPicker.h"
#include "ui/panels/SuiteLauncher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ClipArtNames, OnlyPlainFileNamesBecomeLocalFiles)
{
    struct Case {
        const wchar_t* name;
        bool safe;
    } cases[] = {
            {L"sunflower.png", true},
            {L"two..dots.png", true},
            {L"", false},
            {L"..", false},
            {L".", false},
            {L"...", false},
            {L"..\\..\\windows\\win.ini", false},
            {L"../escape.png", false},
            {L"sub\\picture.png", false},
            {L"C:picture.png", false},
            {L"C:\\picture.png", false},
            {L"\\\\server\\share\\picture.png", false},
            {L"picture.png:stream", false},
            {L"bell\x07.png", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.safe, IsSafeClipArtName(c.name)) << c.name;
    EXPECT_FALSE(IsSafeClipArtName(nullptr));
    EXPECT_FALSE(IsSafeClipArtName(std::wstring(260, L'a').c_str()));

    wchar_t path[MAX_PATH];
    EXPECT_TRUE(MakeClipArtDestination(L"C:\\cache", L"sun.png", path, MAX_PATH));
    EXPECT_STREQ(L"C:\\cache\\sun.png", path);
    EXPECT_TRUE(MakeClipArtDestination(L"C:\\cache\\", L"sun.png", path, MAX_PATH));
    EXPECT_STREQ(L"C:\\cache\\sun.png", path);
    EXPECT_FALSE(MakeClipArtDestination(L"C:\\cache", L"..\\evil.png", path, MAX_PATH));
    EXPECT_STREQ(L"", path);
    EXPECT_FALSE(MakeClipArtDestination(L"C:\\cache", L"sun.png", path, 12));
}

class FakeLibrary : public ClipArtLibrary {
public:
    std::wstring fetched;
    int FetchPicture(LTaskContext*, const wchar_t* name, const wchar_t*) override
    {
        fetched = name;
        return 0;
    }
};

TEST(ClipArt, FetchRefusesUnsafeNames)
{
    FakeLibrary library;
    int result = -1;
    EXPECT_EQ(&result, ClipartFetchPicture(library, &result, nullptr, L"sun.png", L"C:\\cache\\sun.png"));
    EXPECT_EQ(0, result);
    EXPECT_EQ(L"sun.png", library.fetched);
    library.fetched.clear();
    ClipartFetchPicture(library, &result, nullptr, L"..\\..\\evil.exe", L"C:\\cache\\x");
    EXPECT_EQ(2, result);
    EXPECT_TRUE(library.fetched.empty());
}

TEST(ClipArt, ThumbnailViewBuildsItsPartsAndTearsThemDown)
{
    auto* view = new ClipArtThumbnailView;
    EXPECT_EQ(1, view->Flag());
    EXPECT_NE(nullptr, view->CaptionFont().Handle());
    EXPECT_NE(nullptr, view->Window());
    EXPECT_EQ(view->Window(), view->DownloadThread().NotifyWindow());
    delete view;
}

TEST(ColourPicker, HueColourAndValues)
{
    ColourFieldControl field;
    field.SetValues(3, 120, 40, 60);
    EXPECT_EQ(3, field.Mode());
    EXPECT_EQ(40, field.Saturation());
    EXPECT_EQ(60, field.Value());
    EXPECT_DOUBLE_EQ(85.0 / 255.0, field.HueFraction());
    EXPECT_EQ(RGB(0, 255, 0), field.GetHueColour());
    struct Case {
        int hue;
        COLORREF colour;
    } cases[] = {{0, RGB(255, 0, 0)},
                 {360, RGB(255, 0, 0)},
                 {240, RGB(0, 0, 255)},
                 {60, RGB(252, 255, 0)}}; // 60 quantises to 43 / 255, just past yellow
    for (const Case& c : cases) {
        field.SetValues(0, c.hue, 100, 100);
        EXPECT_EQ(c.colour, field.GetHueColour()) << c.hue;
    }
    EXPECT_EQ(RGB(128, 128, 128), HsvToRgb(0.3, 0.0, 128.0 / 255.0));
    EXPECT_EQ(0x4B4B4Bu, GetColourPickerBackgroundColour());
}

TEST(ColourPicker, CompareSwatchConstructors)
{
    ColourCompareSwatch plain;
    EXPECT_FALSE(plain.ShowsComparison());
    EXPECT_EQ(0xFFFFFFu, plain.NewColour().colour);
    EXPECT_EQ(255, plain.CurrentColour().alpha);
    ColourCompareSwatch compare(0x123456, 200);
    EXPECT_TRUE(compare.ShowsComparison());
    EXPECT_EQ(0, compare.Options()[0]);
    EXPECT_EQ(0, compare.Options()[2]);
    EXPECT_EQ(0x123456u, compare.NewColour().colour);
    EXPECT_EQ(0x123456u, compare.CurrentColour().colour);
    EXPECT_EQ(200, compare.CurrentColour().alpha);
}

TEST(SuiteLauncher, ProgramOrder)
{
    const SuiteProgramEntry installed{true, 0, L"Alpha"};
    const SuiteProgramEntry missing{false, 0, L"Zeta"};
    EXPECT_TRUE(SuiteProgramPrecedes(missing, installed));
    EXPECT_FALSE(SuiteProgramPrecedes(installed, missing));
    const SuiteProgramEntry ordered3{false, 3, L"C"}, ordered5{false, 5, L"B"}, unordered{false, 0, L"A"};
    EXPECT_TRUE(SuiteProgramPrecedes(ordered3, unordered));
    EXPECT_FALSE(SuiteProgramPrecedes(unordered, ordered3));
    EXPECT_TRUE(SuiteProgramPrecedes(ordered5, ordered3));
    EXPECT_FALSE(SuiteProgramPrecedes(ordered3, ordered5));
    // Names that differ only in case: neither precedes, so a later one goes after.
    const SuiteProgramEntry lower{false, 0, L"paint"}, upper{false, 0, L"Paint"};
    EXPECT_FALSE(SuiteProgramPrecedes(lower, upper));
    EXPECT_FALSE(SuiteProgramPrecedes(upper, lower));
    EXPECT_TRUE(SuiteProgramPrecedes(SuiteProgramEntry{false, 0, L"apple"}, upper));

    SuiteTaskRecord record;
    std::memset(&record, 0xAB, sizeof(record));
    int task = 0;
    SuiteTaskRecord::Init(record, &task, &installed);
    EXPECT_EQ(nullptr, record.next);
    EXPECT_EQ(0, record.values[3]);
    EXPECT_EQ(&task, record.taskEntry);
    EXPECT_EQ(&installed, record.programEntry);
    EXPECT_EQ(0, record.state[17]);
}

TEST(SuiteLauncher, HelpLinkAreaCoversItem128)
{
    uitest::Demo<> demo;
    CreateWindowExW(0, L"Static", L"?", WS_CHILD | WS_VISIBLE, 30, 40, 50, 20, demo.handle,
                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSuiteHelpItem)), GetModuleHandleW(nullptr), nullptr);
    SuiteLauncherPane pane(&demo.object, L"Help and support");
    pane.AddHelpLinkArea();
    const SuiteLinkArea* area = pane.FirstArea();
    ASSERT_NE(nullptr, area);
    EXPECT_EQ(kSuiteHelpItem, area->controlId);
    EXPECT_EQ(30, area->x);
    EXPECT_EQ(40, area->y);
    EXPECT_EQ(50, area->width);
    EXPECT_EQ(20, area->height);
    EXPECT_EQ(5020, area->clickCommand);
    EXPECT_EQ(5021, area->menuCommand);
    pane.AddHelpLinkArea();
    EXPECT_EQ(area, pane.FirstArea()->next); // linked at the head
}

} // namespace
