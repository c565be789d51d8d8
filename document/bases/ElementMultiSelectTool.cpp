#include "document/bases/ElementMultiSelectTool.h"

#include "document/bases/Element.h"
#include "foundation/memory/ObjectChainOps.h"

#include <cmath>

namespace {

constexpr int32_t kRichTextKind = 16;

LRectF Union(const LRectF& a, const LRectF& b)
{
    return LRectF{std::fmin(a.left, b.left), std::fmin(a.top, b.top), std::fmax(a.right, b.right),
                  std::fmax(a.bottom, b.bottom)};
}

bool Holds(const LRectF& box, float x, float y)
{
    return x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;
}

// One axis of a member fitted to the group box: moved with the group's near edge, then scaled about it.
// A factor that is not above 0 makes the member 1 unit long; a factor of exactly 1 only moves it.
void FitAxis(float startLow, float startHigh, float groupStart, float groupLow, float factor, float& low, float& high)
{
    const float movedLow = startLow + (groupLow - groupStart);
    const float length = startHigh - startLow;
    if (factor == 1.0f) {
        low = movedLow;
        high = movedLow + length;
        return;
    }
    if (!(factor > 0.0f))
        factor = length != 0.0f ? 1.0f / length : 1.0f;
    low = groupLow + (movedLow - groupLow) * factor;
    high = low + length * factor;
}

} // namespace

ElementMultiSelectTool::ElementMultiSelectTool() : Tool(L"elementmultiselect", 1, 1)
{
    kind = kMultiElementToolTypeId;
    stackIndex = kTopmostStackIndex;
}

ElementMultiSelectTool::~ElementMultiSelectTool()
{
    while (m_members) {
        Tool* next = m_members->next;
        delete m_members;
        m_members = next;
    }
}

void ElementMultiSelectTool::InsertSorted(Tool* tool)
{
    tool->next = nullptr;
    InsertObjectSorted(tool, m_members, &Tool::next, &Tool::stackIndex);
}

void ElementMultiSelectTool::AddMember(Tool* tool)
{
    if (!tool)
        return;
    InsertSorted(tool);
    UpdateBounds();
}

Tool* ElementMultiSelectTool::MemberAt(float x, float y) const
{
    for (Tool* member = m_members; member; member = member->next)
        if (Holds(member->GetBounds(), x, y))
            return member;
    return nullptr;
}

Tool* ElementMultiSelectTool::RemoveMemberAt(float x, float y)
{
    for (Tool** slot = &m_members; *slot; slot = &(*slot)->next) {
        Tool* member = *slot;
        if (!Holds(member->GetBounds(), x, y))
            continue;
        *slot = member->next;
        member->next = nullptr;
        if (hoveredMember == member)
            hoveredMember = nullptr;
        UpdateBounds();
        return member;
    }
    return nullptr;
}

void ElementMultiSelectTool::ReplaceMembers(Tool*& newTools)
{
    bool replaced = true;
    while (replaced) {
        replaced = false;
        for (Tool** slot = &m_members; *slot && !replaced; slot = &(*slot)->next) {
            Tool* member = *slot;
            for (Tool** candidate = &newTools; *candidate; candidate = &(*candidate)->next) {
                Tool* tool = *candidate;
                if (!tool->IsSameElement(*member))
                    continue;
                *candidate = tool->next;
                tool->TakeStateFrom(*member);
                *slot = member->next;
                if (hoveredMember == member)
                    hoveredMember = nullptr;
                delete member;
                InsertSorted(tool);
                replaced = true;
                break;
            }
        }
    }
    UpdateBounds();
}

void ElementMultiSelectTool::HandBackMembers(Tool*& list)
{
    while (m_members) {
        Tool* member = m_members;
        m_members = member->next;
        member->next = nullptr;
        // A drag cut short leaves no member stretching its text.
        member->EndScaling();
        InsertObjectSorted(member, list, &Tool::next, &Tool::stackIndex);
    }
    hoveredMember = nullptr;
}

Tool* ElementMultiSelectTool::LastMember() const
{
    Tool* last = m_members;
    while (last && last->next)
        last = last->next;
    return last;
}

std::vector<Tool*> ElementMultiSelectTool::GetTools() const
{
    std::vector<Tool*> tools;
    for (Tool* member = m_members; member; member = member->next)
        tools.push_back(member);
    return tools;
}

void ElementMultiSelectTool::UpdateBounds()
{
    bool any = false;
    LRectF group = {0, 0, 0, 0};
    for (const Tool* member = m_members; member; member = member->next) {
        LRectF box = member->GetBounds();
        // A stroke's points are turned already; any other member counts with its turned bounds.
        if (member->GetRotation() != 0.0f && !member->editsPath)
            box = member->GetRotatedBounds(box, member->GetRotation());
        group = any ? Union(group, box) : box;
        any = true;
    }
    SetBounds(group, true);
}

LRectF ElementMultiSelectTool::SelectedElementsBounds(const Element* elements) const
{
    bool any = false;
    LRectF bounds = {0, 0, 0, 0};
    for (const Element* element = elements; element; element = element->next) {
        if (!IsForElement(element))
            continue;
        LRectF box{};
        element->GetBounds(box);
        bounds = any ? Union(bounds, box) : box;
        any = true;
    }
    return bounds;
}

