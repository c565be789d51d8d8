#include "document/bases/Tool.h"
#include "document/bases/ToolGeometry.h"

#include "document/bases/Element.h"
#include "document/bases/ElementGroup.h"
#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "document/render/RenderCacheHandle.h"
#include "foundation/memory/LMemory.h"
#include "foundation/settings/FeatureFlags.h"
#include "imaging/ImageFileTypes.h"

#include <cmath>
#include <cstring>

namespace {

using namespace toolgeometry;

constexpr int32_t kMoveHandle = HandleMove;

bool IsOneOf(int32_t kind, std::initializer_list<int32_t> kinds)
{
    for (int32_t k : kinds)
        if (k == kind)
            return true;
    return false;
}

// The rotation handle's picture, decoded once per process and copied into every tool.
LImage& SharedRotationImage()
{
    static LImage image;
    static bool tried = false;
    if (!tried) {
        tried = true;
        LImage::LoadFromResource(image, MAKEINTRESOURCEW(kRotationHandleResource), kMemoryImagePng);
    }
    return image;
}

void (*g_cursorHook)() = nullptr;

// Whether segments ab and cd cross (touching counts).
bool SegmentsCross(LPointF a, LPointF b, LPointF c, LPointF d)
{
    auto side = [](LPointF p, LPointF q, LPointF r) {
        const double v = (double(q.x) - p.x) * (double(r.y) - p.y) - (double(q.y) - p.y) * (double(r.x) - p.x);
        return v > 0 ? 1 : (v < 0 ? -1 : 0);
    };
    const int d1 = side(a, b, c), d2 = side(a, b, d), d3 = side(c, d, a), d4 = side(c, d, b);
    return d1 * d2 <= 0 && d3 * d4 <= 0;
}

} // namespace

void (*SetToolDefaultCursorHook(void (*hook)()))()
{
    void (*previous)() = g_cursorHook;
    g_cursorHook = hook;
    return previous;
}

SelectionBox::SelectionBox(const LRectF& bounds, Element* boxElement, bool own)
        : box(bounds), element(boxElement), ownElement(own ? 1 : 0), usable(1)
{}

void SelectionBox::CopyFrom(const SelectionBox& other)
{
    box = LRectF{0, 0, 0, 0};
    box = other.box;
    element = other.element;
    ownElement = other.ownElement;
    usable = other.usable;
}

Tool::Tool(const wchar_t* key, uint8_t flag1, uint8_t flag2) : constructionFlag1(flag1), constructionFlag2(flag2)
{
    if (key && key[0])
        name = displayName = key;
    previewTransform.SetIdentity();
    LoadRotationImage();
}

Tool::Tool(Element* toolElement, uint8_t flag1, uint8_t flag2, bool hasMoveBand, bool aspect, uint32_t width,
           bool withoutRotationImage)
        : constructionFlag1(flag1), constructionFlag2(flag2), keepAspect(aspect ? 1 : 0), strokeWidth(width),
          moveBand(hasMoveBand ? 1 : 0), keepAspectDefault(aspect ? 1 : 0),
          noRotationImage(withoutRotationImage ? 1 : 0), element(toolElement)
{
    if (element) {
        name = element->GetTypeKey();
        displayName = element->GetDisplayName();
        kind = static_cast<int32_t>(element->GetTypeId());
        elementVisible = element->visible ? 1 : 0;
    }
    previewTransform.SetIdentity();
    LoadRotationImage();
}

Tool::~Tool()
{
    ClearSnapMatches();
    delete previewObject;
    delete overlay;
}

void Tool::LoadRotationImage()
{
    LImage& shared = SharedRotationImage();
    if (shared.IsValid())
        rotationImage.CopyFrom(shared);
}

void Tool::ClearSnapMatches()
{
    while (snapMatches.head) {
        auto* box = reinterpret_cast<SelectionBox*>(snapMatches.head);
        snapMatches.head = reinterpret_cast<LListNode*>(box->next);
        delete box;
    }
    snapMatches.tail = nullptr;
}

