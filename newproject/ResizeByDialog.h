// "Change Canvas Size" (dialog resource 74): a new canvas size in one of five units, optionally from a
// list of print and banner sizes (feature "NORa"), and the anchor that tells where the existing content
// stays on the new canvas.
#pragma once

#include "ui/dialogs/LNumberEdit.h"
#include "ui/window/LDialog.h"

#include <cstdint>

class Project;

struct CanvasPreset {
    uint32_t width;
    uint32_t height;
    bool inches; // a print size in inches; otherwise a banner size in pixels
};
// The 33 presets: eight print sizes in inches, then the banner sizes.
constexpr int kCanvasPresetCount = 33;
const CanvasPreset& GetCanvasPreset(int index);

class ResizeByDialog : public LDialog {
public:
    explicit ResizeByDialog(const Project& project);
    // Runs the dialog modally over the owner; true when it closed with OK.
    bool Run(HWND owner);

    // The result (valid after OK): the canvas size in pixels and the anchor button's id (114-124).
    uint32_t width;
    uint32_t height;
    int anchor = 119;

    int Unit() const { return m_unit; }
    bool HasPresets() const { return m_presets; }
    // Tests: the anchor buttons are made again as under Wine (true) or kept as the resource made them.
    static void SetRecreateAnchorsForTesting(int mode);

    void OnInitDialog() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    bool OnOK() override;
    void ShowHelp() override;

private:
    void RemovePresetRow();
    void SetUpAnchors();
    void ApplyUnit(int unit);
    void SetUnitDecimals(int unit);
    double PixelsPerUnit(int unit, bool forWidth) const;
    void OnSizeTextChanged(bool isWidth);
    void OnSizeEditLeft(bool isWidth);
    void OnPresetChosen();
    void ResetSize();
    void SelectUnit(int unit);

    uint32_t m_projectWidth;
    uint32_t m_projectHeight;
    uint32_t m_resolution;
    int m_unit = 0;
    double m_lastWidth = 0.0;
    double m_lastHeight = 0.0;
    bool m_updating = false;
    bool m_presets = false;
    LNumberEdit m_widthEdit;
    LNumberEdit m_heightEdit;
    HWND m_tooltips = nullptr;
};
