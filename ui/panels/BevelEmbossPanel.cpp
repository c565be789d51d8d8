#include "ui/panels/BevelEmbossPanel.h"

#include "foundation/geometry/LNumeric.h"

BevelEmbossPanel::~BevelEmbossPanel()
{
    if (m_held && IsWindow(m_held))
        DestroyWindow(m_held);
    m_held = nullptr;
}

void BevelEmbossPanel::LoadSize(const float* value)
{
    m_size = value ? *value : 2.0f;
    SetSliderPos(kBevelSizeSlider, static_cast<int>(RoundFloat(m_size * 10.0f)));
}

void BevelEmbossPanel::PrepareContent()
{
    CreateSlider(kBevelSizeSlider);
    SetSliderRange(kBevelSizeSlider, 1, 100);
}

void BevelEmbossPanel::LayoutContent(int x, int y, int width, int height)
{
    (void)height;
    MoveItem(kBevelSizeSlider, x, y, width, CharHeightsToPixels(1.5f));
}
