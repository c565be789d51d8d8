#pragma once
// The tool panel host as the property commands see it: the option panels of the element kinds, the
// colour panel's fill paint and the four effect panels. It loads a record into the panel of its kind, builds a record with the panels'
// current settings taken over, and shows or hides the effect panels. The tool panel host (tools/)
// implements it; an operation whose panel does not exist does nothing: loading shows nothing and
// merging hands the record back unchanged.
#include "document/records/EffectStyles.h"
#include "document/records/PaintValue.h"
#include "elements/EllipseProperties.h"
#include "elements/LineProperties.h"
#include "elements/PolygonProperties.h"
#include "elements/RectangleProperties.h"
#include "elements/TriangleElement.h"
#include "elements/brushes/CustomBrushProperties.h"
#include "elements/freehand/PaintedStrokeProperties.h"
#include "elements/freehand/PenProperties.h"
#include "elements/images/ImageProperties.h"

// The rich-text record lives with the text kinds above this library.
class RichTextProperties;

class ElementPanelHost {
public:
    virtual ~ElementPanelHost() = default;

    // The record in the panel of its kind.
    virtual void LoadRectanglePanel(const RectangleProperties&) {}
    virtual void LoadEllipsePanel(const EllipseProperties&) {}
    virtual void LoadPolygonPanel(const PolygonProperties&) {}
    virtual void LoadTrianglePanel(const TriangleProperties&) {}
    virtual void LoadLinePanel(const LineProperties&) {}
    virtual void LoadPenPanel(const PenProperties&) {}
    // A painted stroke's record (brush, pencil, marker, spray, crayon) in the panel of its kind.
    virtual void LoadFreehandPanel(const FreehandProperties&) {}
    virtual void LoadCustomBrushPanel(const CustomBrushProperties&) {}

    // out becomes the record with the panels' current settings taken over (paints from the colour
    // panel, the kind panel's values, the effect panels).
    virtual void MergeRectanglePanels(const RectangleProperties& record, RectangleProperties& out) { out = record; }
    virtual void MergeRoundedRectanglePanels(const RoundedRectangleProperties& record, RoundedRectangleProperties& out)
    {
        out = record;
    }
    virtual void MergeEllipsePanels(const EllipseProperties& record, EllipseProperties& out) { out = record; }
    virtual void MergePolygonPanels(const PolygonProperties& record, PolygonProperties& out) { out = record; }
    virtual void MergeTrianglePanels(const TriangleProperties& record, TriangleProperties& out) { out = record; }
    virtual void MergeLinePanels(const LineProperties& record, LineProperties& out) { out = record; }
    virtual void MergePenPanels(const PenProperties& record, PenProperties& out) { out = record; }
    virtual void MergeBrushPanels(const BrushProperties& record, BrushProperties& out) { out = record; }
    virtual void MergePencilPanels(const PencilProperties& record, PencilProperties& out) { out = record; }
    virtual void MergeCrayonPanels(const CrayonProperties& record, CrayonProperties& out) { out = record; }
    virtual void MergeMarkerPanels(const MarkerProperties& record, MarkerProperties& out) { out = record; }
    virtual void MergeSprayPanels(const SprayProperties& record, SprayProperties& out) { out = record; }
    virtual void MergeImagePanels(const ImageProperties& record, ImageProperties& out) { out = record; }
    // out arrives as a copy of record; the host overwrites what its panels hold.
    virtual void MergeRichTextPanels(const RichTextProperties&, RichTextProperties&) {}

    // The colour panel's current fill paint: its pattern when set, else its gradient, else its colour.
    virtual PaintValue GetColourPanelFillPaint() { return PaintValue(); }

    // The effect panels: shown with the setting loaded, or hidden.
    virtual void ShowDropShadowPanel(const ShadowStyle&) {}
    virtual void ShowInnerGlowPanel(const GlowStyle&) {}
    virtual void ShowOuterGlowPanel(const GlowStyle&) {}
    virtual void ShowBevelEmbossPanel(float) {}
    virtual void HideDropShadowPanel() {}
    virtual void HideInnerGlowPanel() {}
    virtual void HideOuterGlowPanel() {}
    virtual void HideBevelEmbossPanel() {}
};
