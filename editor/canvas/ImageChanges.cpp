#include "editor/canvas/ImageChanges.h"

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace {

RECT ClipToImage(const LImage& image, const RECT& area)
{
    return RECT{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0),
                std::min<LONG>(area.right, image.format.width), std::min<LONG>(area.bottom, image.format.height)};
}

bool Usable(LImage& image)
{
    return image.IsValid() && image.format.format == 0 && image.GetPixels() != nullptr;
}

} // namespace

namespace {

// The changed rectangle of a band of rows; bands merge theirs under the lock.
class ChangedRowsJob final : public LParallelJob {
public:
    ChangedRowsJob(LImage& before, LImage& after, const RECT& clip) : m_before(before), m_after(after), m_clip(clip) {}

    LWaitResult Process(LTaskContext&, int32_t first, int32_t end) override
    {
        const RECT& clip = m_clip;
        const size_t span = static_cast<size_t>(clip.right - clip.left) * 4;
        const uint8_t* a = m_before.GetPixels();
        const uint8_t* b = m_after.GetPixels();
        LONG left = clip.right;
        LONG right = clip.left;
        LONG top = -1;
        LONG bottom = -1;
        for (LONG y = clip.top + first; y < clip.top + end; ++y) {
            const auto* rowA =
                    reinterpret_cast<const uint32_t*>(a + static_cast<size_t>(y) * m_before.rowStride0) + clip.left;
            const auto* rowB =
                    reinterpret_cast<const uint32_t*>(b + static_cast<size_t>(y) * m_after.rowStride0) + clip.left;
            if (memcmp(rowA, rowB, span) == 0)
                continue;
            if (top < 0)
                top = y;
            bottom = y + 1;
            // Only the columns outside the columns already known to change are looked at.
            const LONG count = clip.right - clip.left;
            LONG firstColumn = 0;
            const LONG firstLimit = std::min(count, left - clip.left);
            while (firstColumn < firstLimit && rowA[firstColumn] == rowB[firstColumn])
                ++firstColumn;
            left = std::min(left, clip.left + firstColumn);
            LONG last = count;
            const LONG lastLimit = std::max<LONG>(0, right - clip.left);
            while (last > lastLimit && rowA[last - 1] == rowB[last - 1])
                --last;
            right = std::max(right, clip.left + last);
        }
        if (top >= 0) {
            std::lock_guard<std::mutex> lock(m_lock);
            if (m_top < 0) {
                m_changed = RECT{left, top, right, bottom};
                m_top = top;
            } else {
                m_changed = RECT{std::min(m_changed.left, left), std::min(m_changed.top, top),
                                 std::max(m_changed.right, right), std::max(m_changed.bottom, bottom)};
            }
        }
        return LWaitDone;
    }

    RECT Changed() const { return m_top < 0 ? RECT{0, 0, 0, 0} : m_changed; }

private:
    LImage& m_before;
    LImage& m_after;
    RECT m_clip;
    std::mutex m_lock;
    RECT m_changed = {0, 0, 0, 0};
    LONG m_top = -1;
};

} // namespace

bool FindChangedRect(LImage& before, LImage& after, const RECT& area, RECT& changed)
{
    if (!Usable(before) || !Usable(after) || before.format.width != after.format.width ||
        before.format.height != after.format.height)
        return false;
    const RECT clip = ClipToImage(after, area);
    changed = RECT{0, 0, 0, 0};
    if (clip.right <= clip.left || clip.bottom <= clip.top)
        return true;
    // The rows are compared in bands on the parallel loop's workers.
    ChangedRowsJob job(before, after, clip);
    LNullTaskContext task;
    RunParallelFor(task, job, clip.bottom - clip.top);
    changed = job.Changed();
    return true;
}

void ShiftImagePixels(LImage& image, int dx, int dy)
{
    if (!Usable(image))
        return;
    const int w = image.format.width;
    const int h = image.format.height;
    if ((dx == 0 && dy == 0) || dx >= w || -dx >= w || dy >= h || -dy >= h)
        return;
    uint8_t* pixels = image.GetPixels();
    const size_t stride = image.rowStride0;
    const int fromX = std::max(0, -dx);
    const int toX = std::max(0, dx);
    const size_t bytes = static_cast<size_t>(w - std::abs(dx)) * 4;
    // Rows are copied in the order that never overwrites a row still to be read.
    auto moveRow = [&](int y) {
        memmove(pixels + static_cast<size_t>(y + dy) * stride + static_cast<size_t>(toX) * 4,
                pixels + static_cast<size_t>(y) * stride + static_cast<size_t>(fromX) * 4, bytes);
    };
    if (dy > 0) {
        for (int y = h - 1 - dy; y >= 0; --y)
            moveRow(y);
    } else {
        for (int y = -dy; y < h; ++y)
            moveRow(y);
    }
}

void FillImageRect(LImage& image, const RECT& area, uint32_t pixel)
{
    if (!Usable(image))
        return;
    const RECT clip = ClipToImage(image, area);
    if (clip.right <= clip.left || clip.bottom <= clip.top)
        return;
    uint8_t* pixels = image.GetPixels();
    for (LONG y = clip.top; y < clip.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * image.rowStride0);
        std::fill(row + clip.left, row + clip.right, pixel);
    }
}

namespace {

VOID CALLBACK DeleteStorageCallback(PTP_CALLBACK_INSTANCE, PVOID context)
{
    delete static_cast<LImageStorage*>(context);
}

} // namespace

void ReleaseImageInBackground(LImage& image)
{
    LImageStorage* storage = image.storage;
    if (storage && storage->kind == 1) {
        image.storage = nullptr;
        if (!TrySubmitThreadpoolCallback(DeleteStorageCallback, storage, nullptr))
            delete storage;
    }
    image.Free();
}
