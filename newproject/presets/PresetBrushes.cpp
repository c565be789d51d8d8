#include "newproject/presets/PresetBrushes.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "elements/brushes/CustomBrushElement.h"
#include "foundation/system/SystemInfo.h"
#include "imaging/ImageFileTypes.h"
#include "targets/raster/RasterTarget.h"

#include <cmath>
#include <new>

namespace {

struct PresetBrushRecord {
    float size;
    float angle;
    float spacing;
    int32_t countFade;
    float scatter;
    float angleJitter;
    float countJitter;
    float sizeJitter;
    bool flipped; // both ways
};

const PresetBrushRecord kPresetBrushes[kPresetBrushCount] = {
        {40.5f, 0, 0.07f, 5, 0.2f, 14, 18, 0.21f, false},  {30, 0, 0.06f, 0, 0, 88, 7, 0, false},
        {42, 0, 0.1f, 0, 0.02f, 10, 4, 0.07f, false},      {32, 0, 0.28f, 0, 0, 30, 8, 0.08f, false},
        {37, 33, 0.2f, 0, 0, 33, 13, 0.14f, false},        {22, 0, 0.06f, 13, 0.13f, 130, 5, 0.3f, false},
        {18.5f, 0, 0.05f, 0, 0.28f, 170, 10, 0.1f, false}, {20, 0, 0.06f, 0, 0.36f, 145, 0, 0, true},
        {38, 0, 0.2f, 0, 0.15f, 45, 8, 0.1f, false},       {35, 0, 0.25f, 0, 0.08f, 50, 0, 0.16f, false},
};

std::atomic<uint32_t> g_processors{0};
std::atomic<int> g_liveWorkers{0};

bool LoadStampResource(int resource, LImage& out)
{
    return LImage::LoadFromResource(out, MAKEINTRESOURCEW(resource), kMemoryImagePng) != 0 && out.IsValid();
}

PresetStampLoader g_stampLoader = &LoadStampResource;

uint32_t ProcessorCount()
{
    const uint32_t fixed = g_processors.load();
    return fixed ? fixed : GetProcessorCount();
}

} // namespace

std::vector<PresetBrushShare> PresetBrushShares(uint32_t processors)
{
    const int usable = processors > 1 ? static_cast<int>(processors) - 1 : 1;
    int share = kPresetBrushCount / usable;
    if (share < 2)
        share = 2;
    const int workers = kPresetBrushCount / share;
    const int remainder = kPresetBrushCount % share;
    std::vector<PresetBrushShare> shares;
    int start = 0;
    for (int i = 0; i < workers; ++i) {
        const int length = share + (i == 0 ? remainder : 0);
        shares.push_back(PresetBrushShare{start, start + length});
        start += length;
    }
    return shares;
}

void SetPresetBrushProcessorsForTesting(uint32_t processors)
{
    g_processors.store(processors);
}

PresetStampLoader SetPresetStampLoaderForTesting(PresetStampLoader loader)
{
    PresetStampLoader previous = g_stampLoader;
    g_stampLoader = loader ? loader : &LoadStampResource;
    return previous;
}

// Renders its share of the thumbnails, each into a target of its own, and moves each finished picture
// into the owner's thumbnail of that index. Workers only read the styles and write disjoint entries.
class PresetBrushWorker : public LThread {
public:
    PresetBrushWorker(PresetBrushRenderThread& owner, const PresetBrushShare& share)
            : LThread("RenderPresetBrush"), m_owner(owner), m_share(share)
    {}
    HANDLE Handle() const { return m_thread; }

    void Run() override
    {
        ++g_liveWorkers;
        int index = 0;
        for (const CustomBrushStyle* style = m_owner.m_list; style && index < m_share.last;
             style = style->next, ++index) {
            if (index < m_share.first)
                continue;
            if (IsStopRequested() || !RenderOne(*style, m_owner.m_thumbnails[index]))
                break;
        }
        --g_liveWorkers;
    }

private:
    // False when the drawing was stopped.
    bool RenderOne(const CustomBrushStyle& style, LImage& thumbnail)
    {
        const float w = m_owner.m_width, h = m_owner.m_height;
        RasterTarget target(static_cast<int>(w), static_cast<int>(h));
        int status = 0;
        target.DrawBackground(&status, 0xFFFFFFFFu);
        // A straight stroke at four sevenths of the height, from a tenth to nine tenths of the width.
        const float y = 0.5714286f * h;
        EditablePath path(static_cast<uint32_t>(w), static_cast<uint32_t>(h));
        path.AddPoint(PathPoint::NewAt(LPointF{0.1f * w, y}), false, false);
        path.AddPoint(PathPoint::NewAt(LPointF{0.9f * w, y}), false, false);
        CustomBrushProperties record;
        record.style = style;
        record.smoothing = 0.0f;
        record.SetInputPath(path);
        record.smoothed = new (std::nothrow) EditablePath(path);
        CustomBrushElement element(record);
        // The stroke is drawn as the canvas draws an element: into a tile of its bounds, which is then
        // laid onto the thumbnail at the bounds' corner (the stroke reaches past the thumbnail's edges).
        LRectF bounds{};
        element.GetBounds(bounds);
        const int left = static_cast<int>(std::floor(bounds.left));
        const int top = static_cast<int>(std::floor(bounds.top));
        const int tileWidth = static_cast<int>(std::ceil(bounds.right)) - left;
        const int tileHeight = static_cast<int>(std::ceil(bounds.bottom)) - top;
        if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > 16384 || tileHeight > 16384)
            return true;
        element.SetPosition(static_cast<float>(left) - bounds.left, static_cast<float>(top) - bounds.top, true, false);
        RasterTarget tile(tileWidth, tileHeight);
        tile.SetElementTile(true);
        status = 0;
        element.DrawVector(&status, this, &tile);
        if (status == 1 || IsStopRequested())
            return false;
        tile.ApplyTransform();
        status = 0;
        target.DrawImage(&status, nullptr, tile.GetImage(), left, top, tileWidth, tileHeight);
        target.ApplyTransform();
        if (LImage* image = target.GetImage())
            thumbnail.TakeFrom(*image);
        return true;
    }

    PresetBrushRenderThread& m_owner;
    PresetBrushShare m_share;
};

