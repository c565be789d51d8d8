#include "tools/ToolPreview.h"

#include "document/paths/EditablePath.h"
#include "tools/DragCreation.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"

#include <cmath>
#include <cwchar>
#include <memory>

namespace {

constexpr float kPreviewBox = 100.0f;

bool PreviewKeyIs(const wchar_t* key, const wchar_t* name)
{
    return key && std::wcscmp(key, name) == 0;
}

LColor ColourOf(const PaintValue& paint)
{
    return paint.GetColour();
}

template <typename Record>
void TakeShapeLook(DragPreview& preview, const Record& record)
{
    preview.stroke = ColourOf(record.stroke);
    preview.strokeWidth = record.strokeWidth;
    preview.fill = record.fill ? ColourOf(*record.fill) : LColor{0xFFFFFF, 0};
}

void TakeOutline(DragPreview& preview, const EditablePath* path)
{
    if (!path)
        return;
    for (PathPoint* point = path->First(); point; point = point->Next())
        preview.outline.push_back(point->position);
}

} // namespace

DragPreview BuildToolPreview(const wchar_t* key, const ToolPanelHost& host)
{
    DragPreview preview;
    if (PreviewKeyIs(key, L"line")) {
        LineProperties record;
        BuildLineProperties(host, record, nullptr);
        preview.kind = DragPreview::Line;
        preview.stroke = ColourOf(record.stroke);
        preview.strokeWidth = record.strokeWidth;
        return preview;
    }
    if (PreviewKeyIs(key, L"crop")) {
        // The crop box shows as the canvas's two-tone frame.
        preview.kind = DragPreview::CropFrame;
        return preview;
    }
    preview.kind = DragPreview::Shape;
    if (PreviewKeyIs(key, L"rectangle") || PreviewKeyIs(key, L"rounded rectangle")) {
        RectangleProperties record;
        if (PreviewKeyIs(key, L"rounded rectangle"))
            BuildRoundedRectangleProperties(host, record, nullptr);
        else
            BuildRectangleProperties(host, record, nullptr);
        TakeShapeLook(preview, record);
        preview.cornerRadius = record.cornerRadius;
    } else if (PreviewKeyIs(key, L"ellipse") || PreviewKeyIs(key, L"circle")) {
        EllipseProperties record;
        BuildEllipseProperties(host, record, nullptr);
        TakeShapeLook(preview, record);
        constexpr int kSteps = 64;
        for (int i = 0; i < kSteps; ++i) {
            const float angle = 6.2831853f * static_cast<float>(i) / kSteps;
            preview.outline.push_back(LPointF{50.0f + 50.0f * std::cos(angle), 50.0f + 50.0f * std::sin(angle)});
        }
    } else if (PreviewKeyIs(key, L"polygon")) {
        PolygonProperties record;
        BuildPolygonProperties(host, record, nullptr);
        TakeShapeLook(preview, record);
        record.SetBounds(0, 0, kPreviewBox, kPreviewBox);
        for (uint32_t i = 0; i < record.corners.count; ++i)
            preview.outline.push_back(record.corners[i]);
    } else if (PreviewKeyIs(key, L"triangle")) {
        TriangleProperties record;
        BuildTriangleProperties(host, record, nullptr);
        TakeShapeLook(preview, record);
        LPointF corners[3];
        GetTriangleCorners(LRectF{0, 0, kPreviewBox, kPreviewBox}, kTriangleBottomRight, corners);
        preview.outline.assign(corners, corners + 3);
    } else if (PreviewKeyIs(key, L"star") || PreviewKeyIs(key, L"bubble")) {
        PenProperties record;
        BuildPenProperties(host, record, nullptr);
        preview.stroke = ColourOf(record.stroke);
        preview.strokeWidth = record.width;
        preview.fill = record.fill ? ColourOf(*record.fill) : LColor{0xFFFFFF, 0};
        const LRectF box = {0, 0, kPreviewBox, kPreviewBox};
        std::unique_ptr<EditablePath> outline(PreviewKeyIs(key, L"star") ? BuildStarOutline(box, 100, 100)
                                                                         : BuildBubbleOutline(box, 1, 100, 100));
        TakeOutline(preview, outline.get());
    } else {
        preview.kind = DragPreview::None;
    }
    return preview;
}
