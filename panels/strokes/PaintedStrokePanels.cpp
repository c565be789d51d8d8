#include "panels/strokes/PaintedStrokePanels.h"

#include "document/records/PaintValue.h"

#include <type_traits>
#include <typeinfo>

namespace {

constexpr StrokePanelTraits kBrushTraits{L"Brush", L"brush", 1, true, false, false};
constexpr StrokePanelTraits kPencilTraits{L"Pencil", L"pencil", 1, false, false, false};
constexpr StrokePanelTraits kMarkerTraits{L"Marker", L"marker", 1, false, true, false};
constexpr StrokePanelTraits kCrayonTraits{L"Crayon", L"crayon", 5, false, false, false};
constexpr StrokePanelTraits kSprayTraits{L"Spray", L"spray", 1, false, true, false};

// The stroke colour of a record: the pencil keeps a paint, the others a colour word and an alpha byte.
LColor StrokeRecordColour(const PencilProperties& record)
{
    return record.paint.GetColour();
}

template <typename Record>
LColor StrokeRecordColour(const Record& record)
{
    return LColor{record.colour, record.alpha};
}

// The paint the colour panel shows for a record: the pencil's own (a pattern stays a pattern), a colour
// paint for the others.
PaintValue StrokeRecordPaint(const PencilProperties& record)
{
    return record.paint;
}

template <typename Record>
PaintValue StrokeRecordPaint(const Record& record)
{
    return PaintValue::FromColour(StrokeRecordColour(record));
}

void SetStrokeRecordColour(PencilProperties& record, const PaintValue& paint, uint8_t alpha)
{
    record.paint = paint;
    record.paint.alpha = alpha;
}

template <typename Record>
void SetStrokeRecordColour(Record& record, const PaintValue& paint, uint8_t alpha)
{
    record.colour = paint.colour;
    record.alpha = alpha;
}

// The marker draws stroke kind 8, the spray 3, whatever a record says.
template <typename Record>
void SetMarkerStrokeKind(Record& record)
{
    if constexpr (std::is_same_v<Record, SprayProperties>)
        record.kind = kSprayStrokeKind;
    else if constexpr (std::is_same_v<Record, MarkerProperties>)
        record.kind = kMarkerStrokeKind;
    (void)record;
}

} // namespace

template <typename Record>
PaintedStrokePanel<Record>::PaintedStrokePanel(int panelId, const wchar_t* title, const StrokePanelTraits& traits,
                                               HWND notify, ColourPanelAccess* colour)
        : StrokeOptionsPanel(panelId, title, traits, notify, colour)
{
    Record defaults;
    const LColor initial = StrokeRecordColour(defaults);
    SetInitialValues(defaults.size, defaults.smoothing, initial.colour, initial.alpha);
}

template <typename Record>
void PaintedStrokePanel<Record>::CopyChangedSetting(Record& record) const
{
    switch (ChangedSetting()) {
    case Setting::Size:
        record.size = Size();
        break;
    case Setting::Smoothing:
        record.smoothing = Smoothing();
        break;
    case Setting::Softness:
        if constexpr (std::is_same_v<Record, BrushProperties>)
            record.softness = static_cast<uint32_t>(Softness());
        break;
    case Setting::Density: {
        PaintValue paint = CurrentStrokePaint();
        paint.colour = Colour();
        SetStrokeRecordColour(record, paint, Alpha());
        break;
    }
    case Setting::LineEditing:
        record.lineEditing = LineEditing() ? 1 : 0;
        break;
    default:
        break;
    }
}

template <typename Record>
Record PaintedStrokePanel<Record>::GetProperties(const Record* source) const
{
    if (source) {
        Record copy = *source;
        CopyChangedSetting(copy);
        return copy;
    }
    Record record;
    const PaintValue paint = CurrentStrokePaint();
    record.size = Size();
    record.smoothing = Smoothing();
    if constexpr (std::is_same_v<Record, BrushProperties>) {
        record.softness = static_cast<uint32_t>(Softness());
        record.GlowHolder::CopyFrom(m_effects);
    }
    SetStrokeRecordColour(record, paint, GetDensityAlpha());
    SetMarkerStrokeKind(record);
    record.lineEditing = 0;
    return record;
}

template <typename Record>
void PaintedStrokePanel<Record>::LoadProperties(const Record& record)
{
    const uint32_t* softness = nullptr;
    if constexpr (std::is_same_v<Record, BrushProperties>) {
        softness = &record.softness;
        m_effects.CopyFrom(record); // no glows in the record: none kept
    }
    LoadCommonValues(record.size, record.smoothing, StrokeRecordPaint(record), record.lineEditing, softness);
}

template <typename Record>
bool PaintedStrokePanel<Record>::BuildStrokeRecord(FreehandProperties& out, const FreehandProperties* current) const
{
    // Exact kinds only: a spray record is a marker record too, but the marker panel does not build it.
    if (typeid(out) != typeid(Record))
        return false;
    const Record* source =
            current && typeid(*current) == typeid(Record) ? static_cast<const Record*>(current) : nullptr;
    static_cast<Record&>(out) = GetProperties(source);
    return true;
}

template <typename Record>
bool PaintedStrokePanel<Record>::LoadStrokeRecord(const FreehandProperties& record)
{
    if (typeid(record) != typeid(Record))
        return false;
    LoadProperties(static_cast<const Record&>(record));
    return true;
}

template class PaintedStrokePanel<BrushProperties>;
template class PaintedStrokePanel<PencilProperties>;
template class PaintedStrokePanel<MarkerProperties>;
template class PaintedStrokePanel<CrayonProperties>;
template class PaintedStrokePanel<SprayProperties>;

BrushOptionsPanel::BrushOptionsPanel(HWND notify, ColourPanelAccess* colour)
        : PaintedStrokePanel(kBrushPanelId, L"Brush Options", kBrushTraits, notify, colour)
{}

PencilOptionsPanel::PencilOptionsPanel(HWND notify, ColourPanelAccess* colour)
        : PaintedStrokePanel(kPencilPanelId, L"Pencil Options", kPencilTraits, notify, colour)
{}

MarkerOptionsPanel::MarkerOptionsPanel(HWND notify, ColourPanelAccess* colour)
        : PaintedStrokePanel(kMarkerPanelId, L"Marker Options", kMarkerTraits, notify, colour)
{}

CrayonOptionsPanel::CrayonOptionsPanel(HWND notify, ColourPanelAccess* colour)
        : PaintedStrokePanel(kCrayonPanelId, L"Crayon Options", kCrayonTraits, notify, colour)
{}

SprayOptionsPanel::SprayOptionsPanel(HWND notify, ColourPanelAccess* colour)
        : PaintedStrokePanel(kSprayPanelId, L"Spray Options", kSprayTraits, notify, colour)
{}
