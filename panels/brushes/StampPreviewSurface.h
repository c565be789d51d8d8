// The header bar of a collapsible section of the stamp options panel: a dark bar with an arrow that
// shows whether the section is open, and the section's title in white. A click toggles the section
// and tells the owner (WM_COMMAND with the header's id).
#pragma once

#include "graphics/LFont.h"
#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"

// The arrow pictures (PNG, RCDATA): closed and open section.
constexpr int kSectionClosedArrowResource = 2205;
constexpr int kSectionOpenArrowResource = 2206;

class StampPreviewSurface : public LGdipCustomControl {
public:
    void Paint(LGraphics& graphics) override;
    void OnLButtonDown(int x, int y) override;

    // The title drawn after the arrow (kept by pointer: a literal of the caller).
    void SetTitle(const wchar_t* title) { m_title = title; }
    void SetExpanded(bool expanded);
    bool IsExpanded() const { return m_expanded; }

private:
    const LImage& Arrow();

    const wchar_t* m_title = L"";
    bool m_expanded = true;
    LImage m_arrows[2];
    LFont m_font;
};
