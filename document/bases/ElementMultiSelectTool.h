#pragma once
// ElementMultiSelectTool: the tool of a multiple selection. It owns the edit tools of the selected
// elements (its members, linked through their next link in ascending stack order), shows one box
// around them, moves and resizes them together with the transform machinery of the tool base
// (snapping included) and hands each member its share of the change; a capability holds for the
// group when it holds for every member. A drag in the rotation zone turns the group box only: the
// members get no rotation from it.
#include "document/bases/Tool.h"

#include <vector>

class ElementMultiSelectTool : public Tool {
public:
    ElementMultiSelectTool();
    // Deletes the members.
    ~ElementMultiSelectTool() override;

    bool ReloadSnapshot() override;
    void ReleaseOverlay() override;
    bool IsSameElement(const Tool&) const override { return false; }
    const wchar_t* GetName() const override { return L"elementmultiselect"; }
    int32_t GetKind() const override { return kMultiElementToolTypeId; }
    bool IsForElement(const Element* candidate) const override;
    bool HasGroup() const override;
    bool IsGrouped() const override;
    bool UsesStrokeColour() const override;
    bool UsesFillColour() const override;
    bool SupportsDropShadow() const override;
    bool SupportsBevelEmboss() const override;
    bool SupportsGlow() const override;
    void PaintFrame(LGraphics& graphics) override;
    void DrawOutline(LGraphics&, bool) override {}
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;
    // The group box with its four corner handles and the centre mark, without rotation picture or band.
    virtual void PaintBox(LGraphics& graphics);

    // Takes the tool over (null is ignored), in stack order after members of equal index; the group
    // box follows.
    void AddMember(Tool* tool);
    // Unlinks and hands over (the caller owns it) the first member whose box holds the point; null
    // when none does.
    Tool* RemoveMemberAt(float x, float y);
    // Each member whose element a new tool edits is replaced by that tool, which takes its drag and
    // preview state; the tools left over stay in the list (the caller's).
    void ReplaceMembers(Tool*& newTools);
    // Moves every member into the list (kept in stack order); the group is empty afterwards.
    void HandBackMembers(Tool*& list);
    Tool* LastMember() const;
    Tool* FirstMember() const { return m_members; }
    // The members in list order.
    std::vector<Tool*> GetTools() const;
    // The group box: the union of the members' boxes (turned members by their turned bounds).
    void UpdateBounds();
    // Every member's box fitted from the group's box from into the box to: moved with its near edges and
    // scaled about them (a factor that is not above 0 makes the member 1 unit long).
    void FitMembers(const LRectF& from, const LRectF& to);
    // The union of the bounds of those elements of the chain that some member edits.
    LRectF SelectedElementsBounds(const Element* elements) const;
    // At least one of drop shadow, bevel and emboss, and glow is supported by every member.
    bool SharesAnEffect() const;

    int32_t activeMembers = 0;     // members still to reload after a drag
    Tool* hoveredMember = nullptr; // the member under the pointer

private:
    template <typename Test>
    bool Every(Test test) const
    {
        for (const Tool* member = m_members; member; member = member->next)
            if (!test(*member))
                return false;
        return true;
    }
    void InsertSorted(Tool* tool);
    // The members fitted from the group box start to now: from their boxes at the drag's start, or
    // from their current boxes.
    void FitMembersFrom(const LRectF& start, const LRectF& now, bool fromDragStart);
    Tool* MemberAt(float x, float y) const;

    Tool* m_members = nullptr; // owned
};
