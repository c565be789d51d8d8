// Tool: the transform machinery every edit tool shares: the hit test that names the handle under the
// pointer, the cursors, the drag that moves, resizes and turns the box, and the snapping to other
// elements, to guides and to round angles. The tool only changes its own box during a drag; the
// element takes the box over when the drag ends.
#include "document/bases/Tool.h"
#include "document/bases/SnapSettings.h"
#include "document/bases/ToolGeometry.h"

#include "foundation/settings/FeatureFlags.h"

#include <windows.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

using namespace toolgeometry;

constexpr int32_t kTransformFrameKind = 28;
constexpr int32_t kWatermarkKind = 29;
constexpr int32_t kRichTextKind = 16;

int g_shiftState = -1;
int g_ctrlAltState = -1;

// The rotation snap's adjustment for one step (90, 45 or 30 degrees); false when the angle is not
// within the snap of a multiple of the step.
bool AdjustToStep(int angle, int step, int snap, int& adjust)
{
    const int rest = angle % step;
    if (rest < snap) {
        adjust = rest;
        return true;
    }
    if (rest > step - snap) {
        adjust = rest - step;
        return true;
    }
    return false;
}

} // namespace

float RoundToHalfThenUp(float value)
{
    float rounded = RoundHalfAway(2.0f * value) / 2.0f;
    if (rounded != std::floor(rounded))
        rounded += 0.5f;
    return rounded;
}

void SetToolKeyStateForTesting(int shift, int ctrlOrAlt)
{
    g_shiftState = shift;
    g_ctrlAltState = ctrlOrAlt;
}

bool IsToolCtrlOrAltDown()
{
    if (g_ctrlAltState >= 0)
        return g_ctrlAltState != 0;
    return (GetKeyState(VK_CONTROL) & 0x8000) != 0 || (GetKeyState(VK_MENU) & 0x8000) != 0;
}

