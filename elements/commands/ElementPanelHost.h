#pragma once
// The tool panel host as the property commands see it: the option panels of the element kinds and the
// four effect panels. It loads a record into the panel of its kind, builds a record with the panels'
// current settings taken over, and shows or hides the effect panels. The tool panel host (tools/)
// implements it; an operation whose panel does not exist does nothing: loading shows nothing and
// merging hands the record back unchanged.
#include "document/records/EffectStyles.h"
#include "elements/EllipseProperties.h"
#include "elements/LineProperties.h"
#include "elements/RectangleProperties.h"
#include "elements/freehand/PenProperties.h"

class ElementPanelHost {
public:
    virtual ~ElementPanelHost() = default;

    // The record in the panel of its kind.
    virtual void LoadRectanglePanel(const RectangleProperties&) {}
    virtual void LoadEllipsePanel(const EllipseProperties&) {}
    virtual void LoadLinePanel(const LineProperties&) {}
    virtual void LoadPenPanel(const PenProperties&) {}

    // out becomes the record with the panels' current settings taken over (paints from the colour
    // panel, the kind panel's values, the effect panels).
    virtual void MergeRectanglePanels(const RectangleProperties& record, RectangleProperties& out) { out = record; }
    virtual void MergeEllipsePanels(const EllipseProperties& record, EllipseProperties& out) { out = record; }
    virtual void MergeLinePanels(const LineProperties& record, LineProperties& out) { out = record; }
    virtual void MergePenPanels(const PenProperties& record, PenProperties& out) { out = record; }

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
