// Tone helpers of the sketch effect: colour stops of its gradients and its 256-entry tone table.
#pragma once

#include <cstdint>

class LImage;
class LTaskContext;

struct ToneStop {
    ToneStop* next = nullptr;
    int32_t colour = 0;
    float position = 0; // 0..1

    // Sets the colour and the position clamped to 0..1.
    void Init(int32_t stopColour, float stopPosition);
    // Stops are kept in rising position: a lies after b when its position is larger.
    static bool IsAfter(const ToneStop& a, const ToneStop& b) { return a.position > b.position; }
};

// Links stop into the list at head, kept in rising position, after the stops of equal position. The
// list does not own its stops.
void InsertToneStop(ToneStop*& head, ToneStop& stop);

// table[i] = round((1 - (1 - i / 256)^k) x 256), clamped to 0..255. The table is rebuilt only when k
// differs from the last one by more than DBL_EPSILON.
struct ToneTable {
    double k;
    uint8_t table[256];

    ToneTable();
    void Update(double newK);
};

// Map the blue, green and red bytes of every pixel through the table, alpha kept, on the rows in bands
// on the worker pool: ApplyToneTable32 for 32-bit formats, ApplyToneTable24 for 24-bit ones. Ask for a
// stop every 512 rows of a band and report progress 1 at the end. 0 done, 1 stopped (the image then
// partly mapped), 2 for an image that is not valid or of another format.
int ApplyToneTable32(LImage& image, const ToneTable& table, LTaskContext& context);
int ApplyToneTable24(LImage& image, const ToneTable& table, LTaskContext& context);
