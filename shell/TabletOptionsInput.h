#pragma once
// The Options sheet's view of the editor's pen input: the hard-proximity tablets ("touch pads") the
// Tablet PC reports and the ink collector's switches, through the editor's TabletStylusPlugin.
#include "shell/options/OptionsSheet.h"

class TabletStylusPlugin;

class TabletOptionsInput : public OptionsTabletInput {
public:
    explicit TabletOptionsInput(TabletStylusPlugin& tablet) : m_tablet(tablet) {}

    bool HasPenTablet() override;
    int TouchPadCount() override;
    bool TouchPadName(int index, wchar_t* name) override;
    bool IsPressureSensitive(int index) override;
    bool IsCollectorEnabled() override;
    void EnableCollector(bool enable) override;
    void UseAllTablets() override;
    // Stores the pad as the chosen one and hands it to the collector.
    void UseTouchPad(int index) override;

private:
    TabletStylusPlugin& m_tablet;
};
