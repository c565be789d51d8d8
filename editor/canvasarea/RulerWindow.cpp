// RulerWindow: zoom, view, guides, grid lines and the centre guide.
#include "editor/canvasarea/RulerWindow.h"

#include "foundation/settings/LSettings.h"
#include "imaging/ImageFileTypes.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kRulerMinimumZoom = 0.05f;
constexpr float kRulerCentimetresPerInch = 0.39370078f;
constexpr float kInchesPerMillimetre = 0.03937008f;
constexpr int kMirrorPictureHorizontal = 2170;
constexpr int kMirrorPictureVertical = 2169;

} // namespace

RulerWindow::RulerWindow(bool horizontal) : m_horizontal(horizontal)
{
    LImage::LoadFromResource(m_mirrorPicture,
                             MAKEINTRESOURCEW(horizontal ? kMirrorPictureHorizontal : kMirrorPictureVertical),
                             kMemoryImagePng);
}

RulerWindow::~RulerWindow() = default;

float RulerWindow::EffectiveZoom() const
{
    return m_zoom < kRulerMinimumZoom ? kRulerMinimumZoom : m_zoom;
}

void RulerWindow::Repaint()
{
    if (Handle())
        Redraw();
}

void RulerWindow::SetZoom(float zoom)
{
    m_zoom = zoom;
    RebuildGridLines();
    Repaint();
}

void RulerWindow::SetResolution(float dotsPerInch)
{
    m_resolution = dotsPerInch > 0.0f ? dotsPerInch : 72.0f;
    RebuildGridLines();
}

void RulerWindow::SetView(float offset, float canvasLength, int shift)
{
    const bool changed = offset != m_offset || canvasLength != m_length;
    m_offset = offset;
    m_length = canvasLength > 0.0f ? canvasLength : 0.0f;
    m_shift = shift;
    if (changed)
        RebuildGridLines();
    if (Handle())
        Invalidate();
}

void RulerWindow::SetPointer(float position)
{
    if (position == m_pointer)
        return;
    m_pointer = position;
    if (Handle())
        Invalidate();
}

float RulerWindow::PointerToCanvas(int coordinate) const
{
    return (m_offset + static_cast<float>(coordinate - m_shift)) / EffectiveZoom();
}

void RulerWindow::InsertGuide(float position)
{
    auto at = m_nodes.begin();
    while (at != m_nodes.end() && at->guide && at->position <= position)
        ++at;
    m_nodes.insert(at, RulerNode{position, true, true});
}

void RulerWindow::SetGuides(const std::vector<float>& positions)
{
    m_nodes.clear();
    for (float position : positions)
        InsertGuide(position);
    RebuildGridLines();
    Repaint();
}

std::vector<float> RulerWindow::GuidePositions() const
{
    std::vector<float> positions;
    for (const RulerNode& node : m_nodes)
        if (node.guide && node.shown)
            positions.push_back(node.position);
    return positions;
}

std::vector<float> RulerWindow::GridLinePositions() const
{
    std::vector<float> positions;
    for (const RulerNode& node : m_nodes)
        if (!node.guide)
            positions.push_back(node.position);
    return positions;
}

void RulerWindow::RebuildGridLines()
{
    m_nodes.erase(std::remove_if(m_nodes.begin(), m_nodes.end(), [](const RulerNode& node) { return !node.guide; }),
                  m_nodes.end());
    if (!ReadSettingBool(L"Options", L"GridLines", false))
        return;
    const float zoom = EffectiveZoom();
    const float increment = static_cast<float>(ReadSettingInt(L"Options", L"GridLineIncrement", 50)) * 0.01f;
    float spacing = 0.0f;
    switch (ReadRulerUnit()) {
    case RulerUnit::Inches:
        spacing = zoom * (increment * m_resolution);
        break;
    case RulerUnit::Centimetres:
        spacing = zoom * m_resolution * increment * kRulerCentimetresPerInch;
        break;
    case RulerUnit::Millimetres:
        spacing = zoom * m_resolution * increment * kInchesPerMillimetre;
        break;
    case RulerUnit::Pixels:
        spacing = increment * zoom;
        break;
    }
    if (!(spacing > 0.0f))
        return;
    long k = m_offset > 0.0f ? static_cast<long>(std::ceil(m_offset / spacing)) : 0;
    const long last = std::lround(m_length * zoom);
    // Walks the window pixels of the canvas; a line lies where round(spacing x k) is reached.
    for (long i = 0; i <= last; ++i) {
        if (std::lround(spacing * static_cast<float>(k)) == i) {
            m_nodes.push_back(RulerNode{static_cast<float>(i) / zoom, false, true});
            ++k;
        }
    }
}

float RulerWindow::CentrePosition() const
{
    return std::round(m_length * 0.5f);
}

void RulerWindow::ShowCenterGuide()
{
    if (!m_hasCentre) {
        m_hasCentre = true;
        m_centre = RulerNode{CentrePosition(), true, true};
    }
    m_centre.shown = true;
    Repaint();
    NotifyParent(kRulerNotifyGuidesChanged, 0, m_horizontal ? 1 : 0);
}

void RulerWindow::RecenterCenterGuide()
{
    if (!IsCenterGuideShown())
        return;
    m_centre.position = CentrePosition();
    Repaint();
}

void RulerWindow::HideCenterGuide()
{
    if (!IsCenterGuideShown())
        return;
    m_centre.shown = false;
    Repaint();
    NotifyParent(kRulerNotifyCentreGuideRemoved, 0, 0);
}

bool RulerWindow::GetCenterGuide(float& windowPosition) const
{
    if (!IsCenterGuideShown()) {
        windowPosition = -1.0f;
        return false;
    }
    windowPosition = m_centre.position * m_zoom - m_offset;
    return true;
}

bool RulerWindow::IsCenterGuideCentred() const
{
    return IsCenterGuideShown() && std::fabs(m_centre.position - CentrePosition()) < 0.5f;
}

int RulerWindow::Thickness() const
{
    return m_horizontal ? height : width;
}

int RulerWindow::FindGuideNear(float position) const
{
    const float tolerance =
            static_cast<float>(std::lround(0.75f * static_cast<float>(CharWidthsToPixels(1.0f)))) / EffectiveZoom();
    int best = -1;
    float bestGap = 0.0f;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (!m_nodes[i].guide)
            continue;
        const float gap = std::fabs(m_nodes[i].position - position);
        if (gap <= tolerance && (best < 0 || gap < bestGap)) {
            best = static_cast<int>(i);
            bestGap = gap;
        }
    }
    return best;
}

bool RulerWindow::IsOverCentreMarker(float position) const
{
    return IsCenterGuideShown() &&
           std::fabs(m_centre.position - position) < 0.325f * static_cast<float>(Thickness()) / EffectiveZoom();
}

void RulerWindow::OnSize()
{
    // The canvas area places the rulers from its layout: a resized ruler asks for the page origin again.
    if (HWND parent = Handle() ? GetParent(Handle()) : nullptr)
        PostMessageW(parent, WM_COMMAND, MAKEWPARAM(1004, 0), 0);
}
