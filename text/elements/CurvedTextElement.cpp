#include "text/elements/CurvedTextElement.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/settings/ProductFeatures.h"
#include "text/elements/TextEditTools.h"

#include <new>

namespace {

// Calls visit on the position and both control points of every anchor.
template <typename Visit>
void ForEachPoint(EditablePath& path, Visit visit)
{
    for (PathPoint* anchor = path.First(); anchor; anchor = anchor->Next()) {
        visit(anchor->position);
        visit(anchor->incoming);
        visit(anchor->outgoing);
    }
}

} // namespace

CurvedTextElement::CurvedTextElement(const CurvedTextProperties& record)
        : PropertyElement(record), rotationEnabled(IsFeatureE0xbOn() ? 1 : 0)
{
    SetName(L"Curved Text");
}

const wchar_t* CurvedTextElement::GetTypeKey() const
{
    return kCurvedTextTypeKey;
}

Element* CurvedTextElement::Clone() const
{
    return new (std::nothrow) CurvedTextElement(GetProperties());
}

bool CurvedTextElement::IsEmptyText() const
{
    const CurvedTextProperties record = GetProperties();
    for (const TextRun* run = record.runs; run; run = run->next) {
        if (!run->text.IsEmpty())
            return false;
    }
    return true;
}

Tool* CurvedTextElement::CreateEditTool()
{
    const CurvedTextProperties record = GetProperties();
    auto* tool = new (std::nothrow) CurvedTextEditTool(this);
    if (!tool)
        return nullptr;
    tool->SetPath(record.Baseline(), true, false);
    tool->SetRuns(record.runs);
    tool->AttachRenderCache(&cacheHandle, true, false);
    tool->group = group;
    if (!record.runs || record.runs->text.IsEmpty()) {
        const TextRun& font = record.defaultRun;
        tool->SetFont(font.faceName, RoundFontSize(font.fontSize), font.outlineWidth, font.bold, font.underline,
                      font.italic);
    }
    tool->SetShadowMargin(record.GetShadowMargin());
    if (rotationEnabled)
        tool->displayedRotation = record.rotation;
    tool->textReplaceable = record.textReplaceable;
    return tool;
}

bool CurvedTextElement::ApplyEditTool(Tool* generic, bool addUndo, UndoActionGroup* container)
{
    auto* tool = dynamic_cast<CurvedTextEditTool*>(generic);
    if (!tool || !tool->baseline)
        return true;
    CurvedTextProperties record = GetProperties();
    const float angle = rotationEnabled ? tool->GetRotation() : 0.0f;
    const EditablePath path(*tool->baseline);
    const LRectF bounds = tool->GetBounds();
    const float cx = (bounds.left + bounds.right) / 2;
    const float cy = (bounds.top + bounds.bottom) / 2;
    if (record.head && record.Baseline())
        record.EraseMaskList::FitToBounds(record.Baseline()->GetBounds(1.0f), path.GetBounds(1.0f), 1.0f);
    record.SetRunsAndPath(tool->runs, path, angle, cx, cy);
    record.textReplaceable = tool->textReplaceable;
    if (!FloatsEqual(angle, 0.0f)) {
        tool->SetRotation(0.0f);
        if (record.head)
            record.EraseMaskList::Rotate(angle, cx, cy);
    }
    if (rotationEnabled && tool->displayedRotation != record.rotation)
        tool->displayedRotation = record.rotation;
    tool->SetShadowMargin(record.GetShadowMargin());
    if (!FloatsEqual(angle, 0.0f))
        tool->SetPath(record.Baseline(), true, true);
    SetProperties(record, addUndo, container);
    return true;
}

void CurvedTextElement::MoveBy(float dx, float dy, float, float, UndoActionGroup* container)
{
    CurvedTextProperties record = GetProperties();
    if (!record.Baseline())
        return;
    EditablePath copy(*record.Baseline());
    ForEachPoint(copy, [&](LPointF& p) { p = {p.x - dx, p.y - dy}; });
    record.SetBaseline(copy, false, false);
    SetProperties(record, container != nullptr, container);
}

void CurvedTextElement::ScaleBy(float sx, float sy, bool addUndo)
{
    CurvedTextProperties record = GetProperties();
    if (!record.Baseline())
        return;
    EditablePath copy(*record.Baseline());
    ForEachPoint(copy, [&](LPointF& p) { p = {p.x * sx, p.y * sy}; });
    TextRun* runs = CopyTextRunList(record.runs);
    const float k = (sx + sy) * 0.5f;
    for (TextRun* run = runs; run; run = run->next) {
        run->fontSize *= k;
        run->outlineWidth *= k;
    }
    record.SetRunsAndPath(runs, copy, 0, 0, 0);
    FreeTextRunList(runs);
    SetProperties(record, addUndo, nullptr);
}

void CurvedTextElement::SetPosition(float x, float y, bool relative, bool addUndo)
{
    CurvedTextProperties record = GetProperties();
    if (!record.Baseline())
        return;
    float dx = x, dy = y;
    if (!relative) {
        const LRectF b = record.Baseline()->GetBounds(1.0f);
        dx = x - b.left;
        dy = y - b.top;
    }
    EditablePath copy(*record.Baseline());
    ForEachPoint(copy, [&](LPointF& p) { p = {p.x + dx, p.y + dy}; });
    record.SetBaseline(copy, false, false);
    if (record.head)
        record.EraseMaskList::Offset(dx, dy);
    SetProperties(record, addUndo, nullptr);
}

LRectF& CurvedTextElement::GetBounds(LRectF& out) const
{
    const CurvedTextProperties record = GetProperties();
    out = record.Baseline() ? record.Baseline()->GetBounds(1.0f) : LRectF{0, 0, 0, 0};
    for (const BaselinePath* glyph = record.glyphs; glyph; glyph = glyph->next) {
        if (!glyph->HasPoints())
            continue;
        LRectF b{};
        glyph->GetStrokeBounds(nullptr, glyph->outlineWidth, b);
        out.left = MinFloat(out.left, b.left);
        out.top = MinFloat(out.top, b.top);
        out.right = MaxFloat(out.right, b.right);
        out.bottom = MaxFloat(out.bottom, b.bottom);
    }
    out.Inflate(record.GetShadowMargin());
    return out;
}

void CurvedTextElement::GetEffects(ShadowHolder& shadow, LOptionalValue& bevel, GlowHolder& glows) const
{
    const CurvedTextProperties record = GetProperties();
    shadow.Set(record.shadow);
    static_cast<const LOptionalValue&>(record).CopyTo(bevel);
    glows.SetFirst(record.first);
    glows.SetSecond(record.second);
}

void CurvedTextElement::ApplyStyleFrom(const CurvedTextProperties& style, bool addUndo, UndoActionGroup* container)
{
    CurvedTextProperties record = GetProperties();
    static_cast<const LOptionalValue&>(style).CopyTo(record);
    record.ShadowHolder::Set(style.shadow);
    SetProperties(record, addUndo, container);
}
