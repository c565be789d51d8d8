// Small helpers of the sketch effect: colour stops of its gradients and its tone response curve.
#pragma once

#include <cstdint>

class LImage;
class LTaskContext;

struct ColourStop {
    ColourStop* next = nullptr;
    int32_t colour = 0;
    float position = 0; // 0..1

    // Sets the colour and the position clamped to 0..1.
    void Init(int32_t stopColour, float stopPosition);
    // Stops are kept in rising position: a lies after b when its position is larger.
    static bool IsAfter(const ColourStop& a, const ColourStop& b) { return a.position > b.position; }
};

// Links stop into the list at head, kept in rising position, after the stops of equal position. The
// list does not own its stops.
void InsertGradientStopSorted(ColourStop*& head, ColourStop& stop);

// table[i] = round((1 - (1 - i / 256)^k) x 256), clamped to 0..255. The table is rebuilt only when k
// differs from the last one by more than DBL_EPSILON.
struct ResponseCurve {
    double k;
    uint8_t table[256];

    ResponseCurve();
    void Update(double newK);
};

// Maps the blue, green and red bytes of every pixel through the curve's table, alpha kept: 32-bit and
// 24-bit formats on their rows (in bands on the worker pool), the others through the pixel walker. Asks
// for a stop every 512 rows of a band and reports progress 1 at the end. 0 done, 1 stopped (the image then partly mapped), 2
// for an image that is not valid.
int ApplyCurveTable(LImage& image, const ResponseCurve& curve, LTaskContext& context);
