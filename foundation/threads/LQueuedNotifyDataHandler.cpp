#include "foundation/threads/LQueuedNotifyDataHandler.h"

#include "foundation/memory/LMemory.h"

#include <cstring>

namespace {

constexpr wchar_t kClassName[] = L"LQueuedNotifyDataHandler";
constexpr UINT kDataMessage = WM_USER;      // a data block was queued
constexpr UINT kValueMessage = WM_USER + 1; // a code or value was queued

} // namespace

// One queued notification; a data block's copy follows the record.
struct LQueuedNotifyDataHandler::Item {
    Item* next;
    WPARAM code;
    LPARAM value;
    bool hasData;
};

LQueuedNotifyDataHandler::LQueuedNotifyDataHandler()
{
    InitializeCriticalSection(&m_queueLock);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbWndExtra = 4;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    RegisterClassW(&windowClass); // a second registration fails harmlessly
    // A message-only window: it is never shown and takes no broadcasts.
    m_window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (m_window)
        SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

LQueuedNotifyDataHandler::~LQueuedNotifyDataHandler()
{
    if (m_window) {
        // From here on the window delivers nothing, whatever reaches it.
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        MSG msg;
        while (PeekMessageW(&msg, m_window, kDataMessage, kValueMessage, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // The quit belongs to the thread's message loop: put it back and stop draining.
                PostQuitMessage(static_cast<int>(msg.wParam));
                break;
            }
        }
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    while (Item* item = Dequeue())
        LFree(item);
    DeleteCriticalSection(&m_queueLock);
}

bool LQueuedNotifyDataHandler::Enqueue(Item* item, UINT message)
{
    item->next = nullptr;
    EnterCriticalSection(&m_queueLock);
    Item* previousTail = m_tail;
    if (m_tail)
        m_tail->next = item;
    else
        m_head = item;
    m_tail = item;
    // Posting under the lock keeps one wake-up message per queued item, in queue order.
    bool posted = PostMessageW(m_window, message, 0, 0) != FALSE;
    if (!posted) {
        m_tail = previousTail;
        if (previousTail)
            previousTail->next = nullptr;
        else
            m_head = nullptr;
    }
    LeaveCriticalSection(&m_queueLock);
    if (!posted)
        LFree(item);
    return posted;
}

LQueuedNotifyDataHandler::Item* LQueuedNotifyDataHandler::Dequeue()
{
    EnterCriticalSection(&m_queueLock);
    Item* item = m_head;
    if (item) {
        m_head = item->next;
        if (!m_head)
            m_tail = nullptr;
    }
    LeaveCriticalSection(&m_queueLock);
    return item;
}

bool LQueuedNotifyDataHandler::PostCode(WPARAM code)
{
    return PostValue(code, 0);
}

bool LQueuedNotifyDataHandler::PostValue(WPARAM code, LPARAM value)
{
    if (!m_window)
        return false;
    Item* item = static_cast<Item*>(LMalloc(sizeof(Item)));
    if (!item)
        return false;
    item->code = code;
    item->value = value;
    item->hasData = false;
    return Enqueue(item, kValueMessage);
}

bool LQueuedNotifyDataHandler::PostData(WPARAM code, const void* data, uint32_t size)
{
    if (!m_window || (!data && size))
        return false;
    if (size > UINT32_MAX - sizeof(Item))
        return false;
    Item* item = static_cast<Item*>(LMalloc(sizeof(Item) + size));
    if (!item)
        return false;
    item->code = code;
    item->value = static_cast<LPARAM>(size);
    item->hasData = true;
    if (size)
        std::memcpy(item + 1, data, size);
    return Enqueue(item, kDataMessage);
}

void LQueuedNotifyDataHandler::DeliverNext()
{
    // A wake-up without an item (one that did not come from Enqueue) finds the queue empty.
    Item* item = Dequeue();
    if (!item)
        return;
    OnNotify(item->code, item->hasData ? static_cast<void*>(item + 1) : nullptr, item->value);
    LFree(item);
}

LRESULT CALLBACK LQueuedNotifyDataHandler::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message < WM_USER)
        return DefWindowProcW(window, message, wParam, lParam);
    auto* handler = reinterpret_cast<LQueuedNotifyDataHandler*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (handler && (message == kDataMessage || message == kValueMessage))
        handler->DeliverNext();
    return 0;
}
