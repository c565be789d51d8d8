// The curved text element on a drawing target: every glyph outline filled with its paint and outlined
// in its colour, after the glyphs' drop shadows.
#include "text/elements/CurvedTextElement.h"

#include "document/drawing/DrawGroupScope.h"
#include "foundation/text/LFormat.h"
#include "text/elements/TextDrawScopes.h"

int CurvedTextElement::DrawVector(int* status, LTaskContext* task, DrawTarget* target)
{
    int local = 0;
    int* result = status ? status : &local;
    *result = 0;
    if (!target)
        return *result = 2;
    CurvedTextProperties record = GetProperties();
    const uint32_t n = CountBaselinePaths(record.glyphs);
    if (n == 0)
        return *result = 0;
    DrawTask progress(task);
    LRectF bounds{};
    GetBounds(bounds);
    const bool shadow = record.shadow != nullptr;
    const double steps = shadow ? 2.0 * n : n;
    uint32_t k = 0;

    DrawGroupScope erasable;
    const bool svg = IsSvgKind(target);
    if (svg && record.head)
        erasable.BeginErasable(target);
    DrawGroupScope translate;
    DrawTarget* into = target;
    if (target->IsElementTile()) {
        if (DrawTarget* moved = translate.BeginTranslate(target, -bounds.left, -bounds.top))
            into = moved;
    }

    if (shadow) {
        float w = 0, h = 0;
        for (const BaselinePath* glyph = record.glyphs; glyph; glyph = glyph->next) {
            if (!glyph->HasPoints())
                continue;
            LRectF b{};
            glyph->GetStrokeBounds(nullptr, glyph->outlineWidth, b);
            w += b.Width();
            h += b.Height();
        }
        LRectF average{0, 0, w / n, h / n};
        for (BaselinePath* glyph = record.glyphs; glyph; glyph = glyph->next) {
            if (!glyph->HasPoints())
                continue;
            LRectF b{};
            glyph->GetStrokeBounds(nullptr, glyph->outlineWidth, b);
            const bool filled = glyph->paint.alpha != 0 || glyph->paint.IsPattern();
            LProgressRange range = progress.Range(k / steps, 1.0 / steps);
            ++k;
            int ignored = 0;
            into->CastPathShadow(&ignored, &range, glyph, glyph->outlineWidth, filled, record.shadow, &b, &average);
            if (progress.Get()->IsStopRequested())
                return *result = 1;
        }
    }
    float bevelSize = record.Get();
    int32_t back = static_cast<int32_t>(n);
    for (BaselinePath* glyph = record.glyphs; glyph; glyph = glyph->next) {
        if (!glyph->HasPoints())
            continue;
        LProgressRange range = progress.Range(k / steps, 1.0 / steps);
        ++k;
        int ignored = 0;
        into->FillPath(&ignored, &range, glyph, glyph->colour, glyph->outlineWidth, &glyph->paint,
                       record.HasValue() ? &bevelSize : nullptr);
        if (svg) {
            into->SetNodeAttribute(L"qib:stamp", L"pathtext", L"path", nullptr, 1);
            if (shadow) {
                wchar_t value[64];
                into->SetNodeAttribute(L"id", L"shadowsource", L"path", nullptr, back--);
                FormatToBufferW(value, 64, L"%d,%d,%d,%d", static_cast<int>(record.shadow->blur),
                                record.shadow->offsetX, record.shadow->offsetY, record.shadow->size);
                into->SetNodeAttribute(L"qib:shadow", value, L"path", nullptr, 1);
                const uint32_t c = record.shadow->colour;
                FormatToBufferW(value, 64, L"rgba(%d,%d,%d,%d)", static_cast<int>(c & 0xFF),
                                static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF),
                                static_cast<int>(record.shadow->alpha));
                into->SetNodeAttribute(L"qib:shadow-color", value, L"path", nullptr, 1);
            }
        }
        if (progress.Get()->IsStopRequested())
            return *result = 1;
    }
    return *result = 0;
}
