#include "imaging/interop/ClipboardSession.h"

#include "foundation/memory/LBuffer.h"
#include "foundation/system/Clipboard.h"
#include "imaging/LImage.h"
#include "testsupport/ClipboardTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using ClipboardSessionTest = ClipboardTest;

// 3 x 2 pixels, each channel a distinct value; bytes per pixel 4 (format 0, B G R A) or 3 (format 1).
void FillPattern(LImage& image, int32_t format)
{
    image.Create(format, 3, 2);
    const int bytesPerPixel = format == 0 ? 4 : 3;
    for (int y = 0; y < 2; ++y) {
        uint8_t* row = image.GetPixels() + y * image.rowStride0;
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < bytesPerPixel; ++c)
                row[x * bytesPerPixel + c] = static_cast<uint8_t>(40 * y + 10 * x + c + 1);
    }
}

std::string Pixels(LImage& image, int bytesPerPixel)
{
    std::string out;
    for (int y = 0; y < image.format.height; ++y)
        out.append(reinterpret_cast<const char*>(image.GetPixels() + y * image.rowStride0),
                   image.format.width * bytesPerPixel);
    return out;
}

// The info header of the block offered under format: its size and bit count.
std::pair<uint32_t, uint16_t> OfferedHeader(UINT format)
{
    HANDLE block = GetClipboardData(format);
    if (!block)
        return {0, 0};
    const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(block));
    std::pair<uint32_t, uint16_t> out{header->biSize, header->biBitCount};
    GlobalUnlock(block);
    return out;
}

