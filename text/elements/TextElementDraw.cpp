// The plain text element on a drawing target: its text broken into lines by the plain text editor's
// rules, drawn as stacked lines with their shadow and bevel inside the rotation and scale.
#include "text/elements/TextElement.h"

#include "document/drawing/DrawGroupScope.h"
#include "foundation/text/LFontDesc.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "graphics/LImageGraphics.h"
#include "text/elements/TextDrawScopes.h"
#include "text/plain/PlainTextEditor.h"

#include <vector>

namespace {

// The lines the plain text editor breaks the record's text into for its box, font and alignment.
void BreakIntoLines(const TextProperties& record, LList& lines)
{
    PlainTextMeasureBox measure;
    if (!measure.graphics)
        return;
    PlainTextEditor& editor = measure.editor;
    editor.SetText(record.text.Text());
    editor.horizontalAlign = record.horizontalAlign;
    editor.verticalAlign = record.verticalAlign;
    wcsncpy(editor.faceName, record.faceName, 259);
    editor.faceName[259] = 0;
    editor.bold = record.bold;
    editor.italic = record.italic;
    editor.underline = record.underline;
    editor.SetFontSize(record.fontSize);
    // Measured in the unit the targets draw text in, so the lines break where the drawn text needs it.
    editor.fontUnit = LFontDesc::UnitWorld;
    editor.box = record.box;
    editor.zoom = 1.0f;
    editor.Draw(*measure.graphics);
    editor.SplitLines(lines, *measure.graphics);
}

} // namespace

int TextElement::DrawVector(int* status, LTaskContext* task, DrawTarget* target)
{
    int local = 0;
    int* result = status ? status : &local;
    *result = 0;
    if (!target)
        return *result = 2;
    const TextProperties record = GetProperties();
    if (record.text.IsEmpty())
        return *result = 0;
    DrawTask progress(task);

    LList broken;
    BreakIntoLines(record, broken);
    std::vector<TextLineNode> nodes;
    for (LListNode* node = broken.head; node; node = node->next)
        nodes.push_back(TextLineNode{nullptr, static_cast<PlainTextLine*>(node)->text.Text()});
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        nodes[i].next = &nodes[i + 1];
    TextLineNode* lines = nodes.empty() ? nullptr : &nodes[0];

    DrawGroupScope rotate;
    DrawGroupScope scale;
    DrawTarget* into = target;
    // An element tile starts at the element's bounds (Layer::Draw moves the tile there): the box is
    // taken back by that corner, in the unscaled space the box is drawn in.
    LRectF box = record.box;
    if (target->IsElementTile() && IsDrawnFromBitmap()) {
        LRectF bounds{};
        GetBounds(bounds);
        const float sx = record.scaleX != 0.0f ? record.scaleX : 1.0f;
        const float sy = record.scaleY != 0.0f ? record.scaleY : 1.0f;
        box.Offset(-bounds.left / sx, -bounds.top / sy);
    }
    if (record.rotation != 0.0f) {
        if (DrawTarget* turned =
                    rotate.BeginRotate(into, record.rotation, (box.left + box.Width() * 0.5f) * record.scaleX,
                                       (box.top + box.Height() * 0.5f) * record.scaleY))
            into = turned;
    }
    if (record.scaleX != 1.0f || record.scaleY != 1.0f) {
        if (DrawTarget* scaled = scale.BeginScale(into, record.scaleX, record.scaleY))
            into = scaled;
    }

    const bool shadow = record.shadow != nullptr;
    const bool bevel = record.HasValue();
    const double share = shadow && bevel ? 0.45 : 0.9;
    const double s = shadow ? share : 0.0;
    const int size = static_cast<int>(record.fontSize > 0x7FFFFFFFu ? 0x7FFFFFFFu : record.fontSize);
    int drawn = 0;
    if (shadow) {
        LProgressRange range = progress.Range(0.0, s);
        drawn = into->CastTextLinesShadow(result, &range, lines, size, record.bold, record.italic, record.underline,
                                          record.faceName, record.horizontalAlign, record.lineSpacing, box,
                                          record.shadow);
    }
    if (drawn == 0) {
        LProgressRange range = progress.Range(s, 0.1);
        drawn = into->DrawTextLines(result, &range, lines, size, record.bold, record.italic, record.underline,
                                    record.faceName, record.horizontalAlign, record.lineSpacing, record.colour, box);
    }
    if (drawn == 0 && IsSvgKind(target)) {
        wchar_t value[64];
        if (shadow) {
            FormatToBufferW(value, 64, L"%d,%d,%d,%d", static_cast<int>(record.shadow->blur), record.shadow->offsetX,
                            record.shadow->offsetY, record.shadow->size);
            into->SetNodeAttribute(L"qib:shadow", value, nullptr, nullptr, 1);
        }
        if (bevel) {
            FormatToBufferW(value, 64, L"%d", RoundFontSize(record.Get()));
            into->SetNodeAttribute(L"qib:bevel", value, nullptr, nullptr, 1);
        }
    }
    if (drawn == 0 && bevel) {
        LProgressRange range = progress.Range(s + 0.1, share);
        float size2 = record.Get();
        drawn = into->BevelTextLines(result, &range, lines, size, record.bold, record.italic, record.underline,
                                     record.faceName, record.horizontalAlign, record.lineSpacing, box, &size2);
    }
    FreePlainTextLines(broken);
    if (drawn != 0)
        return *result = drawn;
    return *result = 0;
}
