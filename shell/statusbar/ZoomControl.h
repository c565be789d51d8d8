// The zoom control at the right of the main window's status bar: a zoom-out button, a slider, a
// zoom-in button and a percent button that opens a menu of zoom levels with "Fit to View". The
// user's changes reach the bar's parent as WM_COMMAND (the "ZoomCommand" id, 2074 by default, or the
// "ZoomFit" id, 2008); the editor shows its zoom through SetZoom without a command, so the two never
// call each other round.
#pragma once

#include "shell/commands/CommandIds.h"

#include <windows.h>

#include <commctrl.h>

class MainStatusBar;

constexpr int kZoomSliderId = 99;
constexpr int kZoomPercentId = 98;
constexpr int kZoomInId = 97;
constexpr int kZoomOutId = 96;
constexpr int kZoomCommandDefault = 2074;
constexpr int kZoomFitCommandDefault = kCmdZoomFit;
// The menu's "Fit to View" item.
constexpr int kZoomFitMenuId = -1;

// The levels the editor passes.
extern const int kEditorZoomLevels[10];

// The held zoom buttons' 25 ms timer; tests put in their own clock and tick it by hand.
struct ZoomRepeatClock {
    void (*start)(HWND button, UINT_PTR id, UINT milliseconds);
    void (*stop)(HWND button, UINT_PTR id);
};
// Null puts back the system timer; answers the previous clock.
const ZoomRepeatClock* SetZoomRepeatClockForTesting(const ZoomRepeatClock* clock);

// The zoom a "+" (in) or "−" press moves to from position: the next multiple of 10 above, or below
// (a multiple of 10 goes down by 10); not clamped.
int StepZoom(int position, bool in);

class ZoomControl {
public:
    ZoomControl() = default;
    ~ZoomControl();
    ZoomControl(const ZoomControl&) = delete;
    ZoomControl& operator=(const ZoomControl&) = delete;

    // Builds the four children on the bar and the level menu (the levels sorted descending; without
    // any, 100, 75, 50, 25 and 5); the slider's range runs from the smallest to the largest level.
    bool Create(MainStatusBar& bar, const int* levels, int count);
    bool IsCreated() const { return m_bar != nullptr; }

    // Shows the percent clamped into the slider's range ("%d%%", or "Auto: %d%%" for -1, which sets
    // the auto flag); with notify the bar's parent is sent the zoom command.
    void SetZoom(int percent, bool notify);
    int Position() const;
    int Minimum() const { return m_minimum; }
    int Maximum() const { return m_maximum; }
    bool IsAuto() const { return m_auto; }
    HWND Item(int id) const;
    // The tooltip of a child (96 to 99) becomes the text; its current text into out (260 characters).
    void SetTooltip(int id, const wchar_t* text);
    void GetTooltip(int id, wchar_t* out) const;
    HMENU LevelMenu() const { return m_menu; }

    // The user's actions: a press of "+" or "−" (ids 97, 96), a tick of the held button's timer, a
    // choice of the level menu (a level, or kZoomFitMenuId), a slider scroll (WM_HSCROLL's code).
    void PressStep(int id);
    void RepeatTick(HWND button);
    void ReleaseStep(HWND button);
    void ChooseMenuItem(int id);
    void OnSliderScroll(int code, int position);

    // Places the children in the bar so that the percent button ends at right; answers their left edge.
    int Layout(int right, int height);
    // Kept measures for the owner's layout.
    int PercentWidth() const { return m_percentWidth; }
    int TextHeight() const { return m_textHeight; }

    static LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

private:
    void Measure();
    void Destroy();
    void SendCommand(int id);
    LRESULT Host(HWND window, UINT message, WPARAM wparam, LPARAM lparam, bool& handled);
    bool DrawButton(const DRAWITEMSTRUCT* item);
    LRESULT DrawSlider(NMCUSTOMDRAW* draw);
    void OpenMenu();
    void AddTooltip(HWND child, const wchar_t* text);
    // The tool record of a child's tip with the text pointer; false without the tooltip or the child.
    bool TipOf(int id, wchar_t* text, TTTOOLINFOW& tool) const;

    HWND m_bar = nullptr;
    HWND m_children[4] = {}; // 96 to 99
    HWND m_tooltip = nullptr;
    HMENU m_menu = nullptr;
    HICON m_arrow = nullptr;
    HFONT m_percentFont = nullptr;
    HFONT m_stepFont = nullptr;
    int m_minimum = 5;
    int m_maximum = 100;
    int m_percentWidth = 0;
    int m_textHeight = 0;
    int m_plusWidth = 0;
    int m_minusWidth = 0;
    int m_plusHeight = 0;
    int m_ticks = 0;
    bool m_pressed = false;
    bool m_auto = false;
    int m_lastFillHeight = -1;
};
