// The ten preset stamp brushes and the background thread that renders one stroke of each, tinted with
// the current paint, as the thumbnails of the preset brush gallery. The thread shares the ten among
// worker threads by the number of processors, one processor left for the user interface.
#pragma once

#include "foundation/threads/LThread.h"
#include "imaging/LImage.h"
#include "imaging/brush/CustomBrushStyle.h"

#include <atomic>
#include <cstdint>
#include <vector>

constexpr int kPresetBrushCount = 10;
constexpr int kPresetBrushFirstStamp = 2287; // the stamps are PNG pictures, RCDATA 2287 to 2296

// One worker's share of the ten: from first up to (not with) last.
struct PresetBrushShare {
    int first;
    int last;
};
// The shares for p processors: workers use p - 1 (at least 1); each takes b = 10 / that many, at
// least 2, and the first also takes the remainder.
std::vector<PresetBrushShare> PresetBrushShares(uint32_t processors);

// The processor count the render thread divides by; 0 puts the system's count back.
void SetPresetBrushProcessorsForTesting(uint32_t processors);
// Loads the stamp picture of a resource number; false when it cannot. Null puts the resource loader back.
using PresetStampLoader = bool (*)(int resource, LImage& out);
PresetStampLoader SetPresetStampLoaderForTesting(PresetStampLoader loader);

class PresetBrushRenderThread : public LThread {
public:
    PresetBrushRenderThread();
    // Stops the run and joins every worker before the thumbnails and styles go.
    ~PresetBrushRenderThread() override;

    // Builds the ten styles once, at the thumbnail size, and starts rendering; when already built, only
    // starts rendering again. A stamp that cannot be loaded ends the building there: the styles before
    // it stay and no rendering starts. True when all ten were built.
    bool BuildPresetBrushes(float width, float height);
    // A different tint (colour or alpha) stops and joins a run in progress, re-tints every style and
    // renders again; the same tint does nothing.
    void SetTintPaint(COLORREF colour, uint8_t alpha);
    // Waits, without a time-out, until a run in progress has ended.
    void WaitUntilRendered();

    int BuiltCount() const { return m_built; }
    // The style of the index, null when it was not built.
    const CustomBrushStyle* Brush(int index) const;
    // The thumbnail of the index; wait for the run first.
    const LImage& Thumbnail(int index) const { return m_thumbnails[index]; }
    float ThumbnailWidth() const { return m_width; }
    float ThumbnailHeight() const { return m_height; }
    // How many runs have rendered all their thumbnails.
    int FinishedRuns() const { return m_finishedRuns.load(); }
    // Workers whose bodies are running now, over every render thread of the process.
    static int LiveWorkers();

    void Run() override;

private:
    friend class PresetBrushWorker;

    float m_width = 0.0f;
    float m_height = 0.0f;
    CustomBrushStyle* m_list = nullptr; // owned, linked through next, in preset order
    int m_built = 0;
    LImage m_thumbnails[kPresetBrushCount];
    StylePaint m_tint{0, 255};
    std::atomic<int> m_finishedRuns{0};
};
