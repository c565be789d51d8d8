// "Create New Image" (dialog resource 75): the name, size in one of four units, resolution and
// background of a blank project. Every size becomes whole pixels and the resolution stays in pixels per
// inch whatever the unit shown; sizes outside 1 to 10,000 pixels and sizes that the free memory cannot
// hold (12 bytes a pixel) are refused.
#pragma once

#include "panels/ColourSwatch.h"
#include "ui/dialogs/LNumberEdit.h"
#include "ui/window/LDialog.h"

#include <cstdint>

class NewImageDialog : public LDialog {
public:
    NewImageDialog();
    // Runs the dialog modally from resource 75; true when it closed with OK.
    bool Run(HWND owner);

    // Fills the name edit when the feature "M4ij" is on (the editor's new-project name); may stay null.
    void (*formatProjectName)(wchar_t* out) = nullptr;
    // Tests: item 118 is made again as under Wine (1) or kept (0); -1 asks IsRunningOnWine.
    static void SetRecreateColourButtonForTesting(int mode);

    // The results (after OK).
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t resolution = 72;
    wchar_t name[260] = {};
    bool useBackgroundColour = true;
    uint8_t alpha = 255;
    ColourSwatch& Swatch() { return m_swatch; }
    // The background as alpha, red, green, blue (alpha in the high byte): the swatch's colour with the
    // trackbar's alpha, or white with alpha 0 for a transparent canvas.
    uint32_t BackgroundArgb() const;
    int Unit() const { return m_unit; }
    double MinimumSize() const { return m_minimum; }
    double MaximumSize() const { return m_maximum; }

    void OnInitDialog() override;
    bool OnOK() override;
    void ShowHelp() override;
    void UpdateControls() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    virtual void OnUnitChanged();
    virtual void UpdatePixelSize();

private:
    void ReadDefaultSize(uint32_t& w, uint32_t& h);
    void SetSizeBounds(double factor);
    void OnSizeTextChanged(bool isWidth);
    void OnResolutionTextChanged();
    void SetAlpha(int value);
    bool CheckSide(bool isWidth, uint32_t pixels, double value, const wchar_t* range);

    ColourSwatch m_swatch;
    LNumberEdit m_widthEdit;
    LNumberEdit m_heightEdit;
    double m_minimum = 1.0;
    double m_maximum = 10000.0;
    int m_unit = 0;
    wchar_t m_lastWidth[260] = {};
    wchar_t m_lastHeight[260] = {};
    wchar_t m_lastResolution[260] = {};
    bool m_updating = false;
};
