#include "tools/ToolProperties.h"

#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "document/records/EffectStyles.h"
#include "text/elements/CurvedTextProperties.h"
#include "text/elements/RichTextProperties.h"

namespace {

bool IsStrokeControl(int32_t control, bool withExtraControls)
{
    return control == kStrokeSwatchItem || control == kBothPaintsItem ||
           (withExtraControls && (control == kStrokeControlItem2 || control == kStrokeControlItem3));
}

bool IsFillControl(int32_t control)
{
    return control == kFillSwatchItem || control == kBothPaintsItem;
}

// Step 2: after a colour-panel change a current record keeps all but the paint that changed. True when
// it applied.
template <typename Record>
bool TakeColourChange(const ToolPanelHost& host, Record& out, const Record* current, bool withExtraControls,
                      bool hasFill)
{
    if (!current || !host.HasPanel(ToolPanel::Colour) || !host.LastChangeFromColourPanel())
        return false;
    out = *current;
    const int32_t control = host.LastChangedControl();
    if (IsStrokeControl(control, withExtraControls))
        out.stroke = host.StrokePaint();
    if constexpr (requires { out.SetFillPaint(nullptr); }) {
        if (hasFill && IsFillControl(control))
            out.SetFillPaint(host.FillPaint());
    }
    return true;
}

// A kind without its own panel: the kind's defaults with the colour panel's stroke and, for kinds with
// a fill, its fill when that shows (a pattern, a gradient or a colour that is not transparent).
template <typename Record>
void TakeColourPanelPaints(const ToolPanelHost& host, Record& out)
{
    if (!host.HasPanel(ToolPanel::Colour))
        return;
    out.stroke = host.StrokePaint();
    if constexpr (requires { out.SetFillPaint(nullptr); }) {
        const PaintValue* fill = host.FillPaint();
        const bool shows = fill && (fill->IsPattern() || fill->IsGradient() || fill->alpha != 0);
        out.SetFillPaint(shows ? fill : nullptr);
    }
}

// The stroke alpha a freehand kind's panel gives a colour-panel stroke: the panel's opacity. A panel at
// opacity 0 would make the stroke vanish: the stroke is opaque instead, and the panel is given that
// paint so that its opacity control shows 100 again.
uint8_t PanelStrokeAlpha(ToolPanelAccess& options, uint32_t colour)
{
    const uint8_t opacity = options.Opacity();
    if (opacity)
        return opacity;
    options.TakeStrokePaint(colour, 255);
    return 255;
}

// The shape panels' record builders, by record kind.
bool BuildFromPanel(const ToolPanelAccess& panel, RectangleProperties& out, const RectangleProperties* current)
{
    return panel.BuildRectangleRecord(out, current);
}

bool BuildFromPanel(const ToolPanelAccess& panel, EllipseProperties& out, const EllipseProperties* current)
{
    return panel.BuildEllipseRecord(out, current);
}

bool BuildFromPanel(const ToolPanelAccess& panel, PolygonProperties& out, const PolygonProperties* current)
{
    return panel.BuildPolygonRecord(out, current);
}

bool BuildFromPanel(const ToolPanelAccess& panel, TriangleProperties& out, const TriangleProperties* current)
{
    return panel.BuildTriangleRecord(out, current);
}

bool BuildFromPanel(const ToolPanelAccess& panel, LineProperties& out, const LineProperties* current)
{
    return panel.BuildLineRecord(out, current);
}

// The shape records: colour change, else the kind's panel builds the record (without the panel, or
// from a panel that builds none, the kind's defaults, or the current record as it is), then all four
// effects.
template <typename Record>
Record& BuildShapeRecord(const ToolPanelHost& host, Record& out, const Record* current, ToolPanel panel)
{
    out = Record();
    if (!TakeColourChange(host, out, current, true, true)) {
        const ToolPanelAccess* options = host.Access(panel);
        if (options && !BuildFromPanel(*options, out, current) && current)
            out = *current;
    }
    TakeGlowEffectsFromPanels(out, host);
    TakeShadowEffectsFromPanels(out, out, host);
    return out;
}

// The stroke colour of a painted stroke's record: the pencil keeps a paint, the others a colour word.
void SetStrokeColour(PencilProperties& record, LColor colour)
{
    record.paint = PaintValue::FromColour(colour);
}

template <typename Record>
void SetStrokeColour(Record& record, LColor colour)
{
    record.colour = colour.colour;
    record.alpha = colour.alpha;
}

// The painted strokes' records (the pencil, brush, spray, marker and crayon), then the glows.
template <typename Record>
Record& BuildPaintedStrokeRecord(const ToolPanelHost& host, Record& out, const Record* current, ToolPanel panel)
{
    out = Record();
    ToolPanelAccess* options = host.Access(panel);
    const bool colourPanel = host.HasPanel(ToolPanel::Colour);
    if (current && colourPanel && host.LastChangeFromColourPanel()) {
        out = *current;
        if (IsStrokeControl(host.LastChangedControl(), false)) {
            const PaintValue paint = host.StrokePaint();
            LColor colour{paint.colour, paint.alpha};
            if (options)
                colour.alpha = PanelStrokeAlpha(*options, paint.colour);
            SetStrokeColour(out, colour);
        }
    } else if (!options) {
        if (colourPanel) {
            const PaintValue paint = host.StrokePaint();
            SetStrokeColour(out, LColor{paint.colour, paint.alpha});
        }
    } else if (!options->BuildStrokeRecord(out, current) && current) {
        out = *current; // a panel that builds no record keeps the current one
    }
    TakeGlowEffectsFromPanels(out, host);
    return out;
}

// The text kinds take the shown panels' shadow and bevel whichever panel changed last.
void TakeShownShadowAndBevel(ShadowHolder& shadow, LOptionalValue& bevel, const ToolPanelHost& host)
{
    shadow.Set(host.IsPanelShown(EffectPanelHost::DropShadow) ? host.GetShadowPanelStyle() : nullptr);
    float size = 0.0f;
    if (host.IsPanelShown(EffectPanelHost::BevelEmboss) && host.GetBevelPanelSize(size))
        bevel.Set(size);
    else if (bevel.HasValue())
        bevel.Clear();
}

} // namespace

