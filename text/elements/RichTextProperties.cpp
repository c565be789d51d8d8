#include "text/elements/RichTextProperties.h"

#include "document/records/ShadowMargin.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/memory/LMemory.h"

void FreeSpacingAdjustments(SpacingAdjustment*& head)
{
    while (head) {
        auto* next = static_cast<SpacingAdjustment*>(head->next);
        LFree(head);
        head = next;
    }
}

bool AppendSpacingAdjustment(SpacingAdjustment*& head, int32_t kind, int32_t value, uint32_t start, uint32_t end)
{
    auto* node = static_cast<SpacingAdjustment*>(LMalloc(sizeof(SpacingAdjustment)));
    if (!node)
        return false;
    node->next = nullptr;
    node->kind = kind;
    node->value = value;
    node->start = start;
    node->end = end;
    LListNode** link = reinterpret_cast<LListNode**>(&head);
    while (*link)
        link = &(*link)->next;
    *link = node;
    return true;
}

bool CopySpacingAdjustments(SpacingAdjustment*& target, const SpacingAdjustment* source)
{
    FreeSpacingAdjustments(target);
    for (; source; source = static_cast<const SpacingAdjustment*>(source->next)) {
        if (!AppendSpacingAdjustment(target, source->kind, source->value, source->start, source->end))
            return false;
    }
    return true;
}

bool SpacingAdjustmentsEqual(const SpacingAdjustment* a, const SpacingAdjustment* b)
{
    for (; a && b;
         a = static_cast<const SpacingAdjustment*>(a->next), b = static_cast<const SpacingAdjustment*>(b->next)) {
        if (a->kind != b->kind || a->value != b->value || a->start != b->start || a->end != b->end)
            return false;
    }
    return !a && !b;
}

RichTextProperties::RichTextProperties(const RichTextProperties& other)
        : ShadowHolder(), LOptionalValue(), EraseMaskList()
{
    CopyFrom(other);
}

RichTextProperties& RichTextProperties::operator=(const RichTextProperties& other)
{
    if (&other != this)
        CopyFrom(other);
    return *this;
}

RichTextProperties::~RichTextProperties()
{
    FreeSpacingAdjustments(spacingAdjustments);
    FreeTextRunList(runs);
    FreeTextRunList(positionedRuns);
}

void RichTextProperties::CopyFrom(const RichTextProperties& other)
{
    if (&other == this)
        return;
    horizontalAlign = other.horizontalAlign;
    verticalAlign = other.verticalAlign;
    rotation = other.rotation;
    lineSpacing = other.lineSpacing;
    scaleX = other.scaleX;
    scaleY = other.scaleY;
    box = other.box;
    defaultRun.CopyFrom(other.defaultRun);
    FreeTextRunList(runs);
    runs = CopyTextRunList(other.runs);
    ShadowHolder::CopyFrom(other);
    static_cast<const LOptionalValue&>(other).CopyTo(*this);
    EraseMaskList::CopyFrom(other);
    if (other.spacingAdjustments) {
        CopySpacingAdjustments(spacingAdjustments, other.spacingAdjustments);
        FreeTextRunList(positionedRuns);
        positionedRuns = CopyTextRunList(other.positionedRuns);
    }
}

void RichTextProperties::SetBounds(const LRectF& rect)
{
    const float dx = rect.left - box.left;
    const float dy = rect.top - box.top;
    for (TextRun* run = runs; run; run = run->next)
        run->layoutRect.Offset(dx, dy);
    box = rect;
}

void RichTextProperties::SetRotation(float angle)
{
    EraseMaskList::Rotate(angle - rotation, (box.left + box.right) / 2, (box.top + box.bottom) / 2);
    rotation = angle;
}

void RichTextProperties::AppendRun(TextRun* run)
{
    AppendTextRun(runs, run);
}

float RichTextProperties::GetShadowMargin() const
{
    if (!shadow)
        return 0.0f;
    LRectF rect = box;
    if (!(FloatsEqual(scaleX, 0.0f) && FloatsEqual(scaleY, 0.0f))) {
        rect.left *= scaleX;
        rect.right *= scaleX;
        rect.top *= scaleY;
        rect.bottom *= scaleY;
    }
    return ShadowMargin(*shadow, 0.0f, rect.left, rect.top, rect.right, rect.bottom);
}

const TextRun* RichTextProperties::RunsToDraw(bool positioned) const
{
    if (positioned && spacingAdjustments && positionedRuns)
        return positionedRuns;
    return runs;
}
