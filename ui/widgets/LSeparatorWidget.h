// A horizontal separator line across the middle of its rectangle, inset from both ends. Its dark
// background is not painted.
#pragma once

#include "ui/widgets/LScrollBarWidget.h"

constexpr int32_t kSeparatorWidgetId = 2006;
constexpr uint32_t kReqSetLineColour = 0x16000102;

class LSeparatorWidget : public LFillWidget {
public:
    LSeparatorWidget(LContainerWidget* parent, int32_t id = kSeparatorWidgetId);

    void Draw(LGraphics& graphics) override;
    int HandleRequest(WidgetRequest request) override;

    COLORREF LineColour() const { return m_lineColour; }
    // The line starts start pixels right of the left edge and ends end pixels left of the right edge.
    void SetInsets(float start, float end)
    {
        m_startInset = start;
        m_endInset = end;
    }

protected:
    COLORREF m_lineColour = 0x808080;
    float m_startInset = 0.0f;
    float m_endInset = 0.0f;
};

LSeparatorWidget* CreateSeparatorWidget(LContainerWidget* container);
