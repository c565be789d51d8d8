#include "ui/widgets/EditLayout.h"

#include <cmath>

LRectF EditLayout::InnerRect() const
{
    return LRectF{rect.left + margin, rect.top, rect.right - margin, rect.bottom};
}

float EditLayout::LeftInset(const EditBuffer& buffer, const EditTextMetrics& metrics) const
{
    if (!centred)
        return margin;
    const float free = rect.Width() - 2.0f * margin - metrics.TextWidth(buffer.text.Text(), buffer.Length());
    return free > 0.0f ? margin + free / 2.0f : margin;
}

float EditLayout::XOfIndex(const EditBuffer& buffer, const EditTextMetrics& metrics, uint32_t index) const
{
    const wchar_t* text = buffer.text.Text();
    const uint32_t length = buffer.Length();
    const uint32_t first = firstVisible < length ? firstVisible : length;
    const uint32_t at = index < length ? index : length;
    const float offset =
            at >= first ? metrics.TextWidth(text + first, at - first) : -metrics.TextWidth(text + at, first - at);
    return rect.left + LeftInset(buffer, metrics) + offset;
}

uint32_t EditLayout::NearestIndex(const EditBuffer& buffer, const EditTextMetrics& metrics, float x) const
{
    const uint32_t length = buffer.Length();
    const uint32_t first = firstVisible < length ? firstVisible : length;
    float average = charWidth;
    if (length > first) {
        const float visible = metrics.TextWidth(buffer.text.Text() + first, length - first);
        if (visible > 0.0f)
            average = visible / static_cast<float>(length - first);
    }
    if (average <= 0.0f)
        average = 1.0f;
    double estimate = static_cast<double>(first) + std::trunc((x - rect.left) / average);
    if (estimate < 0.0)
        estimate = 0.0;
    uint32_t index = estimate > length ? length : static_cast<uint32_t>(estimate);

    float distance = std::fabs(XOfIndex(buffer, metrics, index) - x);
    const int step = XOfIndex(buffer, metrics, index) < x ? 1 : -1;
    while ((step > 0 && index < length) || (step < 0 && index > 0)) {
        const uint32_t next = index + step;
        const float nextDistance = std::fabs(XOfIndex(buffer, metrics, next) - x);
        if (nextDistance >= distance)
            break;
        index = next;
        distance = nextDistance;
    }
    return index;
}

bool EditLayout::ScrollToCaret(const EditBuffer& buffer, const EditTextMetrics& metrics)
{
    const uint32_t before = firstVisible;
    const uint32_t caret = buffer.caret;
    if (firstVisible > buffer.Length())
        firstVisible = buffer.Length();
    if (caret < firstVisible + 2) {
        firstVisible -= firstVisible < 4 ? firstVisible : 4;
        if (firstVisible > caret)
            firstVisible = caret;
    }
    caretX = XOfIndex(buffer, metrics, caret);
    const float innerRight = rect.right - margin;
    if (caretX > innerRight) {
        uint32_t first = NearestIndex(buffer, metrics, caretX - innerRight + margin + rect.left) + 1;
        if (first > caret)
            first = caret;
        firstVisible = first;
        caretX = XOfIndex(buffer, metrics, caret);
    }
    return firstVisible != before;
}

LRectF EditLayout::SelectionRect(const EditBuffer& buffer, const EditTextMetrics& metrics) const
{
    if (!buffer.HasSelection())
        return LRectF{};
    const LRectF inner = InnerRect();
    float left = XOfIndex(buffer, metrics, buffer.SelectionMin());
    float right = XOfIndex(buffer, metrics, buffer.SelectionMax());
    left = left < inner.left ? inner.left : left;
    right = right > inner.right ? inner.right : right;
    if (right < left)
        right = left;
    const float height = rect.Height();
    return LRectF{left, rect.top + height * 0.15f, right, rect.top + height * 0.85f};
}
