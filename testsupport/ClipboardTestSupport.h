// The clipboard is one per desktop and test programs run side by side: a clipboard test holds a named
// mutex for its whole run and writes through a hidden owner window of its own (a clipboard emptied
// without an owner refuses SetClipboardData on Windows).
#pragma once

#include "foundation/threads/LNamedMutex.h"

#include <gtest/gtest.h>
#include <windows.h>

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_lock.Lock(60000));
        m_owner = CreateWindowExW(0, L"STATIC", L"clipboard test owner", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  nullptr, nullptr);
        ASSERT_NE(nullptr, m_owner);
        ASSERT_TRUE(OpenOwned());
        EmptyClipboard();
        CloseClipboard();
    }
    void TearDown() override
    {
        if (OpenOwned()) {
            EmptyClipboard();
            CloseClipboard();
        }
        if (m_owner)
            DestroyWindow(m_owner);
        m_lock.Unlock();
    }

    // Opens the clipboard for the owner window, retrying briefly while another program holds it.
    bool OpenOwned()
    {
        for (int attempt = 0; attempt < 50; ++attempt) {
            if (OpenClipboard(m_owner))
                return true;
            Sleep(20);
        }
        return false;
    }

    // Opens, empties, places a block holding the bytes under format, and closes.
    bool PlaceRaw(UINT format, const void* bytes, SIZE_T count)
    {
        if (!OpenOwned())
            return false;
        EmptyClipboard();
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, count);
        bool placed = false;
        if (block) {
            memcpy(GlobalLock(block), bytes, count);
            GlobalUnlock(block);
            placed = SetClipboardData(format, block) != nullptr;
            if (!placed)
                GlobalFree(block);
        }
        CloseClipboard();
        return placed;
    }

    // The clipboard is not left open by the code under test.
    static bool ClipboardIsClosed()
    {
        return GetOpenClipboardWindow() == nullptr && OpenClipboard(nullptr) && CloseClipboard();
    }

    HWND m_owner = nullptr;

private:
    LNamedMutex m_lock{L"QuorvelTestClipboard"};
};
