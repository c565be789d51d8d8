// The 20 shape buttons: a closed outline in fractions of the item's box, drawn as a pen stroke, filled
// with a gradient (grey outline) or as a white outline on a transparent background.
#include "newproject/presets/CodeBuiltPresets.h"
#include "newproject/presets/PresetElements.h"

#include "document/paths/EditablePath.h"
#include "document/paths/PathPoint.h"
#include "elements/freehand/PenStroke.h"

#include <new>

namespace {

// An anchor: a corner when the control points equal the position.
struct ShapeAnchor {
    float x, y;
    float inX, inY;
    float outX, outY;
};

constexpr ShapeAnchor C(float x, float y)
{
    return ShapeAnchor{x, y, x, y, x, y};
}
constexpr ShapeAnchor K(float x, float y, float inX, float inY, float outX, float outY)
{
    return ShapeAnchor{x, y, inX, inY, outX, outY};
}

constexpr int kMaxAnchors = 12;

struct ShapePreset {
    LPointF from;
    uint32_t first; // #RRGGBB
    LPointF to;
    uint32_t second;
    ShapeAnchor anchors[kMaxAnchors];
    int count;
};

// clang-format off
const ShapePreset kShapes[] = {
    {{0, 1}, 0x9E302E, {1, 0}, 0xD85857,
     {C(0.3f, 0.05f), C(0.7f, 0.05f), C(0.95f, 0.3f), C(0.95f, 0.7f), C(0.7f, 0.95f), C(0.3f, 0.95f),
      C(0.05f, 0.7f), C(0.05f, 0.3f), C(0.3f, 0.05f)}, 9},
    {{0.5f, 1}, 0xE07724, {0.5f, 0}, 0xFA053E,
     {C(0.5f, 0), C(0.37f, 0.38f), C(0, 0.39f), C(0.29f, 0.62f), C(0.19f, 0.98f), C(0.5f, 0.77f), C(0.81f, 0.98f),
      C(0.71f, 0.62f), C(1, 0.39f), C(0.63f, 0.38f), C(0.5f, 0)}, 11},
    {{0.5f, 1}, 0x008F1F, {0.5f, 0}, 0x00FC30,
     {C(0.22f, 0.94f), K(0.9f, 0.55f, 0.9f, 0.55f, 0.94f, 0.525f), K(0.45f, 0.9f, 0.94f, 0.475f, 0.9f, 0.45f),
      K(0.22f, 0.06f, 0.22f, 0.06f, 0.19f, 0.04f), K(0.09f, 0.14f, 0.09f, 0.03f, 0.14f, 0.09f),
      K(0.14f, 0.91f, 0.14f, 0.91f, 0.14f, 0.97f), K(0.94f, 0.22f, 0.19f, 0.96f, 0.22f, 0.94f)}, 7},
    {{0, 0.5f}, 0xF01211, {1, 0.5f}, 0x8C0406,
     {C(0.1f, 0.1f), C(0.9f, 0.1f), C(0.9f, 0.9f), C(0.1f, 0.9f), C(0.1f, 0.1f)}, 5},
    {{0.5f, 0}, 0xD1820A, {0.5f, 1}, 0x543300,
     {C(0.5f, 0.1f), C(0.9f, 0.9f), C(0.1f, 0.9f), C(0.5f, 0.1f)}, 4},
    {{0.5f, 0}, 0x800E04, {0.5f, 1}, 0xCC2314,
     {C(0.5f, 1), K(0.63f, 0.9f, 0.79f, 0.88f, 0.9f, 0.63f), K(0.9f, 0.19f, 0.9f, 0.19f, 0.62f, 0.17f),
      K(0.5f, 0, 0.5f, 0, 0.5f, 0), K(0.19f, 0.1f, 0.38f, 0.17f, 0.1f, 0.19f),
      K(0.1f, 0.63f, 0.1f, 0.63f, 0.21f, 0.88f), C(0.5f, 1)}, 7},
    {{0, 0}, 0x2A287C, {1, 1}, 0x12A1FD,
     {C(0.85f, 0.5f), C(0.38f, 0.03f), C(0.2f, 0.2f), C(0.5f, 0.5f), C(0.2f, 0.8f), C(0.38f, 0.97f),
      C(0.85f, 0.5f)}, 7},
    {{0, 0}, 0x0067E6, {1, 1}, 0x10C2FF,
     {K(0.86f, 0.57f, 0.86f, 0.57f, 0.9f, 0.53f), K(0.43f, 0.86f, 0.9f, 0.47f, 0.86f, 0.43f),
      K(0.46f, 0.02f, 0.46f, 0.02f, 0.35f, -0.09f), K(0.17f, 0.27f, 0.19f, 0.06f, 0.27f, 0.17f),
      K(0.27f, 0.83f, 0.27f, 0.83f, 0.19f, 0.94f), K(0.98f, 0.46f, 0.35f, 1.09f, 0.46f, 0.98f)}, 6},
    {{0, 1}, 0xF5B207, {1, 0}, 0xFADE8B,
     {C(0.5f, 0), K(1, 0.5f, 1, 0.5f, 1, 0.775f), K(0.5f, 1, 0.775f, 1, 0.225f, 1), K(0, 0.5f, 0, 0.775f, 0, 0.225f),
      K(0.5f, 0, 0.225f, 0, 0.5f, 0)}, 5},
    {{1, 0}, 0xFF813D, {0, 0}, 0xFDAF64,
     {C(0.01f, 0.11f), C(0.99f, 0.11f), C(0.5f, 0.9f), C(0.01f, 0.11f)}, 4},
    {{0.1f, 0.1f}, 0x00FBFF, {0.8f, 0.8f}, 0x017D99,
     {C(0.5f, 0.92f), K(0.96f, 0.24f, 0.96f, 0.24f, 0.66f, 0.04f), K(0.24f, 0.04f, 0.34f, 0.24f, 0.04f, 0.24f),
      C(0.5f, 0.92f)}, 4},
    {{0.1f, 0.1f}, 0x003194, {0.8f, 0.8f}, 0x009658,
     {C(0.5f, 0.05f), C(1, 0.35f), C(0.5f, 1), C(0, 0.35f), C(0.5f, 0.05f)}, 5},
    {{0, 0}, 0x030305, {1, 1}, 0xD1DCE8,
     {C(0, 0), K(0.5f, 0, 0.5f, 0, 0.775f, 0), K(1, 0.5f, 1, 0.225f, 1, 0.775f), K(0.5f, 1, 0.775f, 1, 0.225f, 1),
      K(0, 0.5f, 0, 0.775f, 0, 0.225f), C(0, 0)}, 6},
    {{0, 0}, 0x4F4F2F, {1, 1}, 0xC8C8C8,
     {C(0.05f, 0.05f), C(0.95f, 0.05f), K(0.95f, 0.6f, 0.95f, 0.6f, 0.95f, 0.85f),
      K(0.6f, 0.95f, 0.85f, 0.95f, 0.6f, 0.95f), C(0.05f, 0.95f), C(0.05f, 0.05f)}, 6},
    {{0, 0}, 0xBA0600, {1, 1}, 0xFB0102,
     {K(0.5f, 0.35f, 0.5f, 0.35f, 0.5f, 0.05f), K(0, 0.35f, 0, 0.05f, 0, 0.65f), K(0.5f, 1, 0.3f, 0.74f, 0.7f, 0.74f),
      K(1, 0.35f, 1, 0.65f, 1, 0.05f), K(0.35f, 0.5f, 0.35f, 0.05f, 0.5f, 0.35f)}, 5},
    {{0.5f, 1}, 0x000000, {0.5f, 0}, 0x1E1E1E,
     {K(0.36f, 1, 0.36f, 1, 0.45f, 0.92f), K(0.45f, 0.78f, 0.45f, 0.83f, 0.44f, 0.72f),
      K(0.3f, 0.81f, 0.42f, 0.81f, 0.15f, 0.81f), K(0.09f, 0.65f, 0.1f, 0.7f, 0.05f, 0.44f),
      K(0.5f, 0, 0.34f, 0.28f, 0.66f, 0.28f), K(0.91f, 0.65f, 0.95f, 0.44f, 0.9f, 0.7f),
      K(0.7f, 0.81f, 0.85f, 0.81f, 0.58f, 0.81f), K(0.55f, 0.78f, 0.56f, 0.72f, 0.55f, 0.83f),
      K(1, 0.64f, 0.55f, 0.92f, 0.64f, 1), K(0.36f, 1, 0.36f, 1, 0.45f, 0.92f)}, 10},
    {{0, 1}, 0x333333, {1, 0}, 0x6F6F6F,
     {C(0, 1), K(0, 0.05f, 0, 0.05f, 0.53f, 0.05f), K(1, 0.95f, 1, 0.47f, 0.95f, 1), C(0, 1)}, 4},
    {{0, 1}, 0x304254, {1, 0}, 0xBBC1C5,
     {C(0, 1), K(0, 0.2f, 0, 0.2f, 0.6f, -0.2f), K(1, 0.8f, 1.2f, 0.4f, 0.8f, 1), C(0, 1)}, 4},
    {{0.5f, 1}, 0x000000, {0.5f, 0}, 0x1E1E1E,
     {K(0.36f, 1, 0.36f, 1, 0.45f, 0.92f), K(0.45f, 0.78f, 0.45f, 0.83f, 0.44f, 0.72f),
      K(0.26f, 0.84f, 0.39f, 0.84f, 0.12f, 0.84f), K(0.03f, 0.59f, 0.03f, 0.74f, 0.03f, 0.35f),
      K(0.33f, 0.41f, 0.27f, 0.35f, 0.16f, 0.28f), K(0.5f, 0.03f, 0.23f, 0.03f, 0.77f, 0.03f),
      K(0.67f, 0.41f, 0.84f, 0.28f, 0.73f, 0.35f), K(0.97f, 0.59f, 0.97f, 0.35f, 0.97f, 0.74f),
      K(0.74f, 0.84f, 0.88f, 0.84f, 0.61f, 0.84f), K(0.55f, 0.78f, 0.56f, 0.72f, 0.55f, 0.83f),
      K(1, 0.64f, 0.55f, 0.92f, 0.64f, 1), K(0.36f, 1, 0.36f, 1, 0.45f, 0.92f)}, 12},
    {{0, 0}, 0xBA0600, {1, 1}, 0xFB0102,
     {C(0.5f, 0), C(0.9f, 0.5f), C(0.5f, 1), C(0.1f, 0.5f), C(0.5f, 0)}, 5},
};
// clang-format on

bool SameAnchor(const ShapeAnchor& a, const ShapeAnchor& b)
{
    return a.x == b.x && a.y == b.y && a.inX == b.inX && a.inY == b.inY && a.outX == b.outX && a.outY == b.outY;
}

// The outline at twice the item's size: anchors scaled by (2 x width, 2 x height), up to and with the
// first anchor after the first that equals it.
EditablePath* OutlineOf(const ShapePreset& shape, float width, float height)
{
    auto* path = new (std::nothrow) EditablePath(static_cast<uint32_t>(2 * width), static_cast<uint32_t>(2 * height));
    if (!path)
        return nullptr;
    const float sx = 2.0f * width, sy = 2.0f * height;
    for (int i = 0; i < shape.count && i < kMaxAnchors; ++i) {
        const ShapeAnchor& a = shape.anchors[i];
        PathPoint* point = PathPoint::NewWithHandles(LPointF{a.x * sx, a.y * sy}, LPointF{a.inX * sx, a.inY * sy},
                                                     LPointF{a.outX * sx, a.outY * sy});
        if (!point) {
            delete path;
            return nullptr;
        }
        path->AddPoint(point, false, false);
        if (i > 0 && SameAnchor(a, shape.anchors[0]))
            break;
    }
    return path;
}

} // namespace

