// TabletStylusPlugin: the collector's switches and stacks, the stroke readers, the pen pressure and the
// packets the canvas reads.
#include "tools/tablet/TabletStylusPlugin.h"

#include "tools/tablet/ComInkCollector.h"

#include <new>

int32_t TabletStrokeReader::GetPixelPoints(std::vector<int32_t>& out) const
{
    InkCollectorApi* ink = owner ? owner->Ink() : nullptr;
    if (!ink || !ink->HasCollector())
        return 0;
    int32_t copied = 0;
    for (int32_t stroke = 0; stroke < strokeCount; ++stroke) {
        std::vector<int32_t> points;
        // A stroke whose points cannot be read is skipped.
        if (!ink->StrokePoints(stroke, points))
            continue;
        if (!ink->InkToPixels(points))
            continue;
        out = points;
        copied = static_cast<int32_t>(points.size());
    }
    return copied;
}

int32_t TabletStrokeReader::GetPressures(std::vector<int32_t>& out, int32_t& minimum, int32_t& maximum) const
{
    InkCollectorApi* ink = owner ? owner->Ink() : nullptr;
    if (!ink || !ink->HasCollector())
        return 0;
    int32_t copied = 0;
    for (int32_t stroke = 0; stroke < strokeCount; ++stroke) {
        std::vector<int32_t> values;
        int32_t low = 0;
        int32_t high = 0;
        if (!ink->StrokePressures(stroke, 0, -1, values, low, high))
            continue;
        out = values;
        minimum = low;
        maximum = high;
        copied = static_cast<int32_t>(values.size());
    }
    return copied;
}

TabletStylusPlugin::TabletStylusPlugin() : m_ink(MakeComInkCollector())
{}

TabletStylusPlugin::TabletStylusPlugin(std::unique_ptr<InkCollectorApi> ink) : m_ink(std::move(ink))
{}

TabletStylusPlugin::~TabletStylusPlugin()
{
    FreeReaders();
}

void TabletStylusPlugin::SetEnabled(bool on)
{
    if (m_ink && m_ink->HasCollector())
        m_ink->SetEnabled(on);
}

bool TabletStylusPlugin::IsEnabled() const
{
    return m_ink && m_ink->HasCollector() && m_ink->IsEnabled();
}

template <typename Change>
void TabletStylusPlugin::WhileDisabled(Change change)
{
    const bool wasOn = IsEnabled();
    if (wasOn)
        m_ink->SetEnabled(false);
    change();
    if (wasOn)
        m_ink->SetEnabled(true);
}

void TabletStylusPlugin::ApplyTopWindow()
{
    if (!m_ink || !m_ink->HasCollector() || m_windows.empty())
        return;
    m_ink->SetWindow(m_windows.back());
    if (!m_sinkConnected)
        m_sinkConnected = m_ink->ConnectEvents(m_sink);
}

void TabletStylusPlugin::ApplyTopRect()
{
    if (m_ink && m_ink->HasCollector() && !m_rects.empty())
        m_ink->SetInputRectangle(m_rects.back());
}

void TabletStylusPlugin::PushWindow(HWND window)
{
    WhileDisabled([&] {
        m_windows.push_back(window);
        ApplyTopWindow();
    });
}

void TabletStylusPlugin::PopWindow()
{
    // The entry that becomes current stays: the last one is never popped.
    if (m_windows.size() < 2)
        return;
    WhileDisabled([&] {
        m_windows.pop_back();
        ApplyTopWindow();
    });
}

void TabletStylusPlugin::PushInputRect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    m_rects.push_back(RECT{left, top, right, bottom});
    ApplyTopRect();
}

void TabletStylusPlugin::PopInputRect()
{
    if (m_rects.size() < 2)
        return;
    m_rects.pop_back();
    ApplyTopRect();
}

void TabletStylusPlugin::SetInputRectangle(const RECT& rect)
{
    if (m_rects.empty())
        m_rects.push_back(rect);
    else
        m_rects.back() = rect;
    ApplyTopRect();
}

void TabletStylusPlugin::SetPenWidth(float pixels)
{
    if (m_ink && m_ink->HasCollector())
        m_ink->SetPenWidth(pixels * m_ink->MillimetresPerPixel() * 100.0f * 0.75f);
}

void TabletStylusPlugin::SetPenColour(COLORREF colour)
{
    if (m_ink && m_ink->HasCollector())
        m_ink->SetPenColour(colour);
}

TabletStrokeReader* TabletStylusPlugin::OpenStrokeReader()
{
    if (!m_ink || !m_ink->HasCollector())
        return nullptr;
    auto* reader = new (std::nothrow) TabletStrokeReader();
    if (!reader)
        return nullptr;
    reader->strokeCount = m_ink->StrokeCount();
    reader->owner = this;
    reader->next = m_readers;
    m_readers = reader;
    return reader;
}

float TabletStylusPlugin::GetCurrentPressure()
{
    if (!m_ink || !m_ink->HasCollector() || m_ink->StrokeCount() < 1)
        return 1.0f;
    const int32_t packets = m_ink->PacketCount(0);
    if (packets < 1)
        return 1.0f;
    std::vector<int32_t> value;
    int32_t minimum = 0;
    int32_t maximum = 1023;
    if (!m_ink->StrokePressures(0, packets - 1, 1, value, minimum, maximum) || value.empty())
        return 1.0f;
    return NormalisePressure(value[0], minimum, maximum);
}

float TabletStylusPlugin::CurrentPressure() const
{
    return const_cast<TabletStylusPlugin*>(this)->GetCurrentPressure();
}

void TabletStylusPlugin::FreeReaders()
{
    while (m_readers) {
        TabletStrokeReader* next = m_readers->next;
        delete m_readers;
        m_readers = next;
    }
}

void TabletStylusPlugin::ClearStrokes()
{
    FreeReaders();
    if (m_ink && m_ink->HasCollector())
        m_ink->DeleteAllStrokes();
}

bool TabletStylusPlugin::TabletAttached() const
{
    return m_ink && HasPenTablet(*m_ink);
}

void TabletStylusPlugin::BeginStroke()
{
    ClearStrokes();
    m_packets.clear();
}

void TabletStylusPlugin::ReadPending(std::vector<PenPacket>& out)
{
    TabletStrokeReader* reader = OpenStrokeReader();
    if (!reader)
        return;
    std::vector<int32_t> points;
    std::vector<int32_t> pressures;
    int32_t minimum = 0;
    int32_t maximum = 0;
    reader->GetPixelPoints(points);
    reader->GetPressures(pressures, minimum, maximum);
    // The reader served this read only.
    m_readers = reader->next;
    delete reader;
    const size_t count = points.size() / 2;
    for (size_t i = m_packets.size(); i < count; ++i) {
        PenPacket packet;
        packet.x = static_cast<float>(points[2 * i]);
        packet.y = static_cast<float>(points[2 * i + 1]);
        packet.rawPressure = i < pressures.size() ? pressures[i] : 0;
        m_packets.push_back(packet);
        out.push_back(packet);
    }
}
