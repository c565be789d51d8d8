#include "testsupport/DibCanvas.h"

#include "ui/window/BackgroundPatternBrush.h"
#include "ui/window/DropFilesAdapter.h"
#include "ui/window/LWindow.h"

#include <gtest/gtest.h>

#include <shlobj.h>

#include <cstring>

namespace {

HWND MakePopupWindowBackground(int width, int height)
{
    return CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

class DropCounter : public LDropFilesTarget {
public:
    void OnDropFiles(HDROP drop) override
    {
        m_files = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        DragQueryFileW(drop, 0, m_first, MAX_PATH);
    }
    UINT m_files = 0;
    wchar_t m_first[MAX_PATH] = {};
};

} // namespace

TEST(BackgroundPatternBrush, PaintsAndAlignsChildren)
{
    HWND popup = MakePopupWindowBackground(40, 30);
    ASSERT_NE(popup, nullptr);
    HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 10, 5, 10, 10, popup, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
    LWindow owner;
    owner.SetHandle(popup);
    BackgroundPatternBrush brush;
    brush.Attach(owner);
    brush.SetColour(0x00FF00);
    DibCanvas canvas(40, 30);
    EXPECT_EQ(owner.Messages().Dispatch(&owner, WM_ERASEBKGND, reinterpret_cast<WPARAM>(canvas.dc), 0), 1);
    EXPECT_EQ(canvas.Pixel(20, 20), 0x00FF00u);
    EXPECT_EQ(brush.width, 40);

    const INT_PTR answer = owner.Messages().Dispatch(&owner, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(canvas.dc),
                                                     reinterpret_cast<LPARAM>(child));
    EXPECT_EQ(answer, reinterpret_cast<INT_PTR>(brush.pattern));
    POINT origin{};
    GetBrushOrgEx(canvas.dc, &origin);
    EXPECT_EQ(origin.x, -10);
    EXPECT_EQ(origin.y, -5);
    EXPECT_EQ(GetBkMode(canvas.dc), TRANSPARENT);
    owner.ClearMessageHandlers();
    owner.SetHandle(nullptr);
    DestroyWindow(popup);
}

TEST(DropFilesAdapter, HandsTheDropToItsObject)
{
    const wchar_t files[] = L"C:\\a.txt\0C:\\b.txt\0";
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + sizeof(files));
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->fWide = TRUE;
    std::memcpy(reinterpret_cast<uint8_t*>(header) + sizeof(DROPFILES), files, sizeof(files));
    GlobalUnlock(block);

    LWindow owner;
    DropCounter target;
    owner.Messages().AddForObject(WM_DROPFILES, DropFilesAdapter, &target);
    EXPECT_EQ(owner.Messages().Dispatch(&owner, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0), 1);
    EXPECT_EQ(target.m_files, 2u);
    EXPECT_STREQ(target.m_first, L"C:\\a.txt");
}
