#include "ui/dialogs/DialogTemplate.h"

#include "ui/dialogs/DarkPropertySheet.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The fields of a built template, read back from its block.
struct ParsedTemplate {
    DLGTEMPLATE header;
    std::wstring className;
    std::wstring caption;
    uint16_t points;
    std::wstring face;
};

std::wstring ReadText(const uint8_t*& p)
{
    std::wstring text;
    for (;;) {
        wchar_t c;
        memcpy(&c, p, 2);
        p += 2;
        if (!c)
            return text;
        text += c;
    }
}

ParsedTemplate Parse(const LDialogTemplate& t)
{
    ParsedTemplate parsed = {};
    const auto* data = static_cast<const uint8_t*>(GlobalLock(t.Handle()));
    memcpy(&parsed.header, data, sizeof(DLGTEMPLATE));
    const uint8_t* p = data + sizeof(DLGTEMPLATE);
    uint16_t menu;
    memcpy(&menu, p, 2);
    EXPECT_EQ(menu, 0);
    p += 2;
    parsed.className = ReadText(p);
    parsed.caption = ReadText(p);
    memcpy(&parsed.points, p, 2);
    p += 2;
    parsed.face = ReadText(p);
    GlobalUnlock(t.Handle());
    return parsed;
}

// The cached font size is the process's; each test that needs it fresh resets it.
struct FontSizeReset {
    FontSizeReset() { ResetTemplateFontSizeForTesting(); }
    ~FontSizeReset()
    {
        SetTextScaleFactorSource(nullptr);
        ResetTemplateFontSizeForTesting();
    }
};

} // namespace

TEST(TemplateFontSize, SmallerOfTheWorkAreaCapAndTheScaledSize)
{
    struct Case {
        int workArea, lineHeight;
        double scale;
        int expected;
    };
    const Case cases[] = {
            {600, 13, 1.0, 8},                                               // 600 / 715 is below one: the cap stays 8
            {2000, 13, 1.0, 8},                                              // cap 22, scale 1.0 keeps 8
            {2000, 13, 1.5, 12},                                             // 1.5 x 8
            {2000, 13, 3.0, 22},                                             // the cap of 22 wins over 24
            {1080, 13, 1.0, 8},                                              // cap 12
            {1080, 13, 1.5, 12}, {1080, 13, 3.0, 12}, {1080, 13, 1.0625, 9}, // 8.5 rounds away from zero
            {1080, 0, 2.0, 8},                                               // no line height: the cap stays 8
    };
    for (const Case& c : cases)
        EXPECT_EQ(ComputeTemplateFontSize(c.workArea, c.lineHeight, c.scale), c.expected)
                << c.workArea << " / " << c.lineHeight << " at " << c.scale;
}

TEST(TemplateFontSize, ComputedOnceAndTheScaleSourceIsReadOnlyOnWindows10)
{
    FontSizeReset reset;
    // Under Wine the system is not Windows 10 for the library, so the factor stays 1.0.
    SetTextScaleFactorSource([] { return 3.0; });
    const int size = TemplateFontSize();
    EXPECT_EQ(size, 8);
    EXPECT_EQ(TemplateFontSize(), size);
}