bool IsToolShiftDown()
{
    if (g_shiftState >= 0)
        return g_shiftState != 0;
    return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

LPointF RotatePointAbout(LPointF point, LPointF centre, float degrees)
{
    if (degrees == 0.0f)
        return point;
    const double angle = degrees * kPi / 180.0;
    const double dx = point.x - centre.x;
    const double dy = point.y - centre.y;
    return LPointF{static_cast<float>(centre.x + dx * std::cos(angle) - dy * std::sin(angle)),
                   static_cast<float>(centre.y + dx * std::sin(angle) + dy * std::cos(angle))};
}

LRectF GetRotatedBounds(const LRectF& box, float degrees)
{
    if (degrees == 0.0f)
        return box;
    const double angle = degrees * kPi / 180.0;
    const double cx = (box.left + box.right) * 0.5;
    const double cy = (box.top + box.bottom) * 0.5;
    const double hw = (box.right - box.left) * 0.5;
    const double hh = (box.bottom - box.top) * 0.5;
    const double ex = std::fabs(hw * std::cos(angle)) + std::fabs(hh * std::sin(angle));
    const double ey = std::fabs(hw * std::sin(angle)) + std::fabs(hh * std::cos(angle));
    return LRectF{static_cast<float>(cx - ex), static_cast<float>(cy - ey), static_cast<float>(cx + ex),
                  static_cast<float>(cy + ey)};
}

void Tool::LoadSnapSettings()
{
    // A switch that is off keeps the distance of the drag before, which it never reads.
    const SnapSettings settings = SnapSettings::Read();
    snapToElements = settings.otherElements ? 1 : 0;
    if (snapToElements)
        snapDistances[0] = settings.moveDistance;
    snapToGuides = settings.guides ? 1 : 0;
    if (snapToGuides)
        snapDistances[1] = settings.guideDistance;
    snapRotation = settings.rotation ? 1 : 0;
    if (snapRotation)
        snapDistances[2] = settings.rotationDegrees;
}

int32_t Tool::HitTestTransformHandle(float x, float y) const
{
    const float s = PixelSize();
    LRectF box = GetBounds();
    const LPointF p = ToUnrotatedFrame(x, y);
    if (!cornersOnly) {
        float margin = 8.0f;
        if (moveBand)
            margin = wideBand ? 37.5f : 25.0f;
        else if (noHitMargin)
            margin = 0.0f;
        box = Grown(box, RoundToHalfThenUp(margin * s + miterExtension + strokeWidth * 0.5f));
        const float middle = (box.left + box.right) * 0.5f;
        if (Inside(LRectF{middle - 12.0f * s, box.top - 24.0f * s, middle + 12.0f * s, box.top}, p))
            return HandleRotate;
    }
    if (!Inside(Grown(box, 6.0f * s), p))
        return HandleNone;
    const float e = 6.0f * s;
    if (p.y < box.top + e) {
        if (p.x < box.left + e)
            return HandleTopLeft;
        if (p.x > box.right - e)
            return HandleTopRight;
        if (!cornersOnly)
            return HandleTop;
    } else if (p.y > box.bottom - e) {
        if (p.x < box.left + e)
            return HandleBottomLeft;
        if (p.x > box.right - e)
            return HandleBottomRight;
        if (!cornersOnly)
            return HandleBottom;
    } else if (!cornersOnly) {
        if (p.x < box.left + e)
            return HandleLeft;
        if (p.x > box.right - e)
            return HandleRight;
    }
    if (moveBand && Inside(Grown(box, -25.0f * s), p))
        return kind == kRichTextKind ? HandleTextArea : HandleNone;
    return HandleMove;
}

void Tool::UpdateTransformCursor(float x, float y)
{
    const int32_t hit = HitTestTransformHandle(x, y);
    // Each quarter turn of the box swaps the resize cursors.
    const bool odd = (static_cast<int>((rotation + 45.0f) / 90.0f) & 1) != 0;
    switch (hit) {
    case HandleTopLeft:
    case HandleBottomRight:
        ShowToolCursor(odd ? ToolCursor::SizeNesw : ToolCursor::SizeNwse);
        break;
    case HandleTopRight:
    case HandleBottomLeft:
        ShowToolCursor(odd ? ToolCursor::SizeNwse : ToolCursor::SizeNesw);
        break;
    case HandleLeft:
    case HandleRight:
        ShowToolCursor(odd ? ToolCursor::SizeNs : ToolCursor::SizeWe);
        break;
    case HandleTop:
    case HandleBottom:
        ShowToolCursor(odd ? ToolCursor::SizeWe : ToolCursor::SizeNs);
        break;
    case HandleMove:
        ShowToolCursor(ToolCursor::Move);
        break;
    case HandleRotate:
        ShowToolCursor(ToolCursor::Hand);
        break;
    case HandleNone:
        SetDefaultCursor();
        break;
    default:
        break; // the text area keeps its cursor
    }
}

bool Tool::MovedBeyond(float x0, float y0, float x1, float y1, float pixels) const
{
    const float limit = pixels * PixelSize();
    return std::fabs(x0 - x1) > limit || std::fabs(y0 - y1) > limit;
}

bool Tool::ContainsPointWithMargin(const LRectF& box, float x, float y) const
{
    if (Inside(box, LPointF{x, y}))
        return true;
    return !noHitMargin && Inside(Grown(box, 8.0f * PixelSize()), LPointF{x, y});
}

bool Tool::OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    changedOut = false;
    handle = HitTestTransformHandle(x, y);
    if (handle == HandleNone)
        return false;
    if (IsResizeHandle(handle) && IsToolShiftDown())
        keepAspect = keepAspectDefault ? 0 : 1;
    dragging = 1;
    LoadSnapSettings();
    const LPointF p = ToUnrotatedFrame(x, y);
    const LRectF b = GetBounds();
    switch (handle) {
    case HandleTopLeft:
        grabX = b.left - p.x;
        grabY = b.top - p.y;
        break;
    case HandleTopRight:
        grabX = b.right - p.x;
        grabY = b.top - p.y;
        break;
    case HandleBottomRight:
        grabX = b.right - p.x;
        grabY = b.bottom - p.y;
        break;
    case HandleBottomLeft:
        grabX = b.left - p.x;
        grabY = b.bottom - p.y;
        break;
    case HandleLeft:
        grabX = b.left - p.x;
        grabY = 0;
        break;
    case HandleTop:
        grabX = 0;
        grabY = b.top - p.y;
        break;
    case HandleRight:
        grabX = b.right - p.x;
        grabY = 0;
        break;
    case HandleBottom:
        grabX = 0;
        grabY = b.bottom - p.y;
        break;
    case HandleMove:
        grabX = x;
        grabY = y;
        break;
    default:
        break;
    }
    rotationAtStart = rotation;
    boundsAtStart = b;
    if (!keepPreviewCopies) {
        previewBounds = b;
        rotationSet = rotation;
        previewMargin = GetMargin();
    }
    return true;
}

bool Tool::OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                       const void* verticalGuides, const SelectionBox* boxes)
{
    needsRedraw = false;
    changedOut = false;
    if (kind == kTransformFrameKind || (kind == kWatermarkKind && !frameFlag))
        return false;
    if (!dragging) {
        UpdateTransformCursor(x, y);
        return HitTestTransformHandle(x, y) != HandleNone;
    }
    const auto* horizontal = static_cast<const GuideNode*>(horizontalGuides);
    const auto* vertical = static_cast<const GuideNode*>(verticalGuides);
    if (IsResizeHandle(handle)) {
        keepAspect = IsToolShiftDown() ? (keepAspectDefault ? 0 : 1) : keepAspectDefault;
        // A box without height would give no ratio: the height counts as at least 1.
        aspectAtStart = width / std::max(height, 1.0f);
        if (!DragResize(x, y, horizontal, vertical))
            return true;
    } else if (handle == HandleMove) {
        if (!DragMove(x, y, horizontal, vertical, boxes))
            return true;
    } else if (handle == HandleRotate) {
        DragRotate(x, y);
    } else {
        return true;
    }
    // Only the tool's own box moved: the element takes it once, when the release reports the change.
    needsRedraw = true;
    return true;
}

