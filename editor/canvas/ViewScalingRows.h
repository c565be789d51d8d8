// Row kernels of the view scaling: the bilinear mix of two source rows into a view row, and the
// straight copy of a source row whose columns follow one another. Each has a portable path and an SSE2
// path chosen at run time; both give the same pixels to the bit.
#pragma once

#include <cstdint>

namespace view_rows {

// The columns of a bilinear view row: left[c] is the left source column of view column c (-1 outside
// the source), weight[c] its right neighbour's weight in 1/256.
struct BilinearColumns {
    const int* left = nullptr;
    const int* weight = nullptr;
    int count = 0;
    int sourceWidth = 0;
};

// Mixes rows upper and lower (lower weighted wy / 256) at the columns into out: opaque results are
// set, others laid over what out holds (straight alpha).
void MixBilinearRow(const uint32_t* upper, const uint32_t* lower, const BilinearColumns& columns, uint32_t wy,
                    uint32_t* out);

// Lays count source pixels over out one to one: opaque ones are set, others laid over.
void LayRowOver(const uint32_t* in, int count, uint32_t* out);

// Lays in[columns[c]] over out[c] for the count columns (a column below 0 is left alone); true when
// every column was set with an opaque pixel.
bool LayColumnsOver(const uint32_t* in, const int* columns, int count, uint32_t* out);

// Test seam: 0 forces the portable paths, 1 the SSE2 paths (where the processor has them), -1 chooses.
void ForceRowPathForTesting(int path);

} // namespace view_rows
