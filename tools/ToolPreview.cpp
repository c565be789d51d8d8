#include "tools/ToolPreview.h"

#include "document/paths/EditablePath.h"
#include "elements/EllipseElement.h"
#include "elements/LineElement.h"
#include "elements/PolygonElement.h"
#include "elements/RectangleElement.h"
#include "elements/TriangleElement.h"
#include "elements/freehand/PenStroke.h"
#include "tools/DragCreation.h"
#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "tools/ToolProperties.h"

#include <cwchar>
#include <new>

namespace {

constexpr float kPreviewBox = 100.0f;

bool KeyIs(const wchar_t* key, const wchar_t* name)
{
    return std::wcscmp(key, name) == 0;
}

// The star or bubble as a pen stroke along its outline in the preview box.
Element* BuildOutlineShape(bool star, const ToolPanelHost& host)
{
    PenProperties record;
    BuildStarOrBubbleProperties(host, record, star ? ToolPanel::Star : ToolPanel::Bubble);
    const LRectF box = {0, 0, kPreviewBox, kPreviewBox};
    const auto size = static_cast<uint32_t>(kPreviewBox);
    const ToolPanelAccess* bubble = star ? nullptr : host.Access(ToolPanel::Bubble);
    const int32_t callout = bubble ? bubble->CalloutKind() : 1;
    EditablePath* outline = star ? BuildStarOutline(box, size, size) : BuildBubbleOutline(box, callout, size, size);
    if (!PenRecordWithOutline(record, outline))
        return nullptr;
    if (star)
        return new (std::nothrow) StarElement(record);
    return new (std::nothrow) BubbleElement(record);
}

} // namespace

Element* BuildToolPreviewElement(const wchar_t* key, const ToolPanelHost& host, int triangleCorner)
{
    if (!key)
        return nullptr;
    if (KeyIs(key, L"line")) {
        LineProperties record;
        BuildLineProperties(host, record, nullptr);
        record.SetPoints(LPointF{0, 0}, LPointF{kPreviewBox, kPreviewBox});
        return new (std::nothrow) LineElement(record);
    }
    if (KeyIs(key, L"rectangle") || KeyIs(key, L"rounded rectangle")) {
        const bool rounded = KeyIs(key, L"rounded rectangle");
        RectangleProperties record;
        if (rounded)
            BuildRoundedRectangleProperties(host, record, nullptr);
        else
            BuildRectangleProperties(host, record, nullptr);
        record.SetBounds(0, 0, kPreviewBox, kPreviewBox);
        if (rounded)
            return new (std::nothrow) RoundedRectangleElement(record);
        return new (std::nothrow) RectangleElement(record);
    }
    if (KeyIs(key, L"ellipse") || KeyIs(key, L"circle")) {
        EllipseProperties record;
        BuildEllipseProperties(host, record, nullptr);
        record.SetBounds(0, 0, kPreviewBox, kPreviewBox);
        if (KeyIs(key, L"circle"))
            return new (std::nothrow) CircleElement(record);
        return new (std::nothrow) EllipseElement(record);
    }
    if (KeyIs(key, L"polygon")) {
        PolygonProperties record;
        BuildPolygonProperties(host, record, nullptr);
        record.SetBounds(0, 0, kPreviewBox, kPreviewBox);
        return new (std::nothrow) PolygonElement(record);
    }
    if (KeyIs(key, L"triangle")) {
        TriangleProperties record;
        BuildTriangleProperties(host, record, nullptr);
        record.SetBounds(0, 0, kPreviewBox, kPreviewBox);
        if (triangleCorner >= kTriangleBottomLeft && triangleCorner <= kTriangleTopRight)
            record.corner = triangleCorner;
        return new (std::nothrow) TriangleElement(record);
    }
    if (KeyIs(key, L"star") || KeyIs(key, L"bubble"))
        return BuildOutlineShape(KeyIs(key, L"star"), host);
    return nullptr;
}
