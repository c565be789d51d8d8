// BubbleOptionsPanel: "Bubble Options" (panel 4033): the stroke width of the speech-bubble tool and
// where its tail (callout) sits: "Callout Position" left or right, "Callout Direction" leaning left or
// right. The callout kind is 0 to 3: bit 1 a tail on the left, bit 0 a tail leaning left.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "panels/shapes/OutlineShapePanel.h"

constexpr int kBubblePanelId = 4033;
constexpr int kBubbleSlider = 3009;
constexpr int kPositionLeft = 3003;
constexpr int kPositionRight = 3004;
constexpr int kPositionGroup = 3005;
constexpr int kDirectionLeft = 3006;
constexpr int kDirectionRight = 3007;
constexpr int kDirectionGroup = 3008;

// One cubic Bezier segment of the preview outline: two control points, then the end point.
struct BubbleSegment {
    LPointF control1;
    LPointF control2;
    LPointF end;
};
constexpr int kBubblePreviewSegments = 8;

// The bubble's outline in its 100 x 125 design box (y down) for a callout kind (0 to 3): it starts at
// (0, 50); out takes the eight segments. False for another kind.
bool BuildBubblePreviewOutline(int32_t kind, BubbleSegment (&out)[kBubblePreviewSegments]);

class BubbleOptionsPanel : public OutlineShapePanel {
public:
    BubbleOptionsPanel(ColourPanelAccess* colour, HWND host);

    // The kind the radio buttons show (the stored choice before the buttons exist).
    int32_t GetCalloutKind() const;
    int32_t StoredCallout() const { return m_callout; }
    // The tool's preview shape: the outline of the shown callout kind in the 100 x 125 design box,
    // styled as the next bubble. The caller owns it; null without memory.
    StyledPath* BuildPreview() const;

    int32_t CalloutKind() const override { return GetCalloutKind(); }

protected:
    void CreateExtraControls() override;
    void LayoutExtraControls(int x, int y, int width) override;
    bool OnExtraCommand(int command) override;
    int ContentUnits() const override;

private:
    void CheckStoredCallout();

    int32_t m_callout = 1;
};
