// The start screen's painted content ("LPC" control 1001, filling the screen): the title bar with the
// product's name, the header picture, the grid of large picture buttons, the close button and the
// corner emblem. A click on a button sends WM_COMMAND with its command id to the screen.
#pragma once

#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"

#include <windows.h>

#include <memory>
#include <vector>

constexpr int kStartCloseCommand = 2103;

// One button: its command, its place in the header and its caption and icon.
struct StartScreenEntry {
    int command = 0;
    RECT rect = {};
    bool newStyle = true;
    wchar_t caption[260] = {};
    LImage icon; // owned; resampled to the button's size
    LImage* background = nullptr;
    LImage* hoveredBackground = nullptr;

    // Sets the rectangle; the icon is resampled to 128 x s wide (s = min(1, width / 399)).
    void SetRect(int x, int y, int width, int height);
};

class StartScreenHeader : public LGdipCustomControl {
public:
    StartScreenHeader();

    // Appends a button with a copy of the icon (when valid) and repaints.
    void AddEntry(int command, const wchar_t* caption, const LImage* icon);
    // Takes the header picture over.
    void SetHeaderPicture(LImage& picture);

    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    const StartScreenEntry& Entry(int index) const { return *m_entries[index]; }
    const StartScreenEntry& CloseButton() const { return m_close; }
    // The entry under the point (the hovered one while the point stays in it, then the first of the
    // list, then the close button); null when none.
    StartScreenEntry* HitTest(int x, int y);
    const StartScreenEntry* Hovered() const { return m_hovered; }
    bool IsNewStyle() const { return m_newStyle; }
    bool IsLaidOut() const { return m_laidOut; }
    // The buttons' places for the client size (as painting sets them).
    void Layout(int width, int height);

    void Paint(LGraphics& graphics) override;
    void OnMouseMove(int x, int y) override;
    void OnMouseLeave() override;
    void OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;

private:
    void ScalePictures(int width, int height);
    void PaintEntry(LGraphics& graphics, const StartScreenEntry& entry, bool hovered);
    void PaintTitle(LGraphics& graphics, int width, int titleHeight);
    void PlaceEmblem(int width, int height, int buttonsBottom);

    std::vector<std::unique_ptr<StartScreenEntry>> m_entries;
    StartScreenEntry m_close;
    StartScreenEntry* m_hovered = nullptr;
    StartScreenEntry* m_pressed = nullptr;
    LImage m_header, m_headerScaled;
    LImage m_button, m_buttonHot, m_buttonScaled, m_buttonHotScaled;
    LImage m_emblem, m_emblemScaled;
    LImage m_closePicture, m_closeHot;
    SIZE m_baseButton = {399, 223};
    POINT m_emblemAt = {};
    wchar_t m_title[260] = L"Quorvel";
    wchar_t m_subtitle[260] = L"Graphics Editing Software";
    bool m_newStyle = true;
    bool m_noHeaderPicture = false;
    bool m_laidOut = false;
    bool m_landscape = true;
    SIZE m_laidOutSize = {};
};