void ToolPanelAccess::BuildCustomBrushRecord(CustomBrushProperties& out, const CustomBrushProperties* source) const
{
    if (source)
        out = *source;
}

PencilProperties& BuildPencilProperties(const ToolPanelHost& host, PencilProperties& out,
                                        const PencilProperties* current)
{
    return BuildPaintedStrokeRecord(host, out, current, ToolPanel::Pencil);
}

BrushProperties& BuildBrushProperties(const ToolPanelHost& host, BrushProperties& out, const BrushProperties* current)
{
    return BuildPaintedStrokeRecord(host, out, current, ToolPanel::Brush);
}

SprayProperties& BuildSprayProperties(const ToolPanelHost& host, SprayProperties& out, const SprayProperties* current)
{
    return BuildPaintedStrokeRecord(host, out, current, ToolPanel::Spray);
}

MarkerProperties& BuildMarkerProperties(const ToolPanelHost& host, MarkerProperties& out,
                                        const MarkerProperties* current)
{
    return BuildPaintedStrokeRecord(host, out, current, ToolPanel::Marker);
}

CrayonProperties& BuildCrayonProperties(const ToolPanelHost& host, CrayonProperties& out,
                                        const CrayonProperties* current)
{
    return BuildPaintedStrokeRecord(host, out, current, ToolPanel::Crayon);
}

CustomBrushProperties& BuildCustomBrushProperties(const ToolPanelHost& host, CustomBrushProperties& out,
                                                  const CustomBrushProperties* current)
{
    out = CustomBrushProperties();
    ToolPanelAccess* options = host.Access(ToolPanel::CustomBrush);
    const bool colourPanel = host.HasPanel(ToolPanel::Colour);
    if (current && colourPanel && host.LastChangeFromColourPanel()) {
        out = *current;
        const int32_t control = host.LastChangedControl();
        if (IsStrokeControl(control, false)) {
            const PaintValue paint = host.StrokePaint();
            const uint8_t alpha = options ? PanelStrokeAlpha(*options, paint.colour) : paint.alpha;
            out.SetStampPaint(StylePaint(paint.colour, alpha));
        }
        if (IsFillControl(control)) {
            if (const PaintValue* fill = host.FillPaint())
                out.style.SetStrokePaint(StylePaint(fill->colour, fill->alpha));
        }
    } else if (options) {
        // The panel builds the record (from the current one, keeping all but what changed).
        options->BuildCustomBrushRecord(out, current);
    }
    TakeGlowEffectsFromPanels(out, host);
    TakeShadowEffectsFromPanels(out, out, host);
    return out;
}