void Tool::SetBounds(const LRectF& box, bool keepAsStart)
{
    centreX = (box.left + box.right) * 0.5f;
    centreY = (box.top + box.bottom) * 0.5f;
    width = box.right - box.left;
    height = box.bottom - box.top;
    UpdateCorners();
    if (keepAsStart) {
        boundsAtStart = GetBounds();
    } else {
        delete previewObject;
        previewObject = nullptr;
    }
}

LRectF Tool::GetBounds() const
{
    return LRectF{centreX - width / 2, centreY - height / 2, centreX + width / 2, centreY + height / 2};
}

LRectF Tool::GetBoundsAndScale(float& sx, float& sy) const
{
    sx = sy = 1.0f;
    return GetBounds();
}

void Tool::SetRotation(float degrees)
{
    rotation = rotationAtStart = rotationSet = degrees;
}

void Tool::SetScale(float s)
{
    scale = s;
    UpdateCorners();
}

void Tool::AttachRenderCache(RenderCacheHandle* cache, bool allowPreview, bool showPreview)
{
    renderCache = cache;
    previewAllowed = allowPreview ? 1 : 0;
    previewOn = showPreview ? 1 : 0;
    rotationAtStart = rotation;
    noVectorPreview = 0;
}

bool Tool::ReloadSnapshot()
{
    if (kind == 31 || kind == kCropToolKind)
        return true;
    noVectorPreview = 0;
    delete overlay;
    overlay = nullptr;
    delete previewObject;
    previewObject = nullptr;
    changed = 0;
    if (!renderCache)
        return false;
    LImage rendering;
    if (renderCache->Lock()) {
        if (renderCache->state == kRenderCacheReady && renderCache->location == kRenderCacheInSwapFile)
            renderCache->LoadFromSwapFile(rendering);
        renderCache->Unlock();
    }
    if (!rendering.IsValid())
        return false;
    snapshot.TakeFrom(rendering);
    keepPreviewCopies = 0;
    previewBounds = GetBounds();
    livePreviewRequest = 0;
    return true;
}

void Tool::ReleaseOverlay()
{
    delete overlay;
    overlay = nullptr;
}

void Tool::TakeStateFrom(Tool& older)
{
    if (!older.IsSameElement(*this))
        return;
    if (older.snapshot.IsValid())
        snapshot.TakeFrom(older.snapshot);
    if (older.overlay && older.overlay != overlay) {
        delete overlay;
        overlay = older.overlay;
        older.overlay = nullptr;
    }
    if (older.previewObject && older.previewObject != previewObject) {
        delete previewObject;
        previewObject = older.previewObject;
        older.previewObject = nullptr;
    }
    if (older.changed) {
        changed = 1;
        moveDx = older.moveDx;
        moveDy = older.moveDy;
        groupHandle = older.groupHandle;
        previewTransform = older.previewTransform;
    }
    livePreviewRequest = older.livePreviewRequest;
    if (livePreviewRequest) {
        if (!editsPath) {
            previewMargin = older.previewMargin;
            previewBounds = older.previewBounds;
            keepPreviewCopies = 1;
        }
        previewInherited = 1;
    }
}

bool Tool::IsGrouped() const
{
    return group && (group->merged || group->keepTogether);
}

LPointF Tool::ToUnrotatedFrame(float x, float y) const
{
    if (rotation == 0.0f)
        return LPointF{x, y};
    const double angle = -rotation * kPi / 180.0;
    const double dx = x - centreX;
    const double dy = y - centreY;
    return LPointF{static_cast<float>(centreX + dx * std::cos(angle) - dy * std::sin(angle)),
                   static_cast<float>(centreY + dx * std::sin(angle) + dy * std::cos(angle))};
}

bool Tool::HitTest(float x, float y) const
{
    const LPointF p = ToUnrotatedFrame(x, y);
    const float left = centreX - width / 2;
    const float top = centreY - height / 2;
    return p.x >= left && p.x <= left + width && p.y >= top && p.y <= top + height;
}

bool Tool::UsesStrokeColour() const
{
    return !IsOneOf(kind, {11, 17, 24});
}

bool Tool::UsesFillColour() const
{
    return IsOneOf(kind, {2, 3, 4, 5, 6, 7, 8, 13, 15, 17, 23, 24, 27, 33});
}