TEST(DialogTemplate, HeaderFontAndFields)
{
    FontSizeReset reset;
    LDialogTemplate t;
    DialogTemplateRequest request;
    request.style = WS_POPUP | WS_CAPTION;
    request.exStyle = WS_EX_DLGMODALFRAME;
    request.width = 120;
    request.height = 40;
    request.caption = L"Title";
    ASSERT_TRUE(t.Build(request));
    EXPECT_EQ(t.Size(), kTemplateBlockBytes);
    EXPECT_EQ(GlobalSize(t.Handle()), kTemplateBlockBytes);
    EXPECT_EQ(GlobalFlags(t.Handle()) & GMEM_LOCKCOUNT, 0u);
    const ParsedTemplate parsed = Parse(t);
    EXPECT_EQ(parsed.header.style, static_cast<DWORD>(WS_POPUP | WS_CAPTION | DS_SETFONT));
    EXPECT_EQ(parsed.header.dwExtendedStyle, static_cast<DWORD>(WS_EX_DLGMODALFRAME));
    EXPECT_EQ(parsed.header.cdit, 0);
    EXPECT_EQ(parsed.header.x, 0);
    EXPECT_EQ(parsed.header.y, 0);
    EXPECT_EQ(parsed.header.cx, 120);
    EXPECT_EQ(parsed.header.cy, 40);
    EXPECT_EQ(parsed.className, L"");
    EXPECT_EQ(parsed.caption, L"Title");
    EXPECT_EQ(parsed.points, TemplateFontSize());
    EXPECT_EQ(parsed.face, L"MS Shell Dlg 2");
}

TEST(DialogTemplate, CharacterSizesDropShadowAndNoCaption)
{
    LDialogTemplate t;
    ASSERT_TRUE(t.BuildInCharacters(WS_POPUP, 0, 95.0f, 26.0f, nullptr, true));
    ParsedTemplate parsed = Parse(t);
    EXPECT_EQ(parsed.header.cx, 380);
    EXPECT_EQ(parsed.header.cy, 208);
    EXPECT_EQ(parsed.className, L"LDropShadowDialog");
    EXPECT_EQ(parsed.caption, L"");

    // Fractions truncate to whole units.
    ASSERT_TRUE(t.BuildInCharacters(WS_POPUP, 0, 10.6f, 2.3f, L"", false));
    parsed = Parse(t);
    EXPECT_EQ(parsed.header.cx, 42);
    EXPECT_EQ(parsed.header.cy, 18);
    EXPECT_EQ(parsed.className, L"");

    // The drop-shadow class exists and creates a dialog from the template.
    WNDCLASSEXW info = {sizeof(info)};
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), kDropShadowDialogClass, &info));
    EXPECT_NE(info.style & CS_DROPSHADOW, 0u);
    ASSERT_TRUE(t.BuildInCharacters(WS_POPUP, 0, 20.0f, 5.0f, nullptr, true));
    HWND window = t.CreateModeless(
            nullptr, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(window, nullptr);
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    EXPECT_STREQ(name, L"LDropShadowDialog");
    DestroyWindow(window);
}

TEST(DialogTemplate, LongCaptionGrowsTheBlockInsteadOfWritingPastIt)
{
    const std::wstring caption(700, L'c'); // 1,400 bytes of text alone
    LDialogTemplate t;
    ASSERT_TRUE(t.BuildInCharacters(WS_POPUP | WS_CAPTION, 0, 10.0f, 10.0f, caption.c_str(), false));
    EXPECT_GT(t.Size(), kTemplateBlockBytes);
    EXPECT_GE(GlobalSize(t.Handle()), t.Size());
    const ParsedTemplate parsed = Parse(t);
    EXPECT_EQ(parsed.caption, caption);
    EXPECT_EQ(parsed.face, L"MS Shell Dlg 2");

    // A caption that just fits keeps the 1,024-byte block.
    const std::wstring fits(450, L'f');
    ASSERT_TRUE(t.BuildInCharacters(WS_POPUP, 0, 1.0f, 1.0f, fits.c_str(), false));
    EXPECT_EQ(t.Size(), kTemplateBlockBytes);
    EXPECT_EQ(Parse(t).caption, fits);
}

