#pragma once
// LPenStyle: caps, join, dash pattern, miter limit and dash offset shared by all GDI+ line drawing.
#include "graphics/GdipForward.h"

#include <cstdint>

class LPenStyle {
public:
    enum Cap : int { CapFlat = 0, CapSquare = 1, CapRound = 2, CapTriangle = 3 };
    enum DashCap : int { DashCapFlat = 0, DashCapRound = 1, DashCapTriangle = 2 };
    enum Join : int { JoinMiter = 0, JoinBevel = 1, JoinRound = 2, JoinMiterClipped = 3 };
    enum Dash : int { DashSolid = 0, DashDash = 1, DashDot = 2, DashDashDot = 3, DashDashDotDot = 4, DashCustom = 5 };

    int startCap = CapFlat;
    int endCap = CapFlat;
    int dashCap = DashCapFlat;
    int lineJoin = JoinMiter;
    int dashStyle = DashSolid;
    float* dashArray = nullptr; // lengths in multiples of the pen width, owned
    uint32_t dashCount = 0;
    float miterLimit = 10.0f;
    float dashOffset = 0.0f;

    LPenStyle() = default;
    // Takes every member; the dash array is copied into a block of its own.
    LPenStyle(const LPenStyle& other);
    LPenStyle& operator=(const LPenStyle& other);
    ~LPenStyle();

    // Caps, join, miter limit and dash style; no dash array, dash offset 0; the dash cap is kept.
    void InitWith(int start, int end, int join, float limit, int dash);

    // With a count: dash style 5 and a copy of the lengths. With none: the array is freed and the
    // dash style kept. False when the copy cannot be allocated (the style is then unchanged).
    bool SetDashArray(const float* lengths, uint32_t count);

    // Sets caps, dash cap, join, dash style, miter limit, dash offset and, for style 5 with lengths,
    // the dash array on a GDI+ pen. Every setting is tried; the result is the status of the last
    // call that failed (0 when none did).
    int ApplyToPen(Gdiplus::GpPen* pen) const;

private:
    void FreeDashArray();
};