bool Tool::SupportsDropShadow() const
{
    return IsOneOf(kind, {2, 3, 4, 5, 6, 7, 8, 13, 15, 16, 19, 30});
}

bool Tool::SupportsBevelEmboss() const
{
    return IsOneOf(kind, {2, 3, 4, 5, 6, 7, 8, 15, 16, 19, 30});
}

bool Tool::SupportsGlow() const
{
    return (kind >= 2 && kind <= 6) || editsPath;
}

bool Tool::IsCuttableShape() const
{
    return (kind >= 2 && kind <= 6) || kind == 17;
}

bool Tool::IntersectsPath(const EditablePath& path) const
{
    // The box's outline, turned with the tool.
    LPointF corners[4];
    const float xs[4] = {centreX - width / 2, centreX + width / 2, centreX + width / 2, centreX - width / 2};
    const float ys[4] = {centreY - height / 2, centreY - height / 2, centreY + height / 2, centreY + height / 2};
    const double angle = rotation * kPi / 180.0;
    for (int i = 0; i < 4; ++i) {
        const double dx = xs[i] - centreX;
        const double dy = ys[i] - centreY;
        corners[i] = LPointF{static_cast<float>(centreX + dx * std::cos(angle) - dy * std::sin(angle)),
                             static_cast<float>(centreY + dx * std::sin(angle) + dy * std::cos(angle))};
    }
    // Any anchor or control point inside the outline.
    for (const PathPoint* point = path.First(); point; point = static_cast<const PathPoint*>(point->next)) {
        for (const LPointF& p : {point->position, point->incoming, point->outgoing})
            if (HitTest(p.x, p.y))
                return true;
    }
    // Otherwise a crossing of the path's segments (through their control points) with the outline.
    const PathPoint* previous = nullptr;
    for (const PathPoint* point = path.First(); point; point = static_cast<const PathPoint*>(point->next)) {
        if (previous) {
            const LPointF chain[4] = {previous->position, previous->outgoing, point->incoming, point->position};
            for (int s = 0; s < 3; ++s)
                for (int e = 0; e < 4; ++e)
                    if (SegmentsCross(chain[s], chain[s + 1], corners[e], corners[(e + 1) % 4]))
                        return true;
        }
        previous = point;
    }
    return false;
}

bool Tool::OnMouseUp(float, float, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = false;
    auto unchanged = [&] {
        dragging = 0;
        changed = 0;
        changedOut = false;
        needsRedraw = true;
        return false;
    };
    if (!dragging)
        return unchanged();
    if (handle != kMoveHandle) {
        delete overlay;
        overlay = nullptr;
    }
    if (BoxChangedSinceStart()) {
        changedOut = true;
        dragging = 0;
        changed = 1;
        if (renderCache && renderCache->state == kRenderCacheNotReady) {
            moveDx = centreX - (boundsAtStart.left + boundsAtStart.right) * 0.5f;
            moveDy = centreY - (boundsAtStart.top + boundsAtStart.bottom) * 0.5f;
        }
        boundsAtStart = GetBounds();
        rotationAtStart = rotation;
        return true;
    }
    return unchanged();
}

bool Tool::FollowElementTool(Tool& fresh)
{
    return !IsEditing() && TakeBoxFrom(fresh);
}

bool Tool::TakeBoxFrom(const Tool& fresh)
{
    if (!element || fresh.element != element)
        return false;
    const LRectF box = fresh.GetBounds();
    if (!box.Equals(GetBounds()))
        SetBounds(box, true);
    if (fresh.GetRotation() != GetRotation())
        SetRotation(fresh.GetRotation());
    strokeWidth = fresh.strokeWidth;
    elementVisible = fresh.elementVisible;
    group = fresh.group;
    return true;
}

bool Tool::BoxChangedSinceStart() const
{
    return !GetBounds().Equals(boundsAtStart) || rotation != rotationAtStart;
}

bool Tool::OnDoubleClick(float, float, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = changedOut = false;
    return false;
}

