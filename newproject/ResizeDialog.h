// "Resize Image" (dialog resource 73): a new width and height for the project in one of five units,
// optionally keeping its proportions, and a new resolution in the physical units. Sizes that the
// memory rule refuses are shrunk with a balloon and must be confirmed with OK again.
#pragma once

#include "ui/dialogs/LNumberEdit.h"
#include "ui/window/LDialog.h"

#include <cstdint>

class Project;

class ResizeDialog : public LDialog {
public:
    explicit ResizeDialog(const Project& project);
    // Runs the dialog modally over the owner; true when it closed with OK.
    bool Run(HWND owner);

    // The result in pixels and pixels per inch (valid after OK).
    uint32_t width;
    uint32_t height;
    uint32_t resolution;

    int Unit() const { return m_unit; }

    void OnInitDialog() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    bool OnOK() override;
    void ShowHelp() override;

private:
    void ApplyUnit(int unit);
    // The edits show the pixel size in the current unit.
    void ShowSize();
    double PixelsPerUnit(bool forWidth) const;
    double ToUnit(uint32_t pixels, bool forWidth) const;
    uint32_t FromUnit(double value, bool forWidth) const;
    void OnSizeTextChanged(bool isWidth);
    void OnResolutionChanged();
    void KeepAspect();
    void Reset();

    uint32_t m_projectWidth;
    uint32_t m_projectHeight;
    uint32_t m_projectResolution;
    double m_ratio;
    int m_unit = 0;
    double m_lastWidth = 0.0;
    double m_lastHeight = 0.0;
    bool m_updating = false;
    LNumberEdit m_widthEdit;
    LNumberEdit m_heightEdit;
};
