#pragma once
// The option panels of the painted freehand strokes: "Brush Options" (4007), "Pencil Options" (4000),
// "Marker Options" (4012), "Crayon Options" (4015) and "Spray Options" (4011). Each keeps its settings
// in a record of its kind, builds new strokes' records from them and shows a selected stroke's record.
#include "elements/freehand/PaintedStrokeProperties.h"
#include "panels/strokes/StrokeOptionsPanel.h"

constexpr int kPencilPanelId = 4000;
constexpr int kBrushPanelId = 4007;
constexpr int kSprayPanelId = 4011;
constexpr int kMarkerPanelId = 4012;
constexpr int kCrayonPanelId = 4015;

template <typename Record>
class PaintedStrokePanel : public StrokeOptionsPanel {
public:
    PaintedStrokePanel(int panelId, const wchar_t* title, const StrokePanelTraits& traits, HWND notify,
                       ColourPanelAccess* colour);

    // With a source: a copy of it that takes over only the setting changed last. Without: a new
    // stroke's record of the panel's size, smoothing (brush: softness) and the colour panel's stroke
    // colour at the density's alpha (the pencil keeps the whole stroke paint with that alpha).
    Record GetProperties(const Record* source) const;
    // Shows the record: the colour panel takes its colour, the controls its size, smoothing, density
    // (brush: softness) and line-editing flag.
    void LoadProperties(const Record& record);
    // Copies the one setting changed last into the record.
    void CopyChangedSetting(Record& record) const;

    bool BuildStrokeRecord(FreehandProperties& out, const FreehandProperties* current) const override;
    bool LoadStrokeRecord(const FreehandProperties& record) override;

private:
    // The brush keeps the glows of the record it showed last, which its new strokes take.
    GlowHolder m_effects;
};

class BrushOptionsPanel final : public PaintedStrokePanel<BrushProperties> {
public:
    BrushOptionsPanel(HWND notify, ColourPanelAccess* colour);
};

class PencilOptionsPanel final : public PaintedStrokePanel<PencilProperties> {
public:
    PencilOptionsPanel(HWND notify, ColourPanelAccess* colour);
};

class MarkerOptionsPanel final : public PaintedStrokePanel<MarkerProperties> {
public:
    MarkerOptionsPanel(HWND notify, ColourPanelAccess* colour);
};

class CrayonOptionsPanel final : public PaintedStrokePanel<CrayonProperties> {
public:
    CrayonOptionsPanel(HWND notify, ColourPanelAccess* colour);
};

class SprayOptionsPanel final : public PaintedStrokePanel<SprayProperties> {
public:
    SprayOptionsPanel(HWND notify, ColourPanelAccess* colour);
};