TEST(DialogTemplate, ModalRunReturnsTheEndResultAndAnEmptyTemplateFails)
{
    LDialogTemplate empty;
    EXPECT_EQ(empty.RunModal(nullptr, nullptr, 0), -1);
    EXPECT_EQ(empty.CreateModeless(nullptr, nullptr, 0), nullptr);

    LDialogTemplate t;
    ASSERT_TRUE(t.BuildInCharacters(WS_POPUP | WS_CAPTION, 0, 20.0f, 5.0f, L"Modal", false));
    const INT_PTR result = t.RunModal(
            nullptr,
            [](HWND window, UINT message, WPARAM, LPARAM) -> INT_PTR {
                if (message == WM_INITDIALOG) {
                    EndDialog(window, 7);
                    return TRUE;
                }
                return FALSE;
            },
            0);
    EXPECT_EQ(result, 7);
}

namespace {

// A resource-style template (DLGTEMPLATE or DLGTEMPLATEEX) with one item, in a vector with room.
std::vector<uint8_t> ResourceTemplate(bool extended, bool withFont, const wchar_t* face)
{
    std::vector<uint8_t> bytes;
    auto put = [&](const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    };
    auto word = [&](uint16_t w) { put(&w, 2); };
    auto dword = [&](uint32_t d) { put(&d, 4); };
    auto text = [&](const wchar_t* t) { put(t, (wcslen(t) + 1) * 2); };
    const uint32_t style = WS_POPUP | WS_CAPTION | (withFont ? DS_SETFONT : 0);
    if (extended) {
        word(1);
        word(0xFFFF);
        dword(0); // help id
        dword(0); // extended style
        dword(style);
    } else {
        dword(style);
        dword(0);
    }
    word(1); // one item
    word(0);
    word(0);
    word(100);
    word(50);
    word(0);           // menu
    text(L"");         // class
    text(L"Resource"); // caption
    if (withFont) {
        word(9);
        if (extended) {
            word(FW_BOLD);
            bytes.push_back(1);
            bytes.push_back(ANSI_CHARSET);
        }
        text(face);
    }
    while (bytes.size() % 4)
        bytes.push_back(0);
    // The item: a recognisable marker of 24 bytes.
    for (int i = 0; i < 24; ++i)
        bytes.push_back(static_cast<uint8_t>(0xA0 + i));
    return bytes;
}

size_t FontOffset(bool extended)
{
    return (extended ? 26 : 18) + 2 + 2 + 2 * 9; // header, menu, class, "Resource"
}

} // namespace

TEST(ReplaceTemplateFont, AddsOrReplacesTheFontAndMovesTheItems)
{
    struct Case {
        bool extended;
        bool withFont;
        const wchar_t* face;
    };
    const Case cases[] = {
            {false, false, L""}, {false, true, L"Tahoma"}, {false, true, L"A much longer face name here"},
            {true, false, L""},  {true, true, L"Tahoma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extended << c.withFont << " " << std::wstring(c.face).size());
        std::vector<uint8_t> bytes = ResourceTemplate(c.extended, c.withFont, c.face);
        const size_t oldSize = bytes.size();
        const size_t oldItems = oldSize - 24;
        bytes.resize(oldSize + 64, 0);
        size_t size = oldSize;
        ASSERT_TRUE(ReplaceTemplateFont(bytes.data(), bytes.size(), size, 12));

        const size_t fontAt = FontOffset(c.extended);
        const size_t fixed = c.extended ? 6 : 2;
        const size_t newEnd = fontAt + fixed + 2 * 15;
        const size_t newItems = (newEnd + 3) & ~size_t(3);
        EXPECT_EQ(size, newItems + 24);
        EXPECT_EQ(static_cast<ptrdiff_t>(size) - static_cast<ptrdiff_t>(oldSize),
                  static_cast<ptrdiff_t>(newItems) - static_cast<ptrdiff_t>(oldItems));
        uint32_t style;
        memcpy(&style, bytes.data() + (c.extended ? 12 : 0), 4);
        EXPECT_NE(style & DS_SETFONT, 0u);
        uint16_t points;
        memcpy(&points, bytes.data() + fontAt, 2);
        EXPECT_EQ(points, 12);
        if (c.extended && c.withFont) {
            uint16_t weight;
            memcpy(&weight, bytes.data() + fontAt + 2, 2);
            EXPECT_EQ(weight, FW_BOLD); // weight, italic and character set are kept
            EXPECT_EQ(bytes[fontAt + 4], 1);
        }
        EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(bytes.data() + fontAt + fixed)), L"MS Shell Dlg 2");
        for (int i = 0; i < 24; ++i)
            ASSERT_EQ(bytes[newItems + i], 0xA0 + i);
        for (size_t i = size; i < bytes.size(); ++i)
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
    }
}

