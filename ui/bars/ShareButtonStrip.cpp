// The share strip's buttons and their hit test.
#include "ui/bars/ShareButtonStrip.h"

#include "foundation/text/TextHelpers.h"
#include "ui/controls/LCustomControl.h"

#include <new>

namespace {

// Without an owner control: 13 pixels a line and 6 a character, as LCustomControl answers.
int LinesOf(const LCustomControl* owner, float n)
{
    return owner ? owner->LinesToPixels(n) : static_cast<int>(n * 13.0f);
}

int CharsOf(const LCustomControl* owner, float n)
{
    return owner ? owner->CharWidthsToPixels(n) : static_cast<int>(n * 6.0f);
}

} // namespace

ShareButtonStrip::~ShareButtonStrip()
{
    while (ShareButton* button = m_buttons) {
        m_buttons = button->next;
        delete button;
    }
}

int ShareButtonStrip::ButtonLine() const
{
    return LinesOf(m_owner, 1.25f);
}

int ShareButtonStrip::ButtonPad() const
{
    return CharsOf(m_owner, 0.5f);
}

void ShareButtonStrip::AddButton(int command, const wchar_t* text, int firstPicture, int secondPicture)
{
    auto* button = new (std::nothrow) ShareButton;
    if (!button)
        return;
    const int line = ButtonLine();
    m_totalWidth += line + ButtonPad();
    button->command = command;
    CopyToBufferW(button->text, text, 260);
    // The pictures are drawn scaled into line x line pixels.
    if (firstPicture)
        button->pictures[0].LoadById(firstPicture);
    if (secondPicture)
        button->pictures[1].LoadById(secondPicture);
    button->offset = -m_totalWidth;
    ++m_count;
    ShareButton** tail = &m_buttons;
    while (*tail)
        tail = &(*tail)->next;
    *tail = button;
}

int ShareButtonStrip::HitTest(int x, int y) const
{
    const int line = ButtonLine();
    const int step = line + ButtonPad();
    const int left = m_right - m_totalWidth + 1;
    if (x < left || x >= m_right || y < m_top || y >= m_top + line || step <= 0)
        return -1;
    return (m_right - x) / step;
}
