// The rich text element on a drawing target: each run as one positioned text, with its shadow and
// bevel, inside the text box and the element's rotation and scale.
#include "text/elements/RichTextElement.h"

#include "document/drawing/DrawGroupScope.h"
#include "text/elements/TextDrawScopes.h"

int RichTextElement::DrawVector(int* status, LTaskContext* task, DrawTarget* target)
{
    int local = 0;
    int* result = status ? status : &local;
    *result = 0;
    if (!target)
        return *result = 2;
    DrawTask progress(task);
    LRectF bounds{};
    GetBounds(bounds);
    const RichTextProperties record = GetProperties();
    const bool tile = target->IsElementTile();
    LRectF outer = bounds;
    if (tile)
        outer.Offset(-bounds.left, -bounds.top);

    DrawGroupScope erasable;
    if (IsSvgKind(target) && record.head)
        erasable.BeginErasable(target);
    const float margin = record.GetShadowMargin();
    const LRectF inner{outer.left + margin, outer.top + margin, outer.right - margin, outer.bottom - margin};
    TextBoxScope textBox(target, outer, inner, record.horizontalAlign, record.verticalAlign);

    DrawGroupScope rotate;
    DrawGroupScope scale;
    DrawTarget* into = target;
    if (record.rotation != 0.0f) {
        const LRectF& box = record.box;
        const float cx = tile ? outer.Width() / 2 : (box.left + box.Width() * 0.5f) * record.scaleX;
        const float cy = tile ? outer.Height() / 2 : (box.top + box.Height() * 0.5f) * record.scaleY;
        if (DrawTarget* turned = rotate.BeginRotate(into, record.rotation, cx, cy))
            into = turned;
    }
    if (record.scaleX != 1.0f || record.scaleY != 1.0f) {
        if (DrawTarget* scaled = scale.BeginScale(into, record.scaleX, record.scaleY))
            into = scaled;
    }

    const TextRun* runs = record.RunsToDraw(UsesPositionedRuns());
    const uint32_t n = CountTextRuns(record.runs);
    const bool shadow = record.shadow != nullptr;
    const bool bevel = record.HasValue();
    const double units = n + (shadow ? 20.0 * n : 0.0) + (bevel ? 20.0 * n : 0.0);
    const double u = units > 0 ? 1.0 / units : 0.0;
    double offset = 0.0;
    auto rectOf = [&](const TextRun& run) {
        LRectF rect = run.layoutRect;
        if (tile)
            rect.Offset(-bounds.left / record.scaleX, -bounds.top / record.scaleY);
        return rect;
    };

    if (shadow) {
        for (const TextRun* run = runs; run; run = run->next) {
            LProgressRange range = progress.Range(offset, 20 * u);
            offset += 20 * u;
            if (into->CastTextShadow(result, &range, run->text.Text(), RoundFontSize(run->fontSize), run->bold,
                                     run->italic, run->underline, run->faceName, 0, rectOf(*run), record.shadow) != 0)
                return *result;
        }
    }
    float bevelSize = record.Get();
    int32_t k = static_cast<int32_t>(n);
    for (const TextRun* run = runs; run; run = run->next, --k) {
        const LRectF rect = rectOf(*run);
        FillRecord fill;
        fill.Init();
        fill.bounds = rect;
        fill.stroke = PaintValue::FromColour(run->colour);
        fill.bevel = bevel ? &bevelSize : nullptr;
        fill.shadow = record.shadow;
        {
            LProgressRange range = progress.Range(offset, u);
            offset += u;
            if (into->DrawText(result, &range, run->text.Text(), RoundFontSize(run->fontSize), run->bold, run->italic,
                               run->underline, run->faceName, 0, &fill) != 0)
                return *result;
        }
        if (shadow && IsSvgKind(target))
            into->SetNodeAttribute(L"id", L"shadowsource", L"text", nullptr, k);
        if (bevel) {
            LProgressRange range = progress.Range(offset, 20 * u);
            offset += 20 * u;
            if (into->BevelText(result, &range, run->text.Text(), RoundFontSize(run->fontSize), run->bold, run->italic,
                                run->underline, run->faceName, 0, rect, &bevelSize) != 0)
                return *result;
        }
    }
    return *result = 0;
}
