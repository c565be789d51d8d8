// BrushFileLoadThread: reads the user's brush list file on a worker thread and makes the brushes'
// thumbnails there, on lists of its own, then posts code 1 to its target (a queued-notify window).
// The owner takes the lists only after the thread has ended (TakeResults), so no list is ever shared
// between the two threads. A missing or damaged file posts nothing and leaves the lists empty.
#pragma once

#include "foundation/threads/LThread.h"
#include "imaging/LImage.h"

#include <memory>
#include <vector>

class LQueuedNotifyDataHandler;
struct CustomBrushStyle;

// One thumbnail and the position of its brush in the loaded list.
struct BrushThumbnail {
    LImage picture;
    int position = 0;
};

class BrushFileLoadThread : public LThread {
public:
    BrushFileLoadThread();
    ~BrushFileLoadThread() override;

    // Before Start: where the result is announced (may be null) and the file (null: the user's
    // brush list file).
    void SetTarget(LQueuedNotifyDataHandler* target) { m_target = target; }
    void SetPath(const wchar_t* path);

    void Run() override;

    // Waits up to the time for the body to end; true when it is not running.
    bool WaitForEnd(DWORD milliseconds);
    // Hands the loaded styles (linked through next) and thumbnails to the caller; false, with nothing
    // handed, while the body still runs.
    bool TakeResults(CustomBrushStyle*& styles, std::vector<std::unique_ptr<BrushThumbnail>>& thumbnails);

private:
    void FreeResults();

    LQueuedNotifyDataHandler* m_target = nullptr;
    wchar_t m_path[MAX_PATH] = {};
    CustomBrushStyle* m_styles = nullptr;
    std::vector<std::unique_ptr<BrushThumbnail>> m_thumbnails;
};

// The code the loader posts when its lists are ready.
constexpr WPARAM kBrushListLoadedCode = 1;
