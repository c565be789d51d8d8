#include "elements/commands/PropertyPanels.h"

namespace {

// The four effect panels after a record with these settings (null: none).
void ShowEffectPanels(ElementPanelHost& host, const ShadowStyle* shadow, const GlowStyle* inner, const GlowStyle* outer,
                      const float* bevel)
{
    if (shadow)
        host.ShowDropShadowPanel(*shadow);
    else
        host.HideDropShadowPanel();
    if (inner)
        host.ShowInnerGlowPanel(*inner);
    else
        host.HideInnerGlowPanel();
    if (outer)
        host.ShowOuterGlowPanel(*outer);
    else
        host.HideOuterGlowPanel();
    if (bevel)
        host.ShowBevelEmbossPanel(*bevel);
    else
        host.HideBevelEmbossPanel();
}

template <typename Shape>
void ShapeToPen(const Shape& shape, PenProperties& pen)
{
    pen.width = shape.strokeWidth;
    pen.SetStrokePaint(shape.stroke);
    if (shape.fill)
        pen.SetFillPaint(shape.fill);
    if (shape.shadow)
        pen.ShadowHolder::Set(shape.shadow);
    if (shape.HasValue())
        pen.LOptionalValue::Set(shape.LOptionalValue::Get());
    for (const EraseStroke* stroke = shape.head; stroke; stroke = stroke->next)
        pen.EraseMaskList::AddStroke(*stroke);
}

} // namespace

void ShowPropertiesInPanels(ElementPanelHost& host, const RectangleProperties& record)
{
    host.LoadRectanglePanel(record);
    ShowEffectPanels(host, record.shadow, record.first, record.second, record.GetBevel());
}

void ShowPropertiesInPanels(ElementPanelHost& host, const EllipseProperties& record)
{
    host.LoadEllipsePanel(record);
    ShowEffectPanels(host, record.shadow, record.first, record.second, record.GetBevel());
}

void ShowPropertiesInPanels(ElementPanelHost& host, const PolygonProperties& record)
{
    host.LoadPolygonPanel(record);
    ShowEffectPanels(host, record.shadow, record.first, record.second, record.GetBevel());
}

void ShowPropertiesInPanels(ElementPanelHost& host, const TriangleProperties& record)
{
    host.LoadTrianglePanel(record);
    ShowEffectPanels(host, record.shadow, record.first, record.second, record.GetBevel());
}

void ShowPropertiesInPanels(ElementPanelHost& host, const CustomBrushProperties& record)
{
    host.LoadCustomBrushPanel(record);
    ShowEffectPanels(host, record.shadow, record.first, record.second, record.GetBevel());
}

void ShowPropertiesInPanels(ElementPanelHost& host, const PenProperties& record)
{
    host.LoadPenPanel(record);
    ShowEffectPanels(host, record.shadow, record.first, record.second, record.GetBevel());
}

void ShowPropertiesInPanels(ElementPanelHost& host, const LineProperties& record)
{
    host.LoadLinePanel(record);
    ShowEffectPanels(host, nullptr, nullptr, nullptr, nullptr);
}

void ShowPropertiesInPanels(ElementPanelHost& host, const FreehandProperties& record)
{
    host.LoadFreehandPanel(record);
    ShowEffectPanels(host, nullptr, record.first, record.second, nullptr);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const RectangleProperties& record, RectangleProperties& out)
{
    host.MergeRectanglePanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const RoundedRectangleProperties& record,
                           RoundedRectangleProperties& out)
{
    host.MergeRoundedRectanglePanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const EllipseProperties& record, EllipseProperties& out)
{
    host.MergeEllipsePanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const PolygonProperties& record, PolygonProperties& out)
{
    host.MergePolygonPanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const TriangleProperties& record, TriangleProperties& out)
{
    host.MergeTrianglePanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const LineProperties& record, LineProperties& out)
{
    host.MergeLinePanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const PenProperties& record, PenProperties& out)
{
    host.MergePenPanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const BrushProperties& record, BrushProperties& out)
{
    host.MergeBrushPanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const PencilProperties& record, PencilProperties& out)
{
    host.MergePencilPanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const CrayonProperties& record, CrayonProperties& out)
{
    host.MergeCrayonPanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const MarkerProperties& record, MarkerProperties& out)
{
    host.MergeMarkerPanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const SprayProperties& record, SprayProperties& out)
{
    host.MergeSprayPanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const ImageProperties& record, ImageProperties& out)
{
    host.MergeImagePanels(record, out);
}

FilledPathProperties FilledPathRecordFromColourPanel(ElementPanelHost& host)
{
    FilledPathProperties record;
    record.fill = host.GetColourPanelFillPaint();
    return record;
}

void PenRecordFromShape(const RectangleProperties& shape, PenProperties& pen)
{
    ShapeToPen(shape, pen);
}

void PenRecordFromShape(const EllipseProperties& shape, PenProperties& pen)
{
    ShapeToPen(shape, pen);
}

void PenRecordFromFilledPath(const FilledPathProperties& path, PenProperties& pen)
{
    pen.width = 1.0f;
    pen.SetStrokePaint(PaintValue::FromColour(LColor{0x000000, 0}));
    pen.SetFillPaint(&path.fill);
    for (const EraseStroke* stroke = path.head; stroke; stroke = stroke->next)
        pen.EraseMaskList::AddStroke(*stroke);
}
