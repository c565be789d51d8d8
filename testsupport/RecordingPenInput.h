// A pen tablet for the tests: attached, its real-time input switched as the canvas asks (on at first
// when the test says so), no packets, full pressure; it records the input rectangle and the ink's width
// and colour it was given.
#pragma once

#include "editor/canvas/CanvasInput.h"

#include <vector>

class RecordingPenInput : public PenInput {
public:
    bool TabletAttached() const override { return attached; }
    bool RealTimeEnabled() const override { return enabled; }
    void BeginStroke() override {}
    void ReadPending(std::vector<PenPacket>&) override {}
    const std::vector<PenPacket>& StrokePackets() const override { return packets; }
    float CurrentPressure() const override { return 1.0f; }
    void EnableRealTime(bool on) override { enabled = on; }
    void SetInputRectangle(const RECT& rect) override { area = rect; }
    void SetInkWidth(float pixels) override { inkWidth = pixels; }
    void SetInkColour(COLORREF colour) override { inkColour = colour; }

    bool attached = true;
    bool enabled = false;
    std::vector<PenPacket> packets;
    RECT area = {0, 0, 0, 0};
    float inkWidth = 0.0f;
    COLORREF inkColour = RGB(1, 2, 3);
};