bool Tool::OnKeyDown(int virtualKey, bool& needsRedraw, bool& changedOut)
{
    switch (virtualKey) {
    case 37: // VK_LEFT
        centreX -= 1.0f;
        break;
    case 38: // VK_UP
        centreY -= 1.0f;
        break;
    case 39: // VK_RIGHT
        centreX += 1.0f;
        break;
    case 40: // VK_DOWN
        centreY += 1.0f;
        break;
    default:
        needsRedraw = changedOut = false;
        return false;
    }
    needsRedraw = changedOut = true;
    UpdateCorners();
    boundsAtStart = GetBounds();
    return true;
}

bool Tool::OnKeyUp(int, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = changedOut = false;
    return false;
}

void Tool::UpdateCorners()
{
    const LRectF box = GetBounds();
    cornerX[0] = box.left;
    cornerY[0] = box.top;
    cornerX[1] = box.left + width;
    cornerY[1] = box.top;
    cornerX[2] = box.left + width;
    cornerY[2] = box.top + height;
    cornerX[3] = box.left;
    cornerY[3] = box.top + height;
}

LRectF Tool::GetRotatedBounds(const LRectF& box, float degrees) const
{
    return ::GetRotatedBounds(box, degrees);
}

bool Tool::OnCommand(int, bool& needsRedraw, bool& changedOut)
{
    needsRedraw = changedOut = false;
    return false;
}

void Tool::SetDefaultCursor()
{
    if (g_cursorHook)
        g_cursorHook();
}

LRectF Tool::GetBoundsWithMargin() const
{
    LRectF box = GetBounds();
    const float margin = GetMargin();
    return LRectF{box.left - margin, box.top - margin, box.right + margin, box.bottom + margin};
}

LRectF Tool::GetHandleFrame(float zoom) const
{
    const float s = zoom > 0.0f ? 1.0f / zoom : scale;
    LRectF box = GetBounds();
    if (!cornersOnly) {
        float band = 0.0f;
        if (moveBand)
            band = kind == 16 ? 25.0f * s : 37.5f * s;
        else if (!noHitMargin)
            band = 8.0f * s;
        const float p = strokeWidth * 0.5f + miterExtension + band;
        float q = std::round(2.0f * p) / 2.0f;
        if (q != std::floor(q))
            q += 0.5f;
        box = LRectF{box.left - q, box.top - q, box.right + q, box.bottom + q};
        const float handleY = centreY - height / 2 - 12.0f * s;
        if (handleY < box.top)
            box.top = handleY;
    }
    const float edge = 6.0f * s;
    return LRectF{box.left - edge, box.top - edge, box.right + edge, box.bottom + edge};
}

void Tool::FreezePreviewBounds()
{
    noVectorPreview = 1;
    if (keepPreviewCopies &&
        (previewBounds.right - previewBounds.left <= 0 || previewBounds.bottom - previewBounds.top <= 0))
        previewBounds = GetBounds();
}

int32_t Tool::GetGroupId() const
{
    return group ? group->id : -1;
}

void Tool::FinishMemberDrag()
{
    const bool update = !(livePreviewRequest && editsPath && !vectorPreviewMark);
    if (update)
        changed = 1;
    if (renderCache && renderCache->state == kRenderCacheNotReady) {
        moveDx = centreX - (boundsAtStart.left + boundsAtStart.right) * 0.5f;
        moveDy = centreY - (boundsAtStart.top + boundsAtStart.bottom) * 0.5f;
    }
    if (update)
        boundsAtStart = GetBounds();
}

bool Tool::HasEditableBounds() const
{
    return !IsOneOf(kind, {21, 23, 24, 25, 26, 28, 29, 31, 33});
}

bool Tool::SupportsRotatePanel() const
{
    if (IsOneOf(kind, {1, 17, 20, 21, 23, 24, 25, 26, 28, 29, 31, 33}))
        return false;
    if (kind == 13)
        return GetFeatureFlag(L"E0xb");
    return true;
}

SelectionBox Tool::MakeSelectionBox(bool own) const
{
    return SelectionBox(GetBounds(), element, own);
}

void GetAlignmentValues(float left, float top, float right, float bottom, float out[6])
{
    out[0] = left;
    out[1] = left + (right - left) * 0.5f;
    out[2] = right;
    out[3] = top;
    out[4] = top + (bottom - top) * 0.5f;
    out[5] = bottom;
}
