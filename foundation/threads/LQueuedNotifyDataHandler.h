// Hands results from worker threads to the user-interface thread. The handler owns a hidden window on
// the user-interface thread; any thread posts a code, a code with a value, or a copy of a data block,
// and OnNotify receives them there, in the order they were posted.
//
// What is posted waits in a queue inside the object; the window message only wakes the window up.
// The window therefore never takes a pointer or a value from the message itself, so another process
// that posts to the window cannot make it read or free memory of its choosing.
#pragma once

#include <windows.h>

#include <cstdint>

class LQueuedNotifyDataHandler {
public:
    // Registers the window class "LQueuedNotifyDataHandler" (once per process) and creates the window.
    // Call on the user-interface thread.
    LQueuedNotifyDataHandler();
    // Drops whatever is still queued (never delivered) and destroys the window.
    virtual ~LQueuedNotifyDataHandler();
    LQueuedNotifyDataHandler(const LQueuedNotifyDataHandler&) = delete;
    LQueuedNotifyDataHandler& operator=(const LQueuedNotifyDataHandler&) = delete;

    // Runs on the user-interface thread. For a data block: data points to the copy and size is its size
    // in bytes; the copy is freed when OnNotify returns. For a code or value: data is null and value
    // is the posted value (0 for PostCode).
    virtual void OnNotify(WPARAM code, void* data, LPARAM value) = 0;

    // Callable from any thread; false when there is no window or the post failed (nothing is queued).
    bool PostCode(WPARAM code);
    bool PostValue(WPARAM code, LPARAM value);
    // Queues a copy of size bytes of data.
    bool PostData(WPARAM code, const void* data, uint32_t size);

    HWND Window() const { return m_window; }

private:
    struct Item;
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    bool Enqueue(Item* item, UINT message);
    Item* Dequeue();
    void DeliverNext();

    HWND m_window = nullptr;
    CRITICAL_SECTION m_queueLock;
    Item* m_head = nullptr;
    Item* m_tail = nullptr;
};
