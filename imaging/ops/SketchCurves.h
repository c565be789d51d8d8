// Small helpers of the sketch effect: colour stops of its gradients and its tone response curve.
#pragma once

#include <cstdint>

struct ColourStop {
    ColourStop* next = nullptr;
    int32_t colour = 0;
    float position = 0; // 0..1

    // Sets the colour and the position clamped to 0..1.
    void Init(int32_t stopColour, float stopPosition);
    // Stops are kept in rising position: a lies after b when its position is larger.
    static bool IsAfter(const ColourStop& a, const ColourStop& b) { return a.position > b.position; }
};

// table[i] = round((1 - (1 - i / 256)^k) x 256), clamped to 0..255. The table is rebuilt only when k
// differs from the last one by more than DBL_EPSILON.
struct ResponseCurve {
    double k;
    uint8_t table[256];

    ResponseCurve();
    void Update(double newK);
};
