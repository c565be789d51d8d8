#include "imaging/convert/Yuv422DecodeRows.h"

#include <algorithm>

#include "imaging/convert/ConvertKernels.h"
#include "imaging/convert/YuvToBgrRows.h"
#include "imaging/convert/YuvToRgb16Rows.h"
#include "imaging/convert/Yuy2Splitter.h"

namespace {

constexpr int32_t kPieceGroups = 128;

// The 24-bit rows straight into the destination for format 1; for format 0 into a buffer that the
// RGB row routine widens (alpha 255, as the plain rows write it).
template <int D, YuvRowPath P>
void VectorRow(const uint8_t* src, int32_t width, int32_t srcStride, uint8_t* dst)
{
    constexpr int32_t kSize = D == 0 ? 4 : D == 1 ? 3 : 2;
    const Yuv420DecodeRows rows = D <= 1 ? GetYuvToBgrRows(false, P) : GetYuvToRgb16Rows(D, false, P);
    const int32_t pairs = width / 2;
    uint8_t y[2 * kPieceGroups], cb[kPieceGroups], cr[kPieceGroups], bgr[D == 0 ? 6 * kPieceGroups : 1];
    for (int32_t k = 0; k < pairs; k += kPieceGroups) {
        const int32_t n = std::min(kPieceGroups, pairs - k);
        SplitYuy2Row(src + 4 * intptr_t(k), n, y, cb, cr);
        uint8_t* out = dst + 2 * kSize * intptr_t(k);
        if (D == 0) {
            rows(y, nullptr, cb, cr, 2 * n, bgr, nullptr);
            GetRowConverter(1, 0)(bgr, 2 * n, out);
        } else {
            rows(y, nullptr, cb, cr, 2 * n, out, nullptr);
        }
    }
    // The last pixel of an odd width as the plain rows decode it, from its group or black.
    if (width & 1)
        GetPlainYuv422DecodeRow(D)(src + 4 * intptr_t(pairs), 1, srcStride - 4 * pairs,
                                   dst + 2 * kSize * intptr_t(pairs));
}

template <YuvRowPath P>
Yuv422DecodeRow RowOf(int32_t dstFormat)
{
    switch (dstFormat) {
    case 0:
        return VectorRow<0, P>;
    case 1:
        return VectorRow<1, P>;
    case 2:
        return VectorRow<2, P>;
    case 3:
        return VectorRow<3, P>;
    case 4:
        return VectorRow<4, P>;
    default:
        return nullptr;
    }
}

} // namespace

Yuv422DecodeRow GetYuv422DecodeRowOnPath(int32_t dstFormat, YuvRowPath path)
{
    switch (path) {
    case YuvRowPath::Avx2:
        return RowOf<YuvRowPath::Avx2>(dstFormat);
    case YuvRowPath::Sse2:
        return RowOf<YuvRowPath::Sse2>(dstFormat);
    default:
        return GetPlainYuv422DecodeRow(dstFormat);
    }
}