TEST(ReplaceTemplateFont, RefusesAMoveThatWouldPassTheBlockAndMalformedTemplates)
{
    std::vector<uint8_t> bytes = ResourceTemplate(false, false, L"");
    const std::vector<uint8_t> original = bytes;
    size_t size = bytes.size();
    EXPECT_FALSE(ReplaceTemplateFont(bytes.data(), bytes.size(), size, 8)); // no room to grow
    EXPECT_EQ(size, original.size());
    EXPECT_EQ(bytes, original);

    // A caption without its terminator runs off the end.
    std::vector<uint8_t> cut(original.begin(), original.begin() + 30);
    size = cut.size();
    cut.resize(200, 0x41);
    EXPECT_FALSE(ReplaceTemplateFont(cut.data(), 30, size, 8));
    size = 10;
    EXPECT_FALSE(ReplaceTemplateFont(bytes.data(), bytes.size(), size, 8));
}

namespace {

// A dialog resource template with two real items (an OK button by class ordinal with creation data,
// an edit by class name), as the system's property sheet template is laid out.
std::vector<uint8_t> TemplateWithItems(bool extended, const wchar_t* face, uint16_t points)
{
    std::vector<uint8_t> bytes;
    auto put = [&](const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes.insert(bytes.end(), p, p + n);
    };
    auto word = [&](uint16_t w) { put(&w, 2); };
    auto dword = [&](uint32_t d) { put(&d, 4); };
    auto text = [&](const wchar_t* t) { put(t, (wcslen(t) + 1) * 2); };
    auto align = [&] {
        while (bytes.size() % 4)
            bytes.push_back(0);
    };
    const uint32_t style = WS_POPUP | WS_CAPTION | DS_SETFONT;
    if (extended) {
        word(1);      // version
        word(0xFFFF); // signature
        dword(0);     // help id
        dword(0);     // extended style
        dword(style);
    } else {
        dword(style);
        dword(0); // extended style
    }
    word(2);   // items
    word(0);   // x
    word(0);   // y
    word(120); // width
    word(60);  // height
    word(0);   // no menu
    text(L""); // the system's dialog class
    text(L"Properties for %s");
    word(points);
    if (extended) {
        word(FW_NORMAL);
        bytes.push_back(0); // not italic
        bytes.push_back(DEFAULT_CHARSET);
    }
    text(face);
    for (int item = 0; item < 2; ++item) {
        align();
        if (extended) {
            dword(0); // help id
            dword(0); // extended style
            dword(WS_CHILD | WS_VISIBLE);
        } else {
            dword(WS_CHILD | WS_VISIBLE);
            dword(0); // extended style
        }
        word(5);             // x
        word(5 + 20 * item); // y
        word(50);            // width
        word(14);            // height
        const int id = item == 0 ? IDOK : 101;
        if (extended)
            dword(id);
        else
            word(id);
        if (item == 0) {
            word(0xFFFF); // class by ordinal: button
            word(0x0080);
            text(L"OK");
            word(2); // two bytes of creation data
            word(0xBEEF);
        } else {
            text(L"EDIT");
            text(L"");
            word(0); // no creation data
        }
    }
    return bytes;
}

std::wstring FaceOf(const std::vector<uint8_t>& bytes, bool extended)
{
    const size_t at = (extended ? 26 : 18) + 2 + 2 + 2 * 18 + (extended ? 6 : 2);
    return reinterpret_cast<const wchar_t*>(bytes.data() + at);
}

uint16_t PointsOf(const std::vector<uint8_t>& bytes, bool extended)
{
    uint16_t points;
    memcpy(&points, bytes.data() + (extended ? 26 : 18) + 2 + 2 + 2 * 18, 2);
    return points;
}

} // namespace

