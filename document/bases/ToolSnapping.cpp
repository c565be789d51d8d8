// Snapping of a dragged box or point to the boxes of other elements and to the rulers' guides.
// Distances are canvas units as they stand, whatever the zoom.
#include "document/bases/Tool.h"
#include "document/bases/ToolPreviewObjects.h"

#include <cmath>
#include <new>

namespace {

// The better of the box's candidates on one axis: |d| within the distance and not above the last.
void Consider(float mine, float theirs, float distance, float& candidate)
{
    const float d = mine - theirs;
    if (std::fabs(d) <= distance && std::fabs(d) <= std::fabs(candidate))
        candidate = d;
}

bool TakesPart(const SelectionBox& box, const Tool& tool)
{
    if (!box.usable)
        return false;
    return box.ownElement || !box.element || box.element != tool.element;
}

void RecordMatch(Tool& tool, const SelectionBox& box)
{
    // A copy that cannot be allocated is not recorded; the snap still applies.
    auto* copy = new (std::nothrow) SelectionBox();
    if (!copy)
        return;
    copy->CopyFrom(box);
    copy->next = reinterpret_cast<SelectionBox*>(tool.snapMatches.head);
    tool.snapMatches.head = reinterpret_cast<LListNode*>(copy);
    if (!tool.snapMatches.tail)
        tool.snapMatches.tail = tool.snapMatches.head;
}

// Walks the candidate boxes comparing the x values and the y values given; the best offsets of each
// axis come back (distance + 1 for no match).
void FindBestOffsets(Tool& tool, const SelectionBox* boxes, const float* xs, int xCount, const float* ys, int yCount,
                     float& bestX, float& bestY)
{
    const float distance = static_cast<float>(tool.snapDistances[0]);
    bestX = bestY = distance + 1.0f;
    for (const SelectionBox* box = boxes; box; box = box->next) {
        if (!TakesPart(*box, tool))
            continue;
        float theirs[6];
        GetAlignmentValues(box->box.left, box->box.top, box->box.right, box->box.bottom, theirs);
        float candX = distance + 1.0f;
        float candY = distance + 1.0f;
        for (int i = 0; i < xCount; ++i)
            for (int j = 0; j < 3; ++j)
                Consider(xs[i], theirs[j], distance, candX);
        for (int i = 0; i < yCount; ++i)
            for (int j = 3; j < 6; ++j)
                Consider(ys[i], theirs[j], distance, candY);
        if (std::fabs(candX) <= distance || std::fabs(candY) <= distance)
            RecordMatch(tool, *box);
        if (std::fabs(candX) <= std::fabs(bestX))
            bestX = candX;
        if (std::fabs(candY) <= std::fabs(bestY))
            bestY = candY;
    }
}

// The guide nearest within the distance of the value: the walk keeps the first match and stops at the
// second, taking it when it is nearer.
bool NearestGuide(const GuideNode* guides, float value, float distance, float& out)
{
    const GuideNode* first = nullptr;
    for (const GuideNode* guide = guides; guide; guide = guide->next) {
        if (std::fabs(value - guide->position) > distance)
            continue;
        if (!first) {
            first = guide;
            continue;
        }
        if (std::fabs(value - guide->position) < std::fabs(value - first->position))
            first = guide;
        break;
    }
    if (!first)
        return false;
    out = first->position;
    return true;
}

// Moves the pair of edges (widened by the margin) so that the first of low edge, high edge or middle
// within the distance of a guide lands on it.
bool SnapEdgesToGuides(const GuideNode* guides, float distance, float margin, float& low, float& high)
{
    for (const GuideNode* guide = guides; guide; guide = guide->next) {
        const float g = guide->position;
        const float outerLow = low - margin;
        const float outerHigh = high + margin;
        float shift = 0.0f;
        if (std::fabs(outerLow - g) <= distance)
            shift = g - outerLow;
        else if (std::fabs(outerHigh - g) <= distance)
            shift = g - outerHigh;
        else if (std::fabs((outerLow + outerHigh) * 0.5f - g) <= distance)
            shift = g - (outerLow + outerHigh) * 0.5f;
        else
            continue;
        low += shift;
        high += shift;
        return true;
    }
    return false;
}

} // namespace

bool SnapRectToElements(Tool& tool, LRectF& box, const SelectionBox* boxes)
{
    tool.ClearSnapMatches();
    float mine[6];
    GetAlignmentValues(box.left, box.top, box.right, box.bottom, mine);
    float bestX = 0, bestY = 0;
    FindBestOffsets(tool, boxes, mine, 3, mine + 3, 3, bestX, bestY);
    const float distance = static_cast<float>(tool.snapDistances[0]);
    const bool matchX = std::fabs(bestX) <= distance;
    const bool matchY = std::fabs(bestY) <= distance;
    if (!matchX && !matchY)
        return false;
    if (matchX) {
        const float v = RoundToHalfThenUp(bestX);
        box.left -= v;
        box.right -= v;
    }
    if (matchY) {
        const float v = RoundToHalfThenUp(bestY);
        box.top -= v;
        box.bottom -= v;
    }
    return true;
}

bool SnapPointToElements(const SelectionBox* boxes, Tool& tool, LPointF& point)
{
    tool.ClearSnapMatches();
    float bestX = 0, bestY = 0;
    FindBestOffsets(tool, boxes, &point.x, 1, &point.y, 1, bestX, bestY);
    const float distance = static_cast<float>(tool.snapDistances[0]);
    const bool matchX = std::fabs(bestX) <= distance;
    const bool matchY = std::fabs(bestY) <= distance;
    if (matchX)
        point.x -= bestX;
    if (matchY)
        point.y -= bestY;
    return matchX || matchY;
}

bool SnapRectToGuides(const Tool& tool, LRectF& box, const GuideNode* horizontal, float distance,
                      const GuideNode* vertical)
{
    // The edges reach out by half the stroke of the prepared outline, when the tool has one.
    const auto* prepared = dynamic_cast<const PreviewOutline*>(tool.previewObject);
    const float margin = prepared ? prepared->styled.strokeWidth * 0.5f : 0.0f;
    const bool movedY = SnapEdgesToGuides(horizontal, distance, margin, box.top, box.bottom);
    const bool movedX = SnapEdgesToGuides(vertical, distance, margin, box.left, box.right);
    return movedX || movedY;
}

bool SnapPointToGuides(LPointF& point, float distance, const GuideNode* horizontal, const GuideNode* vertical)
{
    float position = 0;
    bool moved = false;
    if (NearestGuide(horizontal, point.y, distance, position)) {
        point.y = position;
        moved = true;
    }
    if (NearestGuide(vertical, point.x, distance, position)) {
        point.x = position;
        moved = true;
    }
    return moved;
}
