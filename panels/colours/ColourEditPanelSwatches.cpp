#include "foundation/settings/LSettings.h"
#include "panels/colours/ColourEditPanel.h"
#include "panels/colours/StoredSwatches.h"
#include "ui/dialogs/MessageDialogs.h"

#include <commctrl.h>

namespace {

const wchar_t kSettingsSection[] = L"Settings";
const wchar_t kDoNotWarnName[] = L"SwatchesFullDoNotWarn";
const wchar_t kReplaceName[] = L"SwatchesFullReplace";
const wchar_t kFullCaption[] = L"No Empty Swatches";

// Two colours a swatch counts as holding alike: equal colour and alpha, or both fully transparent.
bool SameSwatchColour(LColor a, LColor b)
{
    return a == b || (a.alpha == 0 && b.alpha == 0);
}

} // namespace

void ColourEditPanel::LoadSwatches()
{
    m_highlighted = -1;
    for (int i = 0; i < kColourSwatchCount; ++i) {
        LColor stored = {0xFFFFFF, 255};
        const bool has = ReadStoredSwatch(i, m_showOpacity != 0, stored);
        m_swatches[i].SetNewColour(stored.colour, stored.alpha);
        m_swatches[i].SetHasColour(has);
        m_swatches[i].SetSelected(false);
        if (!has && m_highlighted < 0)
            m_highlighted = i;
    }
    if (m_highlighted >= 0)
        m_swatches[m_highlighted].SetSelected(true);
}

void ColourEditPanel::WriteSwatch(int index, LColor colour)
{
    WriteStoredSwatch(index, colour);
    m_swatches[index].SetNewColour(colour.colour, colour.alpha);
    m_swatches[index].SetHasColour(true);
    m_swatches[index].Invalidate();
}

int ColourEditPanel::FindSwatchHolding(LColor colour) const
{
    for (int i = 0; i < kColourSwatchCount; ++i)
        if (m_swatches[i].HasColour() && SameSwatchColour(m_swatches[i].FirstColour(), colour))
            return i;
    return -1;
}

void ColourEditPanel::OnSwatchClicked(int index)
{
    if (index < 0 || index >= kColourSwatchCount)
        return;
    if (index != m_highlighted || index == 0) {
        const LColor colour = m_swatches[index].FirstColour();
        m_new = colour;
    }
    for (int i = 0; i < kColourSwatchCount; ++i) {
        m_swatches[i].SetSelected(i == index);
        m_swatches[i].Invalidate();
    }
    m_highlighted = index;
    SyncFromColour();
}

void ColourEditPanel::SetToSwatch()
{
    const int holding = FindSwatchHolding(m_new);
    if (holding >= 0) {
        ShowItemBalloon(kColourFirstSwatchId + holding, TTI_WARNING, nullptr, L"Selected color already set here.");
        return;
    }
    if (m_highlighted >= 0) {
        WriteSwatch(m_highlighted, m_new);
        m_setToSwatchDone = 1;
        return;
    }
    ShowItemBalloon(kColourFirstSwatchId + 11, TTI_WARNING, kFullCaption,
                    L"Please select which swatch you want to replace.");
}

bool ColourEditPanel::OnOK()
{
    if (FindSwatchHolding(m_new) >= 0)
        return true;
    const bool doNotWarn = ReadSettingBool(kSettingsSection, kDoNotWarnName, false);
    const bool replace = ReadSettingBool(kSettingsSection, kReplaceName, false);
    bool anyEmpty = false;
    for (const ColourCompareSwatch& swatch : m_swatches)
        anyEmpty = anyEmpty || !swatch.HasColour();
    if (!anyEmpty && doNotWarn && !replace)
        return true;
    StoreWhenFull(doNotWarn);
    return true;
}

void ColourEditPanel::StoreWhenFull(bool doNotWarn)
{
    if (m_setToSwatchDone && m_highlighted >= 0) {
        WriteSwatch(m_highlighted, m_new);
        return;
    }
    for (int i = 0; i < kColourSwatchCount; ++i)
        if (!m_swatches[i].HasColour()) {
            WriteSwatch(i, m_new);
            return;
        }
    if (!doNotWarn) {
        bool checked = false;
        const bool replaceFirst =
                AskYesNoWithCheckboxBool(L"Replace Swatch", m_window, L"Do you want to replace the first swatch?",
                                         kFullCaption, L"Do not ask me again", &checked, L"Do Not Set Swatch");
        WriteSettingBool(kSettingsSection, kDoNotWarnName, checked);
        if (checked)
            WriteSettingBool(kSettingsSection, kReplaceName, replaceFirst);
        if (!replaceFirst)
            return;
    }
    // The palette moves up one place: the oldest colour goes, the new one comes last.
    for (int i = 0; i + 1 < kColourSwatchCount; ++i)
        WriteSwatch(i, m_swatches[i + 1].FirstColour());
    WriteSwatch(kColourSwatchCount - 1, m_new);
}