TEST(SetTemplateFontInPlace, ChangesTheFontWithinTheTemplatesOwnBytes)
{
    struct Case {
        bool extended;
        const wchar_t* face;
        const wchar_t* faceAfter; // the face fits only when its block is not longer
    };
    const Case cases[] = {
            {false, L"MS Shell Dlg", L"MS Shell Dlg"},
            {true, L"MS Shell Dlg", L"MS Shell Dlg"},
            {false, L"A much longer face name here", L"MS Shell Dlg 2"},
            {true, L"A much longer face name here", L"MS Shell Dlg 2"},
            {false, L"MS Shell Dlg 2", L"MS Shell Dlg 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.extended << " " << std::wstring(c.face).size());
        std::vector<uint8_t> bytes = TemplateWithItems(c.extended, c.face, 8);
        const size_t size = bytes.size();
        ASSERT_EQ(size, DialogTemplateExtent(bytes.data(), size + 100));
        bytes.resize(size + 64, 0x5A); // whatever lies behind the template is never written
        ASSERT_TRUE(SetTemplateFontInPlace(bytes.data(), 11));
        EXPECT_EQ(11, PointsOf(bytes, c.extended));
        EXPECT_EQ(c.faceAfter, FaceOf(bytes, c.extended));
        const size_t after = DialogTemplateExtent(bytes.data(), size);
        EXPECT_GT(after, 0u) << "the items still read back whole";
        EXPECT_LE(after, size);
        for (size_t i = size; i < bytes.size(); ++i)
            ASSERT_EQ(0x5A, bytes[i]) << "byte " << i;
        // The system makes a dialog with both items from the result.
        HWND dialog = CreateDialogIndirectParamW(
                GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(bytes.data()), nullptr,
                [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
        ASSERT_NE(nullptr, dialog);
        EXPECT_NE(nullptr, GetDlgItem(dialog, IDOK));
        EXPECT_NE(nullptr, GetDlgItem(dialog, 101));
        DestroyWindow(dialog);
    }
}

TEST(SetTemplateFontInPlace, LeavesTemplatesThatCannotTakeTheFontAlone)
{
    // More items announced than the bytes hold: the walk stops at the limit.
    std::vector<uint8_t> bytes = TemplateWithItems(false, L"MS Shell Dlg", 8);
    bytes[8] = 40;
    EXPECT_EQ(0u, DialogTemplateExtent(bytes.data(), bytes.size()));
    EXPECT_EQ(0u, DialogTemplateExtent(bytes.data(), 30)) << "cut inside the caption";

    // Without DS_SETFONT a font block would need room behind the header that the template lacks.
    std::vector<uint8_t> plain = TemplateWithItems(false, L"MS Shell Dlg", 8);
    uint32_t style;
    memcpy(&style, plain.data(), 4);
    style &= ~static_cast<uint32_t>(DS_SETFONT);
    memcpy(plain.data(), &style, 4);
    const std::vector<uint8_t> before = plain;
    EXPECT_FALSE(SetTemplateFontInPlace(plain.data(), 11));
    EXPECT_EQ(before, plain);
}

TEST(SetTemplateFontInPlace, TheDarkSheetCallbackGivesTheSheetTemplateTheProgramsFont)
{
    std::vector<uint8_t> bytes = TemplateWithItems(true, L"A much longer face name here", 3);
    EXPECT_EQ(0, DarkPropertySheetCallback(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(bytes.data())));
    EXPECT_EQ(TemplateFontSize(), PointsOf(bytes, true));
    EXPECT_EQ(std::wstring(kTemplateFontFace), FaceOf(bytes, true));
}
