// The text, image and filled-path records from the tool panels, and the panels showing a selected
// element's text or image record.
#include "tools/ElementRecordPanels.h"

#include "tools/ToolPanelAccess.h"
#include "tools/ToolPanelHost.h"
#include "ui/panels/OptionPanel.h"

namespace {

// The drop shadow and bevel of the text kinds, as BuildRichTextProperties says.
void TakeTextEffectsFromPanels(ShadowHolder& shadow, LOptionalValue& bevel, const ToolPanelHost& host)
{
    if (host.HasPanel(ToolPanel::DropShadow))
        shadow.Set(host.IsPanelShown(EffectPanelHost::DropShadow) ? host.GetShadowPanelStyle() : nullptr);
    if (host.HasPanel(ToolPanel::BevelEmboss)) {
        float size = 0.0f;
        if (host.IsPanelShown(EffectPanelHost::BevelEmboss) && host.GetBevelPanelSize(size))
            bevel.Set(size);
        else if (bevel.HasValue())
            bevel.Clear();
    }
}

bool IsShown(const ToolPanelHost& host, ToolPanel slot)
{
    const OptionPanel* panel = host.GetPanel(slot);
    return panel && panel->IsPanelVisible();
}

template <typename Record>
void StartFrom(Record& out, const Record* current)
{
    if (current)
        out = *current;
    else
        out = Record();
}

// The text kinds' effect panels after a record: no glows, the shadow and the bevel by the record.
void ShowTextEffects(ToolPanelHost& host, const ShadowHolder& shadow, const LOptionalValue& bevel)
{
    host.HideInnerGlowPanel();
    host.HideOuterGlowPanel();
    if (shadow.shadow)
        host.ShowDropShadowPanel(*shadow.shadow);
    else
        host.HideDropShadowPanel();
    if (bevel.HasValue())
        host.ShowBevelEmbossPanel(bevel.Get());
    else
        host.HideBevelEmbossPanel();
}

} // namespace

TextProperties& BuildTextProperties(const ToolPanelHost& host, TextProperties& out, const TextProperties* current)
{
    StartFrom(out, current);
    if (const ToolPanelAccess* panel = host.Access(ToolPanel::Text))
        panel->BuildTextRecord(out, host.Value1(), host.Value2());
    TakeTextEffectsFromPanels(out, out, host);
    return out;
}

RichTextProperties& BuildRichTextProperties(const ToolPanelHost& host, RichTextProperties& out,
                                            const RichTextProperties* current)
{
    StartFrom(out, current);
    if (const ToolPanelAccess* panel = host.Access(ToolPanel::Text))
        panel->BuildRichTextRecord(out, host.Value1(), host.Value2());
    TakeTextEffectsFromPanels(out, out, host);
    return out;
}

CurvedTextProperties& BuildCurvedTextProperties(const ToolPanelHost& host, CurvedTextProperties& out,
                                                const CurvedTextProperties* current)
{
    StartFrom(out, current);
    if (const ToolPanelAccess* panel = host.Access(ToolPanel::CurvedText))
        panel->BuildCurvedTextRecord(out);
    TakeTextEffectsFromPanels(out, out, host);
    return out;
}

ImageProperties& BuildImageProperties(const ToolPanelHost& host, ImageProperties& out, const ImageProperties* current)
{
    StartFrom(out, current);
    if (IsShown(host, ToolPanel::Frame)) {
        out.framePicture = 1;
        out.framePictureIndex = host.Access(ToolPanel::Frame)->FrameType();
    } else if (IsShown(host, ToolPanel::Watermark)) {
        host.Access(ToolPanel::Watermark)->BuildImageRecord(out);
    } else if (host.IsSketchPanelShown() && !IsShown(host, ToolPanel::Image)) {
        out.sketchStrength = host.Access(ToolPanel::Sketch)->SketchValue();
    } else if (const ToolPanelAccess* image = host.Access(ToolPanel::Image)) {
        image->BuildImageRecord(out);
        if (host.IsEffectPanelCurrent() && host.HasPanel(ToolPanel::Sketch)) {
            out.sketchEffect = host.IsSketchPanelShown() ? 1 : 0;
            out.sketchStrength = host.Access(ToolPanel::Sketch)->SketchValue();
        }
    }
    return out;
}

FilledPathProperties& BuildFilledPathProperties(const ToolPanelHost& host, FilledPathProperties& out,
                                                const FilledPathProperties* current)
{
    StartFrom(out, current);
    if (!host.HasPanel(ToolPanel::Colour))
        return out;
    const int32_t control = host.LastChangedControl();
    const bool fillChanged =
            host.LastChangeFromColourPanel() && (control == kFillSwatchItem || control == kBothPaintsItem);
    if (!current || fillChanged) {
        if (const PaintValue* fill = host.FillPaint())
            out.fill = *fill;
    }
    return out;
}

void ToolPanelHost::ShowElementSettings(const TextProperties& record)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::Text))
        panel->LoadTextRecord(record);
    ShowTextEffects(*this, record, record);
}

void ToolPanelHost::ShowElementSettings(const RichTextProperties& record)
{
    if (ToolPanelAccess* panel = Access(ToolPanel::Text))
        panel->LoadRichTextRecord(record);
    ShowTextEffects(*this, record, record);
}

void ToolPanelHost::ShowElementSettings(const CurvedTextProperties& record)
{
    // The text panel shows the font; the curved-text panel, which builds this record, shows the rest.
    if (ToolPanelAccess* panel = Access(ToolPanel::Text))
        panel->LoadCurvedTextRecord(record);
    if (ToolPanelAccess* panel = Access(ToolPanel::CurvedText))
        panel->LoadCurvedTextRecord(record);
    ShowTextEffects(*this, record, record);
}

void ToolPanelHost::ShowElementSettings(const ImageProperties& record)
{
    if (record.framePicture) {
        if (ToolPanelAccess* frame = Access(ToolPanel::Frame))
            frame->SetFrameType(record.framePictureIndex);
    } else if (record.watermark) {
        if (ToolPanelAccess* watermark = Access(ToolPanel::Watermark))
            watermark->LoadImageRecord(record);
    } else if (record.sketchLock) {
        // A sketch image is always drawn as a sketch: its panel shows without a close button.
        if (ToolPanelAccess* sketch = Access(ToolPanel::Sketch)) {
            sketch->SetSketchValue(record.sketchStrength);
            ShowSketchPanel(false);
        }
    } else {
        if (ToolPanelAccess* image = Access(ToolPanel::Image))
            image->LoadImageRecord(record);
        if (ToolPanelAccess* sketch = Access(ToolPanel::Sketch)) {
            if (record.sketchEffect) {
                sketch->SetSketchValue(record.sketchStrength);
                ShowSketchPanel(true);
            } else {
                HideSketchPanel();
            }
        }
    }
    HideDropShadowPanel();
    HideBevelEmbossPanel();
    HideInnerGlowPanel();
    HideOuterGlowPanel();
}