bool Tool::DragResize(float x, float y, const GuideNode* horizontal, const GuideNode* vertical)
{
    LPointF p = ToUnrotatedFrame(x, y);
    p.x += grabX;
    p.y += grabY;
    if (snapToGuides)
        SnapPointToGuides(p, static_cast<float>(snapDistances[1]), horizontal, vertical);
    const LRectF b = GetBounds();
    float w = b.right - b.left;
    float h = b.bottom - b.top;
    // Which sides move: -1 the left (top) side, 1 the right (bottom) side, 0 neither.
    int sx = 0, sy = 0;
    switch (handle) {
    case HandleTopLeft:
        sx = -1, sy = -1;
        break;
    case HandleTopRight:
        sx = 1, sy = -1;
        break;
    case HandleBottomRight:
        sx = 1, sy = 1;
        break;
    case HandleBottomLeft:
        sx = -1, sy = 1;
        break;
    case HandleLeft:
        sx = -1;
        break;
    case HandleTop:
        sy = -1;
        break;
    case HandleRight:
        sx = 1;
        break;
    case HandleBottom:
        sy = 1;
        break;
    default:
        return false;
    }
    if (sx < 0)
        w = b.right - p.x;
    else if (sx > 0)
        w = p.x - b.left;
    if (sy < 0)
        h = b.bottom - p.y;
    else if (sy > 0)
        h = p.y - b.top;
    h = std::max(h, minHeight);
    w = std::max(w, minWidth);
    // The side that stays: for an edge handle the other axis keeps its place unless the ratio moves it.
    int fixX = -sx, fixY = -sy;
    if (keepAspect) {
        if (sx != 0 && sy != 0) {
            if (w / h < aspectAtStart)
                w = aspectAtStart * h;
            else if (w / h > aspectAtStart && aspectAtStart > 0.0f)
                h = w / aspectAtStart;
        } else if (sx != 0) {
            h = aspectAtStart > 0.0f ? w / aspectAtStart : h;
            fixY = sx < 0 ? 1 : -1; // Left keeps the bottom edge, Right the top edge
        } else if (sy != 0) {
            w = aspectAtStart * h;
            fixX = sy < 0 ? 1 : -1; // Top keeps the right edge, Bottom the left edge
        }
    }
    float left, top;
    if (fixX > 0)
        left = b.right - w;
    else if (fixX < 0)
        left = b.left;
    else
        left = centreX - w * 0.5f;
    if (fixY > 0)
        top = b.bottom - h;
    else if (fixY < 0)
        top = b.top;
    else
        top = centreY - h * 0.5f;
    // The new centre, computed unrotated, turned about the old one: the fixed side stays on screen.
    const LPointF centre =
            RotatePointAbout(LPointF{left + w * 0.5f, top + h * 0.5f}, LPointF{centreX, centreY}, rotation);
    centreX = centre.x;
    centreY = centre.y;
    width = w;
    height = h;
    UpdateCorners();
    return true;
}

bool Tool::DragMove(float x, float y, const GuideNode* horizontal, const GuideNode* vertical, const SelectionBox* boxes)
{
    if (std::fabs(x - grabX) <= FLT_EPSILON && std::fabs(y - grabY) <= FLT_EPSILON)
        return false;
    const LRectF b = GetBounds();
    const float dx = x - grabX;
    const float dy = y - grabY;
    LRectF moved = {b.left + dx, b.top + dy, b.right + dx, b.bottom + dy};
    const LRectF unsnapped = moved;
    if (!(snapToElements && SnapRectToElements(*this, moved, boxes)) && snapToGuides)
        SnapRectToGuides(*this, moved, horizontal, static_cast<float>(snapDistances[1]), vertical);
    centreX = (moved.left + moved.right) * 0.5f;
    centreY = (moved.top + moved.bottom) * 0.5f;
    // The grab keeps the snap offset, so the next move starts from the pointer and never adds it up.
    grabX = x - ((unsnapped.left + unsnapped.right) * 0.5f - centreX);
    grabY = y - ((unsnapped.top + unsnapped.bottom) * 0.5f - centreY);
    UpdateCorners();
    return true;
}

void Tool::DragRotate(float x, float y)
{
    float angle = static_cast<float>(90.0 - std::atan2(double(centreY) - y, double(x) - centreX) * 180.0 / kPi);
    if (snapRotation) {
        const int snap = snapDistances[2];
        const int whole = static_cast<int>(RoundHalfAway(std::fabs(angle)));
        int adjust = 0;
        if (!AdjustToStep(whole, 90, snap, adjust) &&
            !(GetFeatureFlagByKeys(L"QUORVELexpandedrotatesnapon", L"QUORVELexpandedrotatesnapoff") &&
              (AdjustToStep(whole, 45, snap, adjust) || AdjustToStep(whole, 30, snap, adjust))))
            adjust = 0;
        angle = angle > 0.0f ? angle - adjust : angle + adjust;
        angle = RoundHalfAway(angle);
    }
    rotation = angle;
}
