#pragma once
// The calls the pen input makes on the Tablet PC ink collector, its ink and the installed tablets, as
// one small interface: the Tablet PC implementation (ComInkCollector.h) answers neutrally where the
// platform's classes are missing (under Wine: no collector, no strokes, no tablets), and tests put in
// an ink of their own.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

class InkCollectorEventSink;

// One installed tablet as the discovery sees it.
struct TabletInfo {
    int32_t index = -1; // position in the platform's tablet list
    std::wstring name;
    int32_t capabilities = 0; // hardware capability bits; 4 is hard proximity
    bool normalPressure = false;
    bool packetStatus = false;
};

// The hardware capabilities of a pen tablet that senses the pen above its surface.
constexpr int32_t kTabletHardProximity = 4;

class InkCollectorApi {
public:
    virtual ~InkCollectorApi() = default;

    // False when the ink collector could not be made: every other call then does nothing.
    virtual bool HasCollector() const = 0;
    virtual bool IsEnabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual void SetWindow(HWND window) = 0;
    // Connects the event sink to the collector's event interface; false when it cannot be connected.
    virtual bool ConnectEvents(InkCollectorEventSink& sink) = 0;
    virtual void SetInputRectangle(const RECT& rect) = 0;
    // The default drawing attributes: width in hundredths of a millimetre, and colour.
    virtual void SetPenWidth(float hundredthsOfMillimetre) = 0;
    virtual void SetPenColour(COLORREF colour) = 0;
    // The screen's millimetres per pixel on the collector window's screen (HORZSIZE / HORZRES).
    virtual float MillimetresPerPixel() const = 0;
    virtual void SetAllTabletsMode(bool useMouse) = 0;
    virtual void SetSingleTabletMode(const TabletInfo& tablet) = 0;

    // The collected ink: strokes, their packets and the normal-pressure values with their metrics.
    virtual int32_t StrokeCount() = 0;
    virtual int32_t PacketCount(int32_t stroke) = 0;
    // The stroke's packet points (x, y in turn) from packet first on (count -1: all), in ink space.
    virtual bool StrokePoints(int32_t stroke, std::vector<int32_t>& out) = 0;
    // Converts ink-space points in place to pixels of the collector window; false without a renderer.
    virtual bool InkToPixels(std::vector<int32_t>& points) = 0;
    // Normal-pressure values of count packets from first (count -1: to the end) and the property's
    // metrics; false when the stroke carries none.
    virtual bool StrokePressures(int32_t stroke, int32_t first, int32_t count, std::vector<int32_t>& values,
                                 int32_t& minimum, int32_t& maximum) = 0;
    virtual void DeleteAllStrokes() = 0;

    // The installed tablets (a new query each time) and whether this is a tablet PC.
    virtual std::vector<TabletInfo> Tablets() = 0;
    virtual bool IsTabletPc() const = 0;
};
