// The "Quorvel Options" sheet: the page "General" (dialog 80: unit, Save As format, rulers, grid,
// snapping, touch pads) and the page "Metadata" (dialog 81: the default metadata texts). The pages
// check their numbers in place, explain every refusal in a balloon at the field, and only a fully valid
// General page is stored.
#pragma once

#include "shell/settings/SnappingRanges.h"
#include "ui/dialogs/LNumberEdit.h"
#include "ui/dialogs/LPropertyPage.h"

#include <cstdint>
#include <memory>

// The editor's pen input as the sheet sees it: the touch pads there are and the ink collector.
class OptionsTabletInput {
public:
    virtual ~OptionsTabletInput() = default;
    virtual bool HasPenTablet() = 0;
    virtual int TouchPadCount() = 0;
    // The pad's name into 260 characters; false past the end.
    virtual bool TouchPadName(int index, wchar_t* name) = 0;
    virtual bool IsPressureSensitive(int index) = 0;
    virtual bool IsCollectorEnabled() = 0;
    virtual void EnableCollector(bool enable) = 0;
    // All tablets with mouse input, or the one touch pad.
    virtual void UseAllTablets() = 0;
    virtual void UseTouchPad(int index) = 0;
};

// The project the sheet checks its distances against; 72 dpi and 50 x 50 pixels without one.
struct OptionsProjectFigures {
    uint32_t resolution = 72;
    uint32_t width = 50;
    uint32_t height = 50;
};

// Notifications to the sheet's owner (WM_APP + 200 + code).
constexpr int kOptionsNotifyUnitChanged = 23;
constexpr int kOptionsNotifyTouchPadsChanged = 38;

class OptionsPage : public LPropertyPage, private LNumberEditListener {
public:
    OptionsPage(OptionsTabletInput* tablet, const OptionsProjectFigures& figures);

    void OnInitDialog() override;
    bool OnOK() override;
    void ShowHelp() override;
    void UpdateControls() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    // Lets go of the three number fields' items.
    void DetachNumberEdits();

private:
    void Commit(LNumberEdit*) override {}
    void Changed(LNumberEdit*) override {}
    void MoveItemsUp(int first, int last, int delta);
    void RelabelDistances(int unit);
    void LayoutDistances(int unit, bool first);
    // The decimal check of the edit of the up-down item; true when it complained.
    bool DecimalCheck(int upDownId);
    // The grid increment within its range for the selected unit; false after the balloon.
    bool GridRangeCheck(double value);
    void StoreSnappingPixels(int editId);
    void WriteTouchPadStatus();
    LNumberEdit* EditOf(int upDownId);

    OptionsTabletInput* m_tablet;
    OptionsProjectFigures m_figures;
    int m_unit = 0;
    int m_initialUnit = 0;
    int m_movePixels = 0;
    int m_gridSnapPixels = 0;
    int m_gridPixels = 0;
    double m_move = 0.0;
    double m_gridSnap = 0.0;
    double m_grid = 0.0;
    std::unique_ptr<LNumberEdit> m_gridEdit;     // 116, 117
    std::unique_ptr<LNumberEdit> m_moveEdit;     // 108, 109
    std::unique_ptr<LNumberEdit> m_gridSnapEdit; // 120, 121
    bool m_updating = false;
};

class MetadataOptionsPage : public LPropertyPage {
public:
    void OnInitDialog() override;
    bool OnOK() override;
    void ShowHelp() override;
};

// Runs the sheet of the pages added, dark, captioned "Quorvel Options" and starting at the first page;
// true when the user pressed OK.
bool RunOptionsSheet(LPropertySheetPages& pages, HWND parent);
// Shows the sheet; true when the user pressed OK. The caller refreshes rulers, grid and canvas then.
bool ShowOptionsDialog(HWND parent, OptionsTabletInput* tablet, const OptionsProjectFigures* figures);
