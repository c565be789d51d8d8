// A worker thread that tells a window about its progress: it posts a message when the progress has
// moved by more than 0.04 since the last post, or reached 1. The owner reads Progress when the message
// arrives.
#pragma once

#include "foundation/threads/LThread.h"

class LProgressThread : public LThread {
public:
    // window may be null (no posts); message is posted with wParam 0 and lParam 0.
    LProgressThread(const char* name, HWND window, UINT message);

    void SetProgress(double fraction) override;
    // The last progress that was posted.
    double Progress() const { return m_lastProgress.load(); }

protected:
    HWND m_notifyWindow;
    UINT m_notifyMessage;

private:
    std::atomic<double> m_lastProgress{0.0};
};
