// "Create New Banner Ad" (dialog resource 76): a new banner's name, size row and background fill; the
// same fill choice serves the current banner's background ("Select Background", with "Background
// Image" when a canvas size is given and a live preview to the parent) and an element's fill ("Select
// Element Fill").
#pragma once

#include "document/records/PaintValue.h"
#include "newproject/BannerBackgroundChooser.h"
#include "newproject/BannerSizes.h"
#include "panels/ColourSwatch.h"
#include "panels/GradientOptionsDialog.h"
#include "panels/patterns/PatternBrowserDialog.h"
#include "ui/window/LDialog.h"

#include <cstdint>

// Notification to the parent in the image-source mode: wParam points at the current paint (valid only
// during the call).
constexpr int kBannerPreviewCode = 139;
// Passed on from the panels to the parent.
constexpr int kBannerForwardedCode = 153;

class NewBannerDialog : public LDialog {
public:
    // A project width and height, both not 0, offer "Background Image" fitted to that canvas.
    NewBannerDialog(uint32_t projectWidth, uint32_t projectHeight);
    ~NewBannerDialog() override;
    // Runs the dialog modally from resource 76; true when it closed with OK.
    bool Run(HWND owner);

    // Set by the caller before Run.
    bool backgroundOnly = false;
    bool elementFill = false;
    void SetInitialPaint(const PaintValue& paint);
    // Starts on "Background Image" (only with the image source).
    void PreselectImage() { m_preselectImage = true; }

    // The results (after OK): the name typed and the chosen banner row (new-banner mode).
    wchar_t name[260] = {};
    int sizeRow = -1;
    const BannerSize* Size() const { return sizeRow >= 0 ? &kBannerSizes[sizeRow] : nullptr; }
    int ChosenRadio() const { return m_chosen; }
    bool HasImageSource() const { return m_imageSource; }

    // The paint of the chosen radio into out; false when there is none (no picture for "Background
    // Image", no pattern chosen). A picture paint points at the dialog's own picture.
    bool GetBannerPaint(PaintValue& out, bool final);

    ColourSwatch& Swatch() { return m_swatch; }
    GradientOptionsDialog& GradientPanel() { return m_gradient; }
    PatternBrowserDialog& PatternPanel() { return m_pattern; }
    BannerBackgroundChooser& Chooser() { return m_chooser; }
    // Tests: item 113 is made again as under Wine (1) or kept (0); -1 asks IsRunningOnWine.
    static void SetRecreateColourButtonForTesting(int mode);

    void OnInitDialog() override;
    void OnAfterShow() override;
    bool OnOK() override;
    void ShowHelp() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void RemoveRows(int firstId, int lastId, int belowY, int shift);
    void RecreateColourButton();
    void ChooseRadio(int id);
    void SyncFillControls(const PaintValue* paint);
    void ArrangeFillPanels();
    void SendPreview();
    void ResizeClient(int height);
    void PickColour();

    bool m_imageSource;
    uint32_t m_projectWidth;
    uint32_t m_projectHeight;
    bool m_preselectImage = false;
    bool m_hasInitialPaint = false;
    PaintValue m_initialPaint;
    int m_chosen = -1;
    LImage* m_patternImage = nullptr;
    ColourSwatch m_swatch;
    GradientOptionsDialog m_gradient;
    PatternBrowserDialog m_pattern;
    BannerBackgroundChooser m_chooser;
    // The places of the fill group's items and the client height with no panel shown.
    LItemRect m_base[8] = {};
    int m_baseClientHeight = 0;
    int m_clientWidth = 0;
};
