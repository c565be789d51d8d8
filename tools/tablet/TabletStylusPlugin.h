#pragma once
// TabletStylusPlugin: the pen input of a tablet through the Tablet PC ink collector. The editor makes
// one; the canvas switches it on in the freehand modes, asks for the pen pressure during a stroke and,
// after it, reads the packet points and pressures and clears the collected ink. The program never
// draws the collector's ink; it only reads its packets. Without the Tablet PC components (under Wine)
// every operation gives its neutral answer: not enabled, no points, pressure 1.0, no tablet.
//
// Settings, section "Tablet": "UseTouchPads", "UseAllTouchPads" (default 1), "SelectedTouchPad" and
// "<SelectedTouchPad>Capabilities".
#include "editor/canvas/CanvasInput.h"
#include "tools/tablet/InkCollectorApi.h"
#include "tools/tablet/InkCollectorEventSink.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

class TabletStylusPlugin;

// A view of the strokes collected when it was opened.
class TabletStrokeReader {
public:
    TabletStrokeReader* next = nullptr;
    int32_t strokeCount = 0;
    TabletStylusPlugin* owner = nullptr;

    // Every stroke's points (x, y in turn) in pixels of the collector window; the count of values of
    // the last stroke copied (0 without collector or strokes).
    int32_t GetPixelPoints(std::vector<int32_t>& out) const;
    // Every stroke's normal-pressure values and the metrics; the count of values.
    int32_t GetPressures(std::vector<int32_t>& out, int32_t& minimum, int32_t& maximum) const;
};

class TabletStylusPlugin : public PenInput {
public:
    // The Tablet PC collector (created in-process; none under Wine).
    TabletStylusPlugin();
    // Over another ink (tests); null behaves as a missing collector.
    explicit TabletStylusPlugin(std::unique_ptr<InkCollectorApi> ink);
    ~TabletStylusPlugin() override;
    TabletStylusPlugin(const TabletStylusPlugin&) = delete;
    TabletStylusPlugin& operator=(const TabletStylusPlugin&) = delete;

    InkCollectorApi* Ink() const { return m_ink.get(); }

    void SetEnabled(bool on);
    bool IsEnabled() const;
    // The window stack: the collector follows the top window (turned off around the change while
    // enabled); the event sink is connected once. The last entry stays when it is popped.
    void PushWindow(HWND window);
    void PopWindow();
    // The input rectangle stack; the top rectangle is the collector's window input rectangle. The last
    // entry stays when it is popped.
    void PushInputRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void PopInputRect();
    size_t WindowDepth() const { return m_windows.size(); }
    size_t RectDepth() const { return m_rects.size(); }
    HWND TopWindow() const { return m_windows.empty() ? nullptr : m_windows.back(); }
    // Pixels to hundredths of a millimetre on the collector window's screen, times 0.75.
    void SetPenWidth(float pixels);
    void SetPenColour(COLORREF colour);

    // A reader of the strokes collected so far, linked at the head of the reader list; null without
    // a collector.
    TabletStrokeReader* OpenStrokeReader();
    // The pressure of the newest packet of the first stroke, 0 to 1: (value - minimum) / (maximum -
    // minimum); 1.0 without strokes, when a call fails or when the metrics give no range.
    float GetCurrentPressure();
    // Frees every reader and deletes the collected strokes.
    void ClearStrokes();

    // --- PenInput ---
    bool TabletAttached() const override;
    bool RealTimeEnabled() const override { return IsEnabled(); }
    void BeginStroke() override;
    void ReadPending(std::vector<PenPacket>& out) override;
    const std::vector<PenPacket>& StrokePackets() const override { return m_packets; }
    float CurrentPressure() const override;
    void EnableRealTime(bool on) override { SetEnabled(on); }
    // The canvas's client rectangle replaces the top input rectangle (pushed when there is none).
    void SetInputRectangle(const RECT& rect) override;
    void SetInkWidth(float pixels) override { SetPenWidth(pixels); }
    void SetInkColour(COLORREF colour) override { SetPenColour(colour); }

private:
    // Turns the collector off around a change and on again when it was on.
    template <typename Change>
    void WhileDisabled(Change change);
    void ApplyTopWindow();
    void ApplyTopRect();
    void FreeReaders();

    std::unique_ptr<InkCollectorApi> m_ink;
    InkCollectorEventSink m_sink;
    bool m_sinkConnected = false;
    std::vector<RECT> m_rects;
    std::vector<HWND> m_windows;
    TabletStrokeReader* m_readers = nullptr;
    std::vector<PenPacket> m_packets; // the current stroke's packets read so far
};

// --- tablet discovery (a new query of the installed tablets each time) ---
// A tablet PC with some tablet whose name does not start with a backslash (the mouse's pseudo-tablet
// does).
bool HasPenTablet(InkCollectorApi& ink);
// The first tablet with hard proximity (capabilities exactly 4) into tablet; false when there is none.
bool FindProximityTablet(InkCollectorApi& ink, TabletInfo& tablet);
bool TabletSupportsPressure(const TabletInfo& tablet);
bool AnyTabletSupportsPressure(InkCollectorApi& ink);
// Hands the tablet (or, on a tablet PC, the first with hard proximity) to the collector in
// single-tablet mode.
void UseTabletForCollector(InkCollectorApi& ink, const TabletInfo& tablet);
// The tablets the collector listens to over the canvas: with onlyChosenPad, the stored touch pad when it
// is installed (true); otherwise every tablet, the mouse included (false).
bool ChooseCollectorTablets(InkCollectorApi& ink, bool onlyChosenPad);
// The Options page's combo box item 127: the names of the hard-proximity tablets; the stored one
// selected; the tablet at the selection.
constexpr int kTabletComboItem = 127;
void FillTabletCombo(InkCollectorApi& ink, HWND dialog);
void SelectTabletInCombo(InkCollectorApi& ink, TabletInfo& tablet, bool hasTablet, HWND dialog);
bool GetTabletFromCombo(InkCollectorApi& ink, HWND dialog, TabletInfo& tablet);
// "SelectedTouchPad" and its capabilities key.
void SaveSelectedTablet(const TabletInfo& tablet);
// The installed tablet with the stored name (ordinal) and capabilities; false when none matches.
bool LoadSelectedTablet(InkCollectorApi& ink, TabletInfo& tablet);
