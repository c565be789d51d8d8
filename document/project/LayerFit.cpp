// Fitting a copied design to the canvas of a banner layout: the two passes over one layer's elements,
// back to front. Nothing is recorded: the new project starts with an empty history.
#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/bases/Tool.h"
#include "document/project/CanvasSizeRefit.h"
#include "document/project/FitGeometry.h"
#include "document/project/FitPass.h"
#include "document/project/Layer.h"
#include "document/records/PaintValue.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Anchor codes in the order the second pass fills them: bottom row, centre row, top row.
constexpr int32_t kAnchorOrder[9] = {2, 5, 8, 0, 3, 6, 1, 4, 7};
constexpr float kAnchorBoxShare = 0.35f;

bool IsKeepTogether(const Element* element)
{
    return element->group && element->group->keepTogether;
}

// The scale that fits a box of that size into the area, keeping its proportions. A side without
// extent does not limit the scale; without any the box keeps its size.
float FitScale(float areaWidth, float areaHeight, float width, float height)
{
    if (width > 0 && height > 0)
        return std::min(areaWidth / width, areaHeight / height);
    if (width > 0)
        return areaWidth / width;
    if (height > 0)
        return areaHeight / height;
    return 1;
}

float CentreX(const LRectF& rect)
{
    return (rect.left + rect.right) / 2;
}

float CentreY(const LRectF& rect)
{
    return (rect.top + rect.bottom) / 2;
}

// The box a freshly made edit tool holds for its element. A tool that keeps no box of its own shows
// the element's bounds at the tool's scale factors.
LRectF ToolBounds(const Element* element, const Tool* tool)
{
    if (tool->width >= 0 && tool->height >= 0)
        return tool->GetBounds();
    float sx = 1;
    float sy = 1;
    tool->GetScaleFactors(sx, sy);
    LRectF bounds;
    element->GetBounds(bounds);
    return LRectF{bounds.left * sx, bounds.top * sy, bounds.right * sx, bounds.bottom * sy};
}

// The scale factors rich text is shown at (its edit tool's); 1 and 1 for every other kind and for
// text that makes no tool.
void TextScaleFactors(Element* element, float& sx, float& sy)
{
    sx = 1;
    sy = 1;
    if (element->GetTypeId() != ElementTypeId::RichText)
        return;
    std::unique_ptr<Tool> tool(element->CreateEditTool());
    if (tool)
        tool->GetScaleFactors(sx, sy);
}

bool HasFillPaint(const Element* element)
{
    PaintValue* fill = element->CopyBackgroundFill();
    if (!fill)
        return false;
    DeletePaintValue(fill);
    return true;
}

// Scales the element by (s, s) and centres it in the area, its size measured by b before the scale.
void ScaleIntoCentre(Element* element, const LRectF& b, float s, float cx, float cy)
{
    element->ScaleBy(s, s, false);
    element->SetPosition(cx - b.Width() * s / 2, cy - b.Height() * s / 2, false, false);
}

// A group placed in an anchor box: the rest of its elements follow with the same scale and offset.
struct GroupPlacement {
    const ElementGroup* group;
    float scale;
    float dx;
    float dy;
};

} // namespace

LRectF Layer::GetGroupToolBounds(int32_t groupId) const
{
    LRectF bounds{0, 0, 0, 0};
    for (Element* element = elements; element; element = element->next) {
        if (element->GetGroupId() != groupId)
            continue;
        std::unique_ptr<Tool> tool(element->CreateEditTool());
        if (tool)
            ToolBounds(element, tool.get()).UnionInto(bounds);
    }
    return bounds;
}

void Layer::FitBlocks(FitPass& pass)
{
    const BannerLayout& layout = *pass.layout;
    int32_t lastGroupId = -1;
    const Element* previousBlock = nullptr;
    LRectF groupBox{0, 0, 0, 0};
    for (Element* element = elements; element; element = element->next) {
        std::unique_ptr<Tool> tool(element->CreateEditTool());
        if (!tool)
            continue;
        const ElementTypeId type = element->GetTypeId();
        const int32_t groupId = element->GetGroupId();
        float sx = 1;
        float sy = 1;
        if (type == ElementTypeId::RichText)
            tool->GetScaleFactors(sx, sy);

        if (IsKeepTogether(element)) {
            // The box of the whole group is measured once per group, when its first element comes.
            if (lastGroupId == -1 || groupId != lastGroupId)
                groupBox = GetGroupToolBounds(groupId);
            const bool newGroup = groupId != lastGroupId;
            LRectF area;
            if (type == ElementTypeId::Rectangle ||
                (previousBlock && previousBlock->GetTypeId() == ElementTypeId::Rectangle && groupId == lastGroupId)) {
                area = pass.pictureArea;
                if (newGroup)
                    ++pass.pictureSlot;
                if (pass.pictureBlocks != 0)
                    area = SplitIntoSlots(pass.pictureArea, pass.pictureBlocks, pass.pictureSlot,
                                          area.Height() < 0.75f * area.Width());
            } else {
                area = pass.textArea;
                if (newGroup)
                    ++pass.textSlot;
                if (pass.textBlocks != 0)
                    area = SplitIntoSlots(pass.textArea, pass.textBlocks, pass.textSlot, layout.stackText == 0);
            }
            previousBlock = element;
            const LRectF tb = ToolBounds(element, tool.get());
            const float s = FitScale(area.Width(), area.Height(), groupBox.Width(), groupBox.Height());
            element->ScaleBy(s, s, false);
            float x;
            float y;
            if (type == ElementTypeId::RichText) {
                x = (CentreX(area) - (groupBox.Width() * s / 2 + (groupBox.left - tb.left) * s)) / (s * sx);
                y = (CentreY(area) - ((groupBox.top - tb.top) * s + groupBox.Height() * s / 2)) / (s * sy);
            } else {
                x = CentreX(area) - tb.Width() * s / 2;
                y = CentreY(area) - tb.Height() * s / 2;
            }
            element->SetPosition(x, y, false, false);
            lastGroupId = groupId;
        } else if ((type == ElementTypeId::RichText || type == ElementTypeId::CurvedText) && !element->group) {
            ++pass.textSlot;
            const LRectF area = SplitIntoSlots(pass.textArea, pass.textBlocks, pass.textSlot, layout.stackText == 0);
            LRectF b;
            element->GetBounds(b);
            const float s = FitScale(area.Width(), area.Height(), b.Width(), b.Height());
            element->ScaleBy(s / sx, s / sy, false);
            const float k = type == ElementTypeId::RichText ? s : 1;
            element->SetPosition((CentreX(area) - b.Width() * s / 2) / k, (CentreY(area) - b.Height() * s / 2) / k,
                                 false, false);
        } else if (type == ElementTypeId::Watermark || type == ElementTypeId::Frame) {
            // Watermarks and picture frames refit themselves to the new canvas size through their
            // own records, and stay out of the second pass.
            RefitToCanvasSize(*element, pass.width, pass.height);
        } else if (!element->group && type == ElementTypeId::PenStroke && pass.pictureSlot == -1 &&
                   HasFillPaint(element)) {
            ++pass.penPictureCount;
        }
    }
}

