// The rich text element and its edit tool: the runs handed over when editing starts and taken back
// when it ends.
#include "text/elements/RichTextElement.h"

#include "foundation/settings/ProductFeatures.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextDocument.h"

#include <new>

namespace {

// Positions read from a file are kept inside the text before a document uses them.
void CopyClampedAdjustments(RichTextDocument& document, const SpacingAdjustment* source)
{
    FreeSpacingAdjustments(document.adjustments);
    const uint32_t length = document.Length();
    for (; source; source = static_cast<const SpacingAdjustment*>(source->next)) {
        const uint32_t start = source->start < length ? source->start : length;
        uint32_t end = source->end < length ? source->end : length;
        if (end < start)
            end = start;
        AppendSpacingAdjustment(document.adjustments, source->kind, source->value, start, end);
    }
    document.dirty = true;
}

} // namespace

Tool* RichTextElement::CreateEditTool()
{
    RichTextProperties record = GetProperties();
    auto* tool = new (std::nothrow)
            TextEditTool(this, TextEditTool::kRichMode, record.horizontalAlign, record.verticalAlign);
    if (!tool)
        return nullptr;
    tool->SetBoundsAndScale(record.box, record.scaleX, record.scaleY);
    tool->SetRotation(record.rotation);
    tool->group = group;
    if (!tool->document) {
        delete tool;
        return nullptr;
    }
    for (const TextRun* run = record.runs; run; run = run->next) {
        tool->ApplyTextFormat(run->faceName, RoundFontSize(run->fontSize), run->colour, run->bold, run->underline,
                              run->italic, record.horizontalAlign, record.verticalAlign);
        tool->ReplaceSelection(run->text.Text());
    }
    if (!record.runs) {
        const TextRun& format = record.defaultRun;
        tool->ApplyTextFormat(format.faceName, static_cast<int32_t>(format.fontSize), format.colour, format.bold,
                              format.underline, format.italic, record.horizontalAlign, record.verticalAlign);
    }
    if (IsFeatureTextspacingOn()) {
        spacingAware = 1;
        if (record.spacingAdjustments) {
            CopyClampedAdjustments(*tool->document, record.spacingAdjustments);
            if (!record.positionedRuns) {
                record.BuildPositionedRuns(*tool->document, record.box, true);
                SetProperties(record, false, nullptr);
            }
        }
    }
    if (record.HasValue()) {
        tool->SetBevelSize(record.Get());
        tool->StartPreview();
    }
    if (record.shadow)
        tool->hasShadow = 1;
    tool->AttachRenderCache(&cacheHandle, true, false);
    tool->SetShadowMargin(record.GetShadowMargin());
    return tool;
}

bool RichTextElement::ApplyEditTool(Tool* generic, bool addUndo, UndoActionGroup* container)
{
    auto* tool = dynamic_cast<TextEditTool*>(generic);
    if (!tool)
        return true;
    float sx = 1, sy = 1;
    tool->GetScaleFactors(sx, sy);
    const LRectF bounds = tool->GetBounds();
    const LRectF box{bounds.left / sx, bounds.top / sy, bounds.right / sx, bounds.bottom / sy};
    RichTextProperties record = GetProperties();
    bool changed = false;
    if (box.Differs(record.box)) {
        if (record.head) {
            if (tool->resizeStretchesText) {
                const LRectF from{record.box.left * record.scaleX, record.box.top * record.scaleY,
                                  record.box.right * record.scaleX, record.box.bottom * record.scaleY};
                const LRectF to{box.left * record.scaleX, box.top * record.scaleY, box.right * record.scaleX,
                                box.bottom * record.scaleY};
                record.EraseMaskList::FitToBounds(from, to, 1.0f);
            } else if (bounds.left != record.box.left || bounds.top != record.box.top) {
                record.EraseMaskList::Offset(bounds.left - record.box.left, bounds.top - record.box.top);
            }
        }
        record.SetBounds(box);
        changed = true;
    }
    if (tool->GetRotation() != record.rotation) {
        record.SetRotation(tool->GetRotation());
        changed = true;
    }
    if (sx != record.scaleX || sy != record.scaleY) {
        record.scaleX = sx;
        record.scaleY = sy;
        changed = true;
    }
    if (tool->mode == TextEditTool::kRichMode && tool->document) {
        if (tool->WriteRunsToRecord(*this, record, changed))
            changed = true;
        if (!record.runs) {
            TextCharFormat format;
            tool->GetCharFormat(format);
            record.defaultRun.bold = format.bold ? 1 : 0;
            record.defaultRun.italic = format.italic ? 1 : 0;
            record.defaultRun.underline = format.underline ? 1 : 0;
            record.defaultRun.fontSize = static_cast<float>(format.size) * 0.5f;
            record.defaultRun.colour = format.colour;
            record.defaultRun.SetFace(format.face);
        }
    }
    if (changed)
        SetProperties(record, addUndo, container);
    if (changed || record.shadow || record.HasValue()) {
        if (record.HasValue())
            tool->SetBevelSize(record.Get());
        else
            tool->ClearBevelSize();
        tool->StartPreview();
        tool->SetShadowMargin(record.GetShadowMargin());
    }
    return true;
}
