// "Setup Image Tracing Input": the dialog Auto Trace shows before it traces an image in shape mode. It
// denoises and blurs the picture by a detail level, turns it black and white by a threshold, shows the
// result and lets the user move both with sliders. After OK the caller traces the black-and-white
// preview (useBlack) or the processed colour picture. Nothing is kept in the settings.
#pragma once

#include "imaging/LImage.h"
#include "ui/controls/LCustomControl.h"
#include "ui/dialogs/LChildDialog.h"
#include "ui/window/LDialog.h"

#include <cstdint>

class Element;
class LTaskContext;

// Control and command ids of the dialog.
enum : int {
    kTraceDetailLabel = 1001,
    kTraceDetailSlider = 1002,
    kTraceDetailValue = 1003,
    kTraceThresholdLabel = 1004,
    kTraceThresholdSlider = 1005,
    kTraceThresholdValue = 1006,
    kTracePreviewId = 2001,
    kTraceDetailMoved = 2002,
    kTraceDetailChosen = 2003,
    kTraceThresholdMoved = 2004,
    kTraceThresholdChosen = 2005,
    kTraceUseBlackCheck = 2006,
};

// The luma (155 G + 76 R + 25 B) / 256 halfway between the darkest and lightest pixel whose alpha is
// not 0; 127 when there is none. 0 done (threshold written), 1 stopped, 2 for an invalid image.
int FindLumaMidpoint(LImage& image, int* result, LTaskContext& task, uint8_t& threshold);

// Pixels that are not transparent become opaque white above the threshold, else opaque black, in a
// 32-bit B, G, R, A copy of source written to destination; transparent pixels stay. 0, 1 or 2.
int ThresholdImage(LImage& source, LImage& destination, LTaskContext& task, uint8_t threshold);

// Paints the preview image centred over a white checkerboard of 20-pixel squares (which shows
// through transparent pixels); the rest of the window in the dialog's face colour. It draws through
// GDI+, which the plain custom control does not attach.
class TracePreviewWindow : public LGdipCustomControl {
public:
    LImage image; // 32-bit B, G, R, A

    void Paint(LGraphics& graphics) override;
    // Repaints the window, when there is one.
    void Refresh();
};

// The scrolling panel that holds the preview.
class TraceSettingsPanel : public LChildDialog {
public:
    explicit TraceSettingsPanel(TracePreviewWindow& preview) : LChildDialog(true, true), m_preview(preview) {}
    ~TraceSettingsPanel() override;
    void OnInitDialog() override;
    void Layout(int x, int y, int width, int height) override;

private:
    TracePreviewWindow& m_preview;
    bool m_inLayout = false;
};

class TraceSetupDialog : public LDialog {
public:
    float detailScale = 1.0f;
    uint8_t detailLevel = 100;
    uint8_t threshold = 127;
    uint8_t busy = 0;
    uint8_t useBlack = 1;
    LImage processedImage; // denoised and blurred colour picture (format 0)
    TracePreviewWindow preview;

    // source is not owned and must outlive the dialog.
    explicit TraceSetupDialog(LImage& source);
    ~TraceSetupDialog() override;

    // Runs the dialog modally; true after OK.
    bool Run(HWND owner);
    // The picture to trace after OK: the preview when useBlack, else the processed picture.
    LImage& ChosenImage() { return useBlack ? preview.image : processedImage; }

    void OnInitDialog() override;
    void OnDestroy() override;
    void OnAfterShow() override;
    // Takes the check box's state once more, then lets the dialog end.
    bool OnOK() override;
    void OnCommand(WPARAM wparam, int notificationCode) override;
    void Layout(int x, int y, int width, int height) override;
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override;

    // The automatic analysis: threshold from the source, a trial trace of it in black and white (more
    // than 50 regions scale the detail down to 50 / regions), the noise and detail reduction, and the
    // threshold of the result into the preview. 0, 1 or 2.
    int Analyse(LTaskContext& task);
    // Denoises and blurs a copy of the source by the detail into processedImage and the preview.
    int ReduceNoiseAndDetail(LTaskContext& task, int* result, int32_t detail);
    // Thresholds target (or, without one, processedImage into the preview).
    int ApplyThreshold(int* result, LTaskContext& task, uint8_t value, LImage* target);

private:
    void ApplyDetail();
    void ApplyThresholdValue();
    void ShowValue(int id, int value);
    // Ends the busy state; OK or Cancel pressed meanwhile is handled now.
    void EndBusy();

    LImage& m_source;
    TraceSettingsPanel m_panel;
    HWND m_tooltips = nullptr;
    int m_pendingButton = 0; // OK or Cancel that arrived while busy
};

// The Auto Trace entry the editor installs (DocumentServices::traceImage): the set-up dialog over the
// picture, then shape-mode tracing of the picture it prepared. 0 with the filled shapes in *chain, 1
// cancelled or stopped, 2 failed.
int RunAutoTraceSetup(HWND owner, LImage& picture, LTaskContext* progress, Element** chain);