PresetBrushRenderThread::PresetBrushRenderThread() : LThread("RenderPresetBrushes")
{}

PresetBrushRenderThread::~PresetBrushRenderThread()
{
    // The run joins its workers before it returns, so nothing writes to what goes below.
    Stop();
    FreeBrushStampList(m_list);
}

int PresetBrushRenderThread::LiveWorkers()
{
    return g_liveWorkers.load();
}

bool PresetBrushRenderThread::BuildPresetBrushes(float width, float height)
{
    if (m_list) {
        if (m_built == kPresetBrushCount)
            Start(0);
        return m_built == kPresetBrushCount;
    }
    m_width = width;
    m_height = height;
    CustomBrushStyle** link = &m_list;
    for (int i = 0; i < kPresetBrushCount; ++i) {
        LImage stamp;
        if (!g_stampLoader(kPresetBrushFirstStamp + i, stamp))
            return false;
        auto* style = new (std::nothrow) CustomBrushStyle();
        if (!style)
            return false;
        const PresetBrushRecord& preset = kPresetBrushes[i];
        style->SetSize(preset.size);
        style->angle = preset.angle;
        style->spacing = preset.spacing;
        style->countFade = preset.countFade;
        style->scatter = preset.scatter;
        style->angleJitter = preset.angleJitter;
        style->countJitter = preset.countJitter;
        style->sizeJitter = preset.sizeJitter;
        style->SetFlip(preset.flipped, preset.flipped);
        style->SetUseColorFlag(false);
        style->SetStampPaint(m_tint);
        if (!style->SetStampImage(stamp)) {
            delete style;
            return false;
        }
        *link = style;
        link = &style->next;
        ++m_built;
    }
    Start(0);
    return true;
}

void PresetBrushRenderThread::SetTintPaint(COLORREF colour, uint8_t alpha)
{
    const StylePaint tint(colour, alpha);
    if (tint == m_tint)
        return;
    // The styles change only while no worker reads them.
    Stop();
    m_tint = tint;
    for (CustomBrushStyle* style = m_list; style; style = style->next)
        style->SetStampPaint(m_tint);
    if (m_built == kPresetBrushCount)
        Start(0);
}

void PresetBrushRenderThread::WaitUntilRendered()
{
    // The handle stays open after the body returns, until the next start or stop.
    if (m_thread)
        WaitForSingleObject(m_thread, INFINITE);
}

const CustomBrushStyle* PresetBrushRenderThread::Brush(int index) const
{
    int i = 0;
    for (const CustomBrushStyle* style = m_list; style; style = style->next, ++i)
        if (i == index)
            return style;
    return nullptr;
}

void PresetBrushRenderThread::Run()
{
    std::vector<PresetBrushWorker*> workers;
    bool stopped = false;
    for (const PresetBrushShare& share : PresetBrushShares(ProcessorCount())) {
        if (share.last > m_built)
            break;
        auto* worker = new (std::nothrow) PresetBrushWorker(*this, share);
        if (!worker)
            break;
        workers.push_back(worker);
        worker->Start(0);
        if (IsStopRequested()) {
            stopped = true;
            break;
        }
    }
    for (PresetBrushWorker* worker : workers) {
        if (stopped)
            break;
        if (worker->Handle() && Wait(worker->Handle(), INFINITE) == LWaitStopped)
            stopped = true;
    }
    // Every started worker is joined (and told to stop when this run was) before the run ends.
    for (PresetBrushWorker* worker : workers) {
        worker->Stop();
        delete worker;
    }
    if (!stopped && !IsStopRequested())
        ++m_finishedRuns;
}