TEST_F(ClipboardSessionTest, ImagesTravelAsDibV5WithAlphaOrAsPlainDib)
{
    struct Case {
        const char* name;
        int32_t format;
        UINT placed;
        uint32_t headerSize;
        uint16_t bitCount;
    };
    const Case cases[] = {
            {"32-bit with alpha", 0, CF_DIBV5, 124, 32},
            {"24-bit", 1, CF_DIB, 40, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LImage image;
        FillPattern(image, c.format);
        ClipboardSession session;
        ASSERT_TRUE(session.Open(m_owner));
        EXPECT_TRUE(session.SetImage(image));
        // One bitmap per session: a second image is not placed.
        EXPECT_FALSE(session.SetImage(image));
        EXPECT_EQ(c.placed, EnumClipboardFormats(0));
        EXPECT_EQ(std::make_pair(c.headerSize, c.bitCount), OfferedHeader(c.placed));
        CloseClipboard();

        EXPECT_TRUE(ClipboardHasBitmap());
        // Windows offers CF_DIBV5 for a CF_DIB too, made from it; both are read the same way.
        EXPECT_EQ(UINT(CF_DIBV5), GetBestBitmapFormat());
        ASSERT_TRUE(session.Open(m_owner));
        LImage pasted;
        ASSERT_TRUE(session.GetImage(pasted));
        CloseClipboard();
        const int bytesPerPixel = c.format == 0 ? 4 : 3;
        ASSERT_EQ(c.format, pasted.format.format);
        ASSERT_EQ(3, pasted.format.width);
        ASSERT_EQ(2, pasted.format.height);
        EXPECT_EQ(Pixels(image, bytesPerPixel), Pixels(pasted, bytesPerPixel));
    }
}

TEST_F(ClipboardSessionTest, RegisteredDataIsPlacedOncePerSessionBesideAnImage)
{
    const char first[] = "first element";
    const char second[] = "second";
    LImage image;
    FillPattern(image, 0);

    ClipboardSession session;
    ASSERT_TRUE(session.Open(m_owner));
    EXPECT_TRUE(session.SetData(first, sizeof(first), L"QuorvelElement"));
    EXPECT_FALSE(session.SetData(second, sizeof(second), L"QuorvelElement"));
    EXPECT_TRUE(session.SetImage(image));
    EXPECT_TRUE(session.SetData(second, sizeof(second), L"QuorvelEffects"));
    CloseClipboard();

    EXPECT_TRUE(ClipboardHasFormat(L"QuorvelElement"));
    EXPECT_TRUE(ClipboardHasFormat(L"QuorvelEffects"));
    EXPECT_TRUE(ClipboardHasBitmap());

    ASSERT_TRUE(session.Open(m_owner));
    LBuffer buffer;
    ASSERT_TRUE(session.GetData(buffer, L"QuorvelElement"));
    ASSERT_GE(buffer.size, sizeof(first));
    EXPECT_EQ(0, memcmp(buffer.data, first, sizeof(first)));
    EXPECT_FALSE(session.GetData(buffer, L"QuorvelMissing"));
    CloseClipboard();
}

TEST_F(ClipboardSessionTest, SessionThatDidNotOpenDoesNothing)
{
    // Another window holds the clipboard open, so this session cannot open it.
    ASSERT_TRUE(OpenOwned());
    ClipboardSession session;
    HWND other = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(session.Open(other));
    CloseClipboard();
    DestroyWindow(other);

    LImage image;
    FillPattern(image, 0);
    LBuffer buffer;
    EXPECT_FALSE(session.SetData("x", 1, L"QuorvelElement"));
    EXPECT_FALSE(session.SetImage(image));
    EXPECT_FALSE(session.GetImage(image));
    EXPECT_FALSE(session.GetData(buffer, L"QuorvelElement"));
    EXPECT_FALSE(ClipboardHasFormat(L"QuorvelElement"));
    EXPECT_FALSE(ClipboardHasBitmap());
}

constexpr const wchar_t* kHelperVariable = L"QUORVEL_CLIPBOARD_BITMAP_HELPER";

// Runs only as the second process of the paste test: places a CF_BITMAP (3 x 2, pixel (x, y) of colour
// RGB(10x, 20y, 200)), says so, and keeps the clipboard's owner alive until the paste test is done.
TEST(ClipboardBitmapHelper, PlaceBitmapForAnotherProcess)
{
    wchar_t names[200] = {};
    if (!GetEnvironmentVariableW(kHelperVariable, names, 200))
        GTEST_SKIP() << "runs only as the helper process of the bitmap paste test";
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, L"QuorvelClipboardHelperReady");
    HANDLE done = OpenEventW(SYNCHRONIZE, FALSE, L"QuorvelClipboardHelperDone");
    ASSERT_TRUE(ready && done);
    HWND owner = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 3, 2);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            SetPixel(memory, x, y, RGB(10 * x, 20 * y, 200));
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    ASSERT_TRUE(OpenClipboard(owner));
    EmptyClipboard();
    ASSERT_NE(nullptr, SetClipboardData(CF_BITMAP, bitmap));
    CloseClipboard();
    SetEvent(ready);
    // Answer clipboard messages while the paste test reads.
    while (MsgWaitForMultipleObjects(1, &done, FALSE, 30000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    DestroyWindow(owner);
}

TEST_F(ClipboardSessionTest, BitmapPlacedByAnotherProcessPastes)
{
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, L"QuorvelClipboardHelperReady");
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, L"QuorvelClipboardHelperDone");
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    std::wstring commandLine =
            L"\"" + std::wstring(program) + L"\" --gtest_filter=ClipboardBitmapHelper.PlaceBitmapForAnotherProcess";
    SetEnvironmentVariableW(kHelperVariable, L"1");
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    const bool started = CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                        &startup, &process);
    SetEnvironmentVariableW(kHelperVariable, nullptr);
    ASSERT_TRUE(started);
    HANDLE waits[] = {ready, process.hProcess};
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(2, waits, FALSE, 60000));

    EXPECT_TRUE(ClipboardHasBitmap());
    ClipboardSession session;
    ASSERT_TRUE(session.Open(m_owner));
    LImage pasted;
    const bool read = session.GetImage(pasted);
    CloseClipboard();
    SetEvent(done);
    WaitForSingleObject(process.hProcess, 30000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(ready);
    CloseHandle(done);

    ASSERT_TRUE(read);
    ASSERT_EQ(3, pasted.format.width);
    ASSERT_EQ(2, pasted.format.height);
    const int bytesPerPixel = pasted.format.format == 0 ? 4 : 3;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = pasted.GetPixels() + y * pasted.rowStride0 + x * bytesPerPixel;
            EXPECT_EQ(200, p[0]) << x << "," << y;
            EXPECT_EQ(20 * y, p[1]) << x << "," << y;
            EXPECT_EQ(10 * x, p[2]) << x << "," << y;
        }
}

} // namespace
