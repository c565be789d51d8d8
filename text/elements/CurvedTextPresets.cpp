#include "text/elements/CurvedTextPresets.h"

#include "document/paths/EditablePath.h"
#include "graphics/LGdipPath.h"

#include <cmath>

namespace {

// Equal within the rounding of the flattened bounds.
bool Near(LPointF a, LPointF b)
{
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
}

bool SameAnchors(const EditablePath& a, const EditablePath& b)
{
    if (a.GetPointCount() != b.GetPointCount())
        return false;
    for (const PathPoint *p = a.First(), *q = b.First(); p && q; p = p->Next(), q = q->Next())
        if (!Near(p->position, q->position) || !Near(p->incoming, q->incoming) || !Near(p->outgoing, q->outgoing))
            return false;
    return true;
}

} // namespace

void BuildCurvedTextPreset(int32_t type, const LRectF& box, EditablePath& path)
{
    path.ClearPoints();
    const float l = box.left, t = box.top, r = box.right, b = box.bottom;
    const float mx = (l + r) * 0.5f, my = (t + b) * 0.5f;
    auto add = [&](LPointF at, LPointF in, LPointF out) {
        path.AddPoint(PathPoint::NewWithHandles(at, in, out), false, false);
    };
    auto corner = [&](float x, float y) { add({x, y}, {x, y}, {x, y}); };
    switch (type) {
    case kCurvedPresetArch:
        add({l, b}, {l, b}, {l, t});
        corner(mx, t);
        add({r, b}, {r, t}, {r, b});
        break;
    case kCurvedPresetOval:
        add({l, my}, {l, my}, {l, t});
        corner(mx, t);
        add({r, my}, {r, t}, {r, b});
        corner(mx, b);
        add({l, my}, {l, b}, {l, my});
        break;
    case kCurvedPresetTriangle:
        corner(l, b);
        corner(mx, t);
        corner(r, b);
        corner(l, b);
        break;
    case kCurvedPresetRectangle:
        corner(l, t);
        corner(r, t);
        corner(r, b);
        corner(l, b);
        corner(l, t);
        break;
    default:
        break;
    }
}

int32_t DetectCurvedTextPreset(const EditablePath& path)
{
    const uint32_t count = path.GetPointCount();
    if (count < 3 || count > 5)
        return kCurvedPresetNone;
    LGdipPath outline;
    const PathPoint* previous = nullptr;
    for (const PathPoint* node = path.First(); node; node = node->Next()) {
        if (previous)
            outline.AddBezier(previous->position, previous->outgoing, node->incoming, node->position);
        previous = node;
    }
    const LRectF bounds = outline.GetFlatBounds();
    for (int32_t type : {kCurvedPresetArch, kCurvedPresetTriangle, kCurvedPresetOval, kCurvedPresetRectangle}) {
        EditablePath preset(0, 0);
        BuildCurvedTextPreset(type, bounds, preset);
        if (SameAnchors(path, preset))
            return type;
    }
    return kCurvedPresetNone;
}
