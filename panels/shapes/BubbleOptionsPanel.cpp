#include "panels/shapes/BubbleOptionsPanel.h"

#include "document/drawing/DrawingRecords.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kBubbleMarginUnits = 7;
constexpr int kBubbleGapUnits = 4;
constexpr int kBubbleRadioUnits = 10;
constexpr int kBubbleSettingsChanged = 35;

// The four sides before the tail: from (0, 50) over the top to the bottom right.
constexpr BubbleSegment kBubbleBody[4] = {{{0, 0}, {0, 0}, {25, 0}},
                                          {{25, 0}, {75, 0}, {75, 0}},
                                          {{100, 0}, {100, 0}, {100, 50}},
                                          {{100, 100}, {100, 100}, {75, 100}}};
// The bottom edge with the tail, by kind.
constexpr BubbleSegment kBubbleTails[4][3] = {
        {{{68.75f, 100}, {62.5f, 112.5f}, {62.5f, 125}},
         {{56.25f, 125}, {50, 112.5f}, {50, 100}},
         {{50, 100}, {25, 100}, {25, 100}}},
        {{{75, 112.5f}, {68.75f, 125}, {62.5f, 125}},
         {{62.5f, 112.5f}, {56.25f, 100}, {50, 100}},
         {{50, 100}, {25, 100}, {25, 100}}},
        {{{75, 100}, {50, 100}, {50, 100}},
         {{43.75f, 100}, {37.5f, 112.5f}, {37.5f, 125}},
         {{31.25f, 125}, {25, 112.5f}, {25, 100}}},
        {{{75, 100}, {50, 100}, {50, 100}},
         {{50, 112.5f}, {43.75f, 125}, {37.5f, 125}},
         {{37.5f, 112.5f}, {31.25f, 100}, {25, 100}}},
};
constexpr BubbleSegment kBubbleClose = {{0, 100}, {0, 100}, {0, 50}};

} // namespace

bool BuildBubblePreviewOutline(int32_t kind, BubbleSegment (&out)[kBubblePreviewSegments])
{
    if (kind < 0 || kind > 3)
        return false;
    int n = 0;
    for (const BubbleSegment& segment : kBubbleBody)
        out[n++] = segment;
    for (const BubbleSegment& segment : kBubbleTails[kind])
        out[n++] = segment;
    out[n] = kBubbleClose;
    return true;
}

BubbleOptionsPanel::BubbleOptionsPanel(ColourPanelAccess* colour, HWND host)
        : OutlineShapePanel(kBubblePanelId, L"Bubble Options", kBubbleSlider, 1, colour, host)
{}

StyledPath* BubbleOptionsPanel::BuildPreview() const
{
    BubbleSegment segments[kBubblePreviewSegments];
    if (!BuildBubblePreviewOutline(GetCalloutKind(), segments))
        return nullptr;
    auto* styled = new (std::nothrow) StyledPath();
    if (!styled)
        return nullptr;
    LPointF at = {0, 50};
    for (const BubbleSegment& segment : segments) {
        styled->outline.AddBezier(at, segment.control1, segment.control2, segment.end);
        at = segment.end;
    }
    StylePreview(*styled, {0, 0, 100, 125});
    return styled;
}

int32_t BubbleOptionsPanel::GetCalloutKind() const
{
    if (!Handle() || !Item(kPositionRight))
        return m_callout;
    if (IsButtonChecked(kPositionRight))
        return IsButtonChecked(kDirectionRight) ? 0 : 1;
    return IsButtonChecked(kDirectionRight) ? 2 : 3;
}

void BubbleOptionsPanel::CheckStoredCallout()
{
    const bool left = (m_callout & 2) != 0;
    const bool leaning = (m_callout & 1) != 0;
    SetItemCheck(kPositionLeft, left);
    SetItemCheck(kPositionRight, !left);
    SetItemCheck(kDirectionLeft, leaning);
    SetItemCheck(kDirectionRight, !leaning);
}

void BubbleOptionsPanel::CreateExtraControls()
{
    CreateGroupBox(L"Callout Position", kPositionGroup);
    CreateRadioGroupStart(L"Position Left", kPositionLeft);
    CreateRadioButton(L"Position Right", kPositionRight);
    CreateGroupBox(L"Callout Direction", kDirectionGroup);
    CreateRadioGroupStart(L"Direction Left", kDirectionLeft);
    CreateRadioButton(L"Direction Right", kDirectionRight);
    CheckStoredCallout();
}

void BubbleOptionsPanel::LayoutExtraControls(int x, int y, int width)
{
    const int margin = DialogUnitsToPixelsX(kBubbleMarginUnits);
    const int gap = DialogUnitsToPixelsX(kBubbleGapUnits);
    // Each group box spans the content's width, as high as its caption line (measured in the panel's
    // font), one radio row and a gap above and below; its two buttons share the row inside it.
    const int textHeight = MeasureTextHeight(500, L"Ly");
    const int radioHeight = DialogUnitsToPixelsY(kBubbleRadioUnits);
    const int groupHeight = radioHeight + textHeight + 2 * DialogUnitsToPixelsY(kBubbleGapUnits);
    const int radioWidth = std::max(0, (width - 2 * margin - gap) / 2);
    const struct {
        int group, first, second;
    } kRows[] = {{kPositionGroup, kPositionLeft, kPositionRight}, {kDirectionGroup, kDirectionLeft, kDirectionRight}};
    int top = y;
    for (const auto& row : kRows) {
        MoveItem(row.group, x, top, std::max(0, width), groupHeight);
        const int radioTop = top + textHeight + DialogUnitsToPixelsY(kBubbleGapUnits);
        MoveItem(row.first, x + margin, radioTop, radioWidth, radioHeight);
        MoveItem(row.second, x + margin + radioWidth + gap, radioTop, radioWidth, radioHeight);
        top += groupHeight + DialogUnitsToPixelsY(kBubbleMarginUnits);
    }
}

int BubbleOptionsPanel::ContentUnits() const
{
    return 12 + 2 * (11 + 7 + 2 * 7 + 10);
}

bool BubbleOptionsPanel::OnExtraCommand(int command)
{
    switch (command) {
    case kPositionLeft:
        m_callout |= 2;
        break;
    case kPositionRight:
        m_callout &= 1;
        break;
    case kDirectionLeft:
        m_callout |= 1;
        break;
    case kDirectionRight:
        m_callout &= 2;
        break;
    default:
        return false;
    }
    Send(kBubbleSettingsChanged);
    return true;
}
