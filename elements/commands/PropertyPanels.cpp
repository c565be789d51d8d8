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

void MergePanelsIntoRecord(ElementPanelHost& host, const RectangleProperties& record, RectangleProperties& out)
{
    host.MergeRectanglePanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const EllipseProperties& record, EllipseProperties& out)
{
    host.MergeEllipsePanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const LineProperties& record, LineProperties& out)
{
    host.MergeLinePanels(record, out);
}

void MergePanelsIntoRecord(ElementPanelHost& host, const PenProperties& record, PenProperties& out)
{
    host.MergePenPanels(record, out);
}

void PenRecordFromShape(const RectangleProperties& shape, PenProperties& pen)
{
    ShapeToPen(shape, pen);
}

void PenRecordFromShape(const EllipseProperties& shape, PenProperties& pen)
{
    ShapeToPen(shape, pen);
}