void Layer::FitOthers(FitPass& pass, const LRectF& oldCanvas)
{
    const BannerLayout& layout = *pass.layout;
    const float oldWidth = oldCanvas.Width();
    const float oldHeight = oldCanvas.Height();
    const LRectF canvas{0, 0, pass.width, pass.height};
    std::vector<GroupPlacement> placed;
    for (Element* element = elements; element; element = element->next) {
        const ElementTypeId type = element->GetTypeId();
        const bool grouped = element->group != nullptr;
        if (IsKeepTogether(element) || type == ElementTypeId::CurvedText)
            continue;
        if (!grouped &&
            (type == ElementTypeId::RichText || type == ElementTypeId::Watermark || type == ElementTypeId::Frame))
            continue;

        LRectF b;
        element->GetBounds(b);
        if (!grouped && type == ElementTypeId::PenStroke && pass.penPictureCount != -1 && HasFillPaint(element)) {
            ++pass.penSlot;
            const LRectF& picture = pass.pictureArea;
            const LRectF area = SplitIntoSlots(picture, pass.penPictureCount, pass.penSlot,
                                               picture.Height() < 0.75f * picture.Width());
            ScaleIntoCentre(element, b, FitScale(area.Width(), area.Height(), b.Width(), b.Height()), CentreX(area),
                            CentreY(area));
            continue;
        }

        const float rx = oldWidth > 0 ? b.Width() / oldWidth : 0;
        const float ry = oldHeight > 0 ? b.Height() / oldHeight : 0;
        const float m = std::max(rx, ry);

        const GroupPlacement* placement = nullptr;
        for (const GroupPlacement& entry : placed) {
            if (grouped && entry.group == element->group)
                placement = &entry;
        }
        if (placement) {
            const float f = placement->scale;
            float sx = 1;
            float sy = 1;
            TextScaleFactors(element, sx, sy);
            float x = b.left * f - placement->dx;
            float y = b.top * f - placement->dy;
            if (type == ElementTypeId::RichText) {
                x /= sx * f;
                y /= sy * f;
            }
            element->ScaleBy(f, f, false);
            element->SetPosition(x, y, false, false);
            continue;
        }

        if (m > 0.75f) {
            const float s = FitScale(pass.width, pass.height, oldWidth, oldHeight);
            ScaleIntoCentre(element, b, s, pass.width / 2, pass.height / 2);
            continue;
        }

        // The next anchor box, passing over the anchors of the areas the first pass filled. Once the
        // nine anchors are used, or a skip runs past the last one, the next round starts at the first.
        for (;;) {
            if (pass.anchorIndex > 8) {
                pass.anchorIndex = 0;
                ++pass.round;
            }
            const int32_t candidate = kAnchorOrder[pass.anchorIndex];
            if ((pass.penPictureCount == -1 && candidate == layout.pictureAnchor) ||
                (pass.textAreaUsed == -1 && candidate == layout.textAnchor)) {
                ++pass.anchorIndex;
                continue;
            }
            break;
        }
        const int32_t anchor = kAnchorOrder[pass.anchorIndex];
        LRectF box = PlaceBoxAtAnchor(anchor, 0, kAnchorBoxShare * pass.width, kAnchorBoxShare * pass.height, 0, 0,
                                      pass.width, pass.height);
        if (pass.round != 0)
            OffsetBoxForRound(anchor, pass.round, canvas, box);
        ++pass.anchorIndex;

        const float s0 = FitScale(box.Width(), box.Height(), b.Width(), b.Height());
        const float e = std::max(b.Width(), b.Height()) * m;
        const float largest = std::max(pass.width, pass.height);
        // Small elements take half the box and large ones one and a half times it. Between the two
        // the element fills its box, so the scale grows with the element's size.
        float scale = s0;
        if (e < 0.1f * largest)
            scale = s0 * 0.5f;
        else if (e > 0.5f * largest)
            scale = s0 * 1.5f;
        const float x = CentreX(box) - b.Width() * scale / 2;
        const float y = CentreY(box) - b.Height() * scale / 2;
        element->ScaleBy(scale, scale, false);
        element->SetPosition(x, y, false, false);
        if (grouped)
            placed.push_back(GroupPlacement{element->group, scale, scale * b.left - x, scale * b.top - y});
    }
}