int BuildShapePresets(ElementPreset*& list, int32_t width, int32_t height, bool outline)
{
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    int added = 0;
    for (const ShapePreset& shape : kShapes) {
        EditablePath* path = OutlineOf(shape, w, h);
        if (!path)
            break;
        PenProperties record;
        record.smoothing = 0.0f;
        record.SetInputPath(*path);
        record.smoothed = path;
        if (outline) {
            record.stroke = PaintValue::FromColour(LColor{0xFFFFFF, 255});
            record.width = 4.0f;
            record.SetFillPaint(nullptr);
        } else {
            record.stroke = PaintValue::FromColour(LColor{PresetRgb(0xC8C8C8), 255});
            record.width = 1.0f;
            GradientStyle gradient;
            gradient.Init(shape.from, shape.to, LColor::Opaque(PresetRgb(shape.first)),
                          LColor::Opaque(PresetRgb(shape.second)));
            const PaintValue fill = PaintValue::FromGradient(gradient);
            record.SetFillPaint(&fill);
        }
        ElementPreset* item = NewPresetItem(width, height, new (std::nothrow) PenStroke(record), L"Shape Button");
        if (!item)
            break;
        const LColor background = outline ? LColor{0, 0} : LColor{0xFFFFFF, 255};
        const int status = FitPresetItem(*item, 0.9f, width, height, background, LRectF{0, 0, 2 * w, 2 * h});
        if (!AppendRendered(list, item, status))
            break;
        ++added;
    }
    return added;
}