bool ElementMultiSelectTool::SharesAnEffect() const
{
    if (!m_members)
        return true;
    return SupportsDropShadow() || SupportsBevelEmboss() || SupportsGlow();
}

bool ElementMultiSelectTool::ReloadSnapshot()
{
    if (activeMembers > 0)
        --activeMembers;
    if (activeMembers > 0)
        return false;
    changed = 0;
    for (Tool* member = m_members; member; member = member->next) {
        member->ReloadSnapshot();
        member->groupHandle = 0;
    }
    return true;
}

void ElementMultiSelectTool::ReleaseOverlay()
{
    for (Tool* member = m_members; member; member = member->next)
        member->ReleaseOverlay();
}

bool ElementMultiSelectTool::IsForElement(const Element* candidate) const
{
    for (const Tool* member = m_members; member; member = member->next)
        if (member->IsForElement(candidate))
            return true;
    return false;
}

bool ElementMultiSelectTool::HasGroup() const
{
    if (!m_members)
        return false;
    const int32_t id = m_members->GetGroupId();
    return Every([id](const Tool& member) { return member.HasGroup() && member.GetGroupId() == id; });
}

bool ElementMultiSelectTool::IsGrouped() const
{
    return Every([](const Tool& member) { return member.IsGrouped(); });
}

bool ElementMultiSelectTool::UsesStrokeColour() const
{
    return Every([](const Tool& member) {
        const int32_t k = member.GetKind();
        return k != kRichTextKind && k != kCurvedTextToolKind && member.UsesStrokeColour();
    });
}

bool ElementMultiSelectTool::UsesFillColour() const
{
    return Every([](const Tool& member) {
        const int32_t k = member.GetKind();
        return k != kRichTextKind && k != kCurvedTextToolKind && member.UsesFillColour();
    });
}

bool ElementMultiSelectTool::SupportsDropShadow() const
{
    return Every([](const Tool& member) { return member.SupportsDropShadow(); });
}

bool ElementMultiSelectTool::SupportsBevelEmboss() const
{
    return Every([](const Tool& member) { return member.SupportsBevelEmboss(); });
}

bool ElementMultiSelectTool::SupportsGlow() const
{
    return Every([](const Tool& member) { return member.SupportsGlow(); });
}

bool ElementMultiSelectTool::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    if (!Tool::OnMouseDown(x, y, needsRedraw, changedOut))
        return false;
    for (Tool* member = m_members; member; member = member->next) {
        member->boundsAtStart = member->GetBounds();
        member->groupHandle = handle;
        // A resize redraws path-editing members live; a rich-text member scales its text box.
        if (IsResizeHandle(handle)) {
            member->livePreviewRequest = 1;
            if (member->GetKind() == kRichTextKind)
                member->BeginScaling();
        }
    }
    return true;
}

bool ElementMultiSelectTool::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut,
                                         const void* horizontalGuides, const void* verticalGuides,
                                         const SelectionBox* boxes)
{
    needsRedraw = false;
    changedOut = false;
    // Ctrl and Alt add and remove members on the canvas: the group box stays, only the hover follows.
    if (!IsToolCtrlOrAltDown()) {
        if (!Tool::OnMouseMove(x, y, needsRedraw, changedOut, horizontalGuides, verticalGuides, boxes)) {
            hoveredMember = nullptr;
            return false;
        }
        if (dragging)
            FitMembersFrom(boundsAtStart, GetBounds(), true);
    }
    Tool* hovered = MemberAt(x, y);
    if (hovered != hoveredMember) {
        hoveredMember = hovered;
        needsRedraw = true;
    }
    return true;
}

void ElementMultiSelectTool::FitMembers(const LRectF& from, const LRectF& to)
{
    FitMembersFrom(from, to, false);
}

void ElementMultiSelectTool::FitMembersFrom(const LRectF& start, const LRectF& now, bool fromDragStart)
{
    const float startWidth = start.right - start.left;
    const float startHeight = start.bottom - start.top;
    const float sx = startWidth != 0.0f ? (now.right - now.left) / startWidth : 1.0f;
    const float sy = startHeight != 0.0f ? (now.bottom - now.top) / startHeight : 1.0f;
    for (Tool* member = m_members; member; member = member->next) {
        const LRectF from = fromDragStart ? member->boundsAtStart : member->GetBounds();
        LRectF fitted{};
        FitAxis(from.left, from.right, start.left, now.left, sx, fitted.left, fitted.right);
        FitAxis(from.top, from.bottom, start.top, now.top, sy, fitted.top, fitted.bottom);
        member->SetBounds(fitted, false);
    }
}

bool ElementMultiSelectTool::OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut)
{
    if (!Tool::OnMouseUp(x, y, needsRedraw, changedOut))
        return false;
    if (width == 0.0f || height == 0.0f)
        UpdateBounds();
    activeMembers = 0;
    for (Tool* member = m_members; member; member = member->next) {
        ++activeMembers;
        member->FinishMemberDrag();
        if (member->GetKind() == kRichTextKind)
            member->EndScaling();
    }
    return true;
}

void ElementMultiSelectTool::PaintFrame(LGraphics& graphics)
{
    if (dragging && snapToElements && handle == HandleMove)
        DrawMoveSnapFrame(graphics);
    else
        PaintBox(graphics);
}

void ElementMultiSelectTool::PaintBox(LGraphics& graphics)
{
    DrawTransformBox(graphics, true, false, false, GetBounds(), false, false, true);
}