void TakeGlowEffectsFromPanels(GlowHolder& record, const ToolPanelHost& host)
{
    CopyGlowsFromPanels(record, host);
}

void TakeShadowEffectsFromPanels(ShadowHolder& shadow, LOptionalValue& bevel, const ToolPanelHost& host)
{
    CopyShadowAndBevelFromPanels(shadow, bevel, host);
}

LineProperties& BuildLineProperties(const ToolPanelHost& host, LineProperties& out, const LineProperties* current)
{
    out = LineProperties();
    if (!TakeColourChange(host, out, current, false, false)) {
        const ToolPanelAccess* options = host.Access(ToolPanel::Line);
        if (!options)
            TakeColourPanelPaints(host, out);
        else if (!BuildFromPanel(*options, out, current) && current)
            out = *current;
    }
    return out;
}

RectangleProperties& BuildRectangleProperties(const ToolPanelHost& host, RectangleProperties& out,
                                              const RectangleProperties* current)
{
    return BuildShapeRecord(host, out, current, ToolPanel::Rectangle);
}

RectangleProperties& BuildRoundedRectangleProperties(const ToolPanelHost& host, RectangleProperties& out,
                                                     const RectangleProperties* current)
{
    return BuildShapeRecord(host, out, current, ToolPanel::RoundedRectangle);
}

EllipseProperties& BuildEllipseProperties(const ToolPanelHost& host, EllipseProperties& out,
                                          const EllipseProperties* current)
{
    return BuildShapeRecord(host, out, current, ToolPanel::Ellipse);
}

PolygonProperties& BuildPolygonProperties(const ToolPanelHost& host, PolygonProperties& out,
                                          const PolygonProperties* current)
{
    return BuildShapeRecord(host, out, current, ToolPanel::Polygon);
}

TriangleProperties& BuildTriangleProperties(const ToolPanelHost& host, TriangleProperties& out,
                                            const TriangleProperties* current)
{
    return BuildShapeRecord(host, out, current, ToolPanel::Triangle);
}

PenProperties& BuildPenProperties(const ToolPanelHost& host, PenProperties& out, const PenProperties* current)
{
    out = PenProperties();
    ToolPanelAccess* pen = host.Access(ToolPanel::Pen);
    if (TakeColourChange(host, out, current, true, true)) {
        // The stroke swatch and the both-paints control give the stroke the pen's own opacity (none:
        // opaque), as for the painted strokes; the pen's further stroke controls keep the paint's alpha,
        // which the pen panel then shows.
        const int32_t control = host.LastChangedControl();
        if (pen && IsStrokeControl(control, false))
            out.stroke.alpha = PanelStrokeAlpha(*pen, out.stroke.colour);
        else if (pen && IsStrokeControl(control, true))
            pen->TakeStrokePaint(out.stroke.colour, out.stroke.alpha);
    } else {
        if (!pen)
            TakeColourPanelPaints(host, out);
        else if (!pen->BuildStrokeRecord(out, current) && current)
            out = *current;
    }
    TakeGlowEffectsFromPanels(out, host);
    TakeShadowEffectsFromPanels(out, out, host);
    return out;
}

RichTextProperties& BuildRichTextProperties(const ToolPanelHost& host, RichTextProperties& out)
{
    out = RichTextProperties();
    if (const ToolPanelAccess* panel = host.Access(ToolPanel::Text))
        panel->BuildRichText(out);
    TakeShownShadowAndBevel(out, out, host);
    return out;
}

CurvedTextProperties& BuildCurvedTextProperties(const ToolPanelHost& host, CurvedTextProperties& out)
{
    out = CurvedTextProperties();
    if (const ToolPanelAccess* panel = host.Access(ToolPanel::CurvedText))
        panel->BuildCurvedText(out);
    TakeShownShadowAndBevel(out, out, host);
    return out;
}

PenProperties& BuildStarOrBubbleProperties(const ToolPanelHost& host, PenProperties& out, ToolPanel slot)
{
    BuildPenProperties(host, out, nullptr);
    const ToolPanelAccess* panel = host.Access(slot);
    if (!panel)
        return out;
    out.width = panel->ToolSize();
    // A new star takes its width and both paints from the star panel's fill record.
    OwnFillRecord fill;
    if (panel->BuildStarFill(fill)) {
        out.width = fill.strokeWidth;
        out.stroke = fill.stroke;
        out.SetFillPaint(fill.fill);
    }
    return out;
}
