#include "trace/TraceSetupDialog.h"

#include "document/bases/Element.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/TaskResult.h"
#include "graphics/LGraphics.h"
#include "trace/ImageTracing.h"
#include "trace/ProgressSubRange.h"
#include "trace/TileTracer.h"
#include "trace/TraceDenoising.h"
#include "ui/dialogs/ScopedProgressDialog.h"

#include <commctrl.h>

namespace {

constexpr uint32_t kMaxTrialRegions = 50;
constexpr uint32_t kCountedPixelsPerStopCheck = 2500;
constexpr int kCheckerSquare = 20;

uint32_t LumaOf(uint32_t pixel)
{
    const uint32_t b = pixel & 0xFF, g = (pixel >> 8) & 0xFF, r = (pixel >> 16) & 0xFF;
    return (155 * g + 76 * r + 25 * b) / 256;
}

// A format-0 copy of the source; false when it cannot be made.
bool CopyAsBgra(LImage& source, LImage& copy)
{
    if (!source.IsValid())
        return false;
    copy.Create(0, source.format.width, source.format.height);
    return copy.IsValid() && copy.GetPixels() &&
           LImage::CopyRect(source, copy, 0, 0, 0, 0, source.format.width, source.format.height) == 0;
}

// Walks the pixels of a format-0 image whose alpha is not 0, with the progress and stop checks of the
// dialog's steps: progress after every width-many counted pixels, a stop check every 2500.
template <typename Visit>
int ForCountedPixels(LImage& image, LTaskContext& task, Visit visit)
{
    uint8_t* pixels = image.GetPixels();
    if (!pixels)
        return kTaskFailed;
    const int32_t width = image.format.width, height = image.format.height;
    const double total = static_cast<double>(width) * height;
    uint64_t counted = 0;
    for (int32_t y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels + size_t(y) * image.rowStride0);
        for (int32_t x = 0; x < width; ++x) {
            if ((row[x] >> 24) == 0)
                continue;
            visit(row[x]);
            ++counted;
            if (counted % uint64_t(width) == 0)
                task.SetProgress(static_cast<double>(counted) / total);
            if (counted % kCountedPixelsPerStopCheck == 0 && task.IsStopRequested())
                return kTaskStopped;
        }
    }
    return kTaskDone;
}

} // namespace

int FindLumaMidpoint(LImage& image, int* result, LTaskContext& task, uint8_t& threshold)
{
    LImage copy;
    LImage* walked = &image;
    if (!image.IsValid())
        return FinishTraceStep(result, kTaskFailed);
    if (image.format.format != 0) {
        if (!CopyAsBgra(image, copy))
            return FinishTraceStep(result, kTaskFailed);
        walked = &copy;
    }
    uint32_t lowest = 255, highest = 0;
    const int walkedResult = ForCountedPixels(*walked, task, [&](uint32_t pixel) {
        const uint32_t luma = LumaOf(pixel);
        if (luma < lowest)
            lowest = luma;
        if (luma > highest)
            highest = luma;
    });
    if (walkedResult != kTaskDone)
        return FinishTraceStep(result, walkedResult);
    threshold = static_cast<uint8_t>((lowest + highest) / 2);
    return FinishTraceStep(result, kTaskDone);
}

int ThresholdImage(LImage& source, LImage& destination, LTaskContext& task, uint8_t threshold)
{
    LImage copy;
    if (!CopyAsBgra(source, copy))
        return kTaskFailed;
    const int walked = ForCountedPixels(copy, task, [threshold](uint32_t& pixel) {
        pixel = LumaOf(pixel) > threshold ? 0xFFFFFFFFu : 0xFF000000u;
    });
    if (walked != kTaskDone)
        return walked;
    destination.TakeFrom(copy);
    return destination.IsValid() ? kTaskDone : kTaskFailed;
}

void TracePreviewWindow::Paint(LGraphics& graphics)
{
    RECT client = {};
    GetClientRect(m_window, &client);
    // The window's whole area is painted here (the control erases no background).
    graphics.FillRectColourI(GetSysColor(COLOR_BTNFACE), 0, 0, client.right, client.bottom);
    if (!image.IsValid())
        return;
    const int width = image.format.width, height = image.format.height;
    const int x = client.right > width ? (client.right - width) / 2 : 0;
    const int y = client.bottom > height ? (client.bottom - height) / 2 : 0;
    graphics.FillCheckerboard(x, y, width, height, kCheckerSquare);
    graphics.DrawImageAtPoint(image, x, y, LGraphics::QualityNearest);
}

void TracePreviewWindow::Refresh()
{
    if (m_window)
        InvalidateRect(m_window, nullptr, FALSE);
}

TraceSettingsPanel::~TraceSettingsPanel() = default;

void TraceSettingsPanel::OnInitDialog()
{
    LCustomControl::RegisterWindowClass();
    CreateChildControl(L"", kTracePreviewId, L"LPC", WS_CHILD | WS_VISIBLE, 0);
    m_preview.AttachToDialogItem(this, kTracePreviewId);
}

void TraceSettingsPanel::Layout(int x, int y, int width, int height)
{
    // The content is the preview's size, at least the panel's (the preview centres a smaller picture).
    // Showing or hiding a scroll bar lays the panel out again: that second pass changes nothing.
    if (m_inLayout)
        return;
    m_inLayout = true;
    int contentWidth = m_preview.image.IsValid() ? m_preview.image.format.width : width;
    int contentHeight = m_preview.image.IsValid() ? m_preview.image.format.height : height;
    if (contentWidth < width)
        contentWidth = width;
    if (contentHeight < height)
        contentHeight = height;
    SetContentSize(contentWidth, contentHeight);
    MoveItem(kTracePreviewId, x - ScrollX(), y - ScrollY(), contentWidth, contentHeight);
    m_inLayout = false;
}

TraceSetupDialog::TraceSetupDialog(LImage& source) : m_source(source), m_panel(preview)
{}

TraceSetupDialog::~TraceSetupDialog()
{
    if (m_window && IsWindow(m_window))
        DestroyWindow(m_window);
}

bool TraceSetupDialog::Run(HWND owner)
{
    // The preview starts as the picture over white.
    LImage copy;
    if (!CopyAsBgra(m_source, copy))
        return false;
    LImage white;
    white.Create(0, copy.format.width, copy.format.height);
    if (!white.IsValid() || white.Fill(0xFFFFFFFFu) != 0)
        return false;
    LImage::DrawOverStraight(copy, white, 0, 0, copy.format.width, copy.format.height);
    preview.image.TakeFrom(white);
    return DoModal(owner);
}

void TraceSetupDialog::OnInitDialog()
{
    SetText(L"Setup Image Tracing Input");
    SetContextHelpStyle(false);
    m_panel.Create(m_window);
    CreateLabel(L"Detail:", kTraceDetailLabel);
    CreateSliderEx(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, kTraceDetailSlider);
    CreateLabel(L"", kTraceDetailValue);
    CreateLabel(L"Color Reduction:", kTraceThresholdLabel);
    CreateSliderEx(WS_CHILD | WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS, kTraceThresholdSlider);
    CreateLabel(L"", kTraceThresholdValue);
    CreateCheckBox(L"Use black for the trace output", kTraceUseBlackCheck);
    CreateOkCancelButtons();
    SetSliderRange(kTraceDetailSlider, 0, 100);
    SetSliderPos(kTraceDetailSlider, detailLevel);
    ShowValue(kTraceDetailValue, detailLevel);
    SetSliderRange(kTraceThresholdSlider, 0, 255);
    SetSliderPos(kTraceThresholdSlider, threshold);
    ShowValue(kTraceThresholdValue, threshold);
    SetChecked(kTraceUseBlackCheck, useBlack != 0);
    AddTooltip(m_tooltips, kTraceDetailSlider, L"Adjust image detail");
    AddTooltip(m_tooltips, kTraceThresholdSlider, L"Adjust colors used for image");

    // Client: 80 characters wide; the panel 25 lines high, two slider rows, the check box, the buttons.
    const int margin = DialogUnitsToPixelsY(7);
    const int row = DialogUnitsToPixelsY(15);
    const int check = DialogUnitsToPixelsY(10);
    const int gap = DialogUnitsToPixelsY(4);
    const int buttons = DialogUnitsToPixelsY(14);
    const int height =
            margin + CharHeightsToPixels(25) + margin + 2 * row + gap + gap + check + margin + buttons + margin;
    SetClientSize(CharWidthsToPixels(80), height);
    const SIZE client = GetClientSize();
    Layout(0, 0, client.cx, client.cy);
    CentreOnParent();
}

void TraceSetupDialog::Layout(int x, int y, int width, int height)
{
    const int margin = DialogUnitsToPixelsX(7);
    const int marginY = DialogUnitsToPixelsY(7);
    const int row = DialogUnitsToPixelsY(15);
    const int gap = DialogUnitsToPixelsX(4);
    const int gapY = DialogUnitsToPixelsY(4);
    const int panelHeight = CharHeightsToPixels(25);
    if (m_panel.Handle()) {
        MoveWindow(m_panel.Handle(), x + margin, y + marginY, width - 2 * margin, panelHeight, TRUE);
        m_panel.Layout(0, 0, width - 2 * margin, panelHeight);
    }
    int top = y + marginY + panelHeight + marginY;
    const int labelWidth = width / 5;
    const int sliderWidth = width / 3;
    SIZE number = {};
    HDC dc = GetDC(m_window);
    if (dc) {
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(m_window, WM_GETFONT, 0, 0)));
        GetTextExtentPoint32W(dc, L"255", 3, &number);
        SelectObject(dc, old);
        ReleaseDC(m_window, dc);
    }
    const int rows[2][3] = {{kTraceDetailLabel, kTraceDetailSlider, kTraceDetailValue},
                            {kTraceThresholdLabel, kTraceThresholdSlider, kTraceThresholdValue}};
    for (const auto& ids : rows) {
        MoveItem(ids[0], x + margin, top, labelWidth, row);
        MoveItem(ids[1], x + margin + labelWidth + gap, top, sliderWidth, row);
        MoveItem(ids[2], x + margin + labelWidth + gap + sliderWidth + gap, top, number.cx + gap, row);
        top += row;
    }
    MoveItem(kTraceUseBlackCheck, x + margin, top + gapY, width - 2 * margin, DialogUnitsToPixelsY(10));
    PlaceStandardButtons(x, y, width, height);
}

void TraceSetupDialog::OnDestroy()
{
    if (m_tooltips) {
        DestroyWindow(m_tooltips);
        m_tooltips = nullptr;
    }
}

INT_PTR TraceSetupDialog::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    // The sliders report through scroll messages: every move gives the "moved" command, the end of a
    // drag (or of a key or click step) the "chosen" one.
    if (message == WM_HSCROLL && lparam) {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
        const bool ended = LOWORD(wparam) == TB_ENDTRACK;
        if (id == kTraceDetailSlider)
            OnCommand(ended ? kTraceDetailChosen : kTraceDetailMoved, 0);
        else if (id == kTraceThresholdSlider)
            OnCommand(ended ? kTraceThresholdChosen : kTraceThresholdMoved, 0);
        return TRUE;
    }
    return LDialog::HandleMessage(message, wparam, lparam);
}

void TraceSetupDialog::ShowValue(int id, int value)
{
    wchar_t text[16];
    wsprintfW(text, L"%u", static_cast<unsigned>(value));
    SetItemText(id, text);
}

void TraceSetupDialog::OnAfterShow()
{
    busy = 1;
    int analysed = kTaskFailed;
    {
        ScopedProgressDialog progress(m_window, L"Image Settings");
        analysed = Analyse(progress);
        if (progress.IsStopRequested())
            analysed = kTaskStopped;
    }
    if (analysed != kTaskDone) {
        busy = 0;
        End(2);
        return;
    }
    SetSliderPos(kTraceThresholdSlider, threshold);
    ShowValue(kTraceThresholdValue, threshold);
    if (m_panel.Handle())
        m_panel.Layout(0, 0, m_panel.GetClientWidth(), m_panel.GetClientHeight());
    EndBusy();
}

bool TraceSetupDialog::OnOK()
{
    useBlack = IsChecked(kTraceUseBlackCheck) ? 1 : 0;
    return true;
}

void TraceSetupDialog::EndBusy()
{
    busy = 0;
    const int pending = m_pendingButton;
    m_pendingButton = 0;
    if (pending)
        LDialog::OnCommand(static_cast<WPARAM>(pending), 0);
}

int TraceSetupDialog::Analyse(LTaskContext& task)
{
    task.SetStatusText(L"Analyzing Image", 0);
    {
        LProgressRange range(&task, 0.0, 0.05);
        const int found = FindLumaMidpoint(m_source, nullptr, range, threshold);
        if (found != kTaskDone)
            return found;
    }
    LImage blackAndWhite;
    {
        LProgressRange range(&task, 0.05, 0.1);
        const int made = ThresholdImage(m_source, blackAndWhite, range, threshold);
        if (made != kTaskDone)
            return made;
    }
    {
        LProgressRange range(&task, 0.15, 0.15);
        TraceRequest request;
        request.detail = -1;
        request.shapeMode = 1;
        request.image = &blackAndWhite;
        TracedRegionList regions;
        const int traced = TraceImageWhole(blackAndWhite, nullptr, range, request, regions);
        if (traced != kTaskDone)
            return traced;
        const uint32_t count = regions.Count();
        if (count > kMaxTrialRegions)
            detailScale = static_cast<float>(kMaxTrialRegions) / static_cast<float>(count);
    }
    {
        LProgressRange range(&task, 0.3, 0.55);
        const int reduced =
                ReduceNoiseAndDetail(range, nullptr, static_cast<int32_t>(RoundFloat(detailLevel * detailScale)));
        if (reduced != kTaskDone)
            return reduced;
    }
    task.SetStatusText(L"Finalizing Image Settings", 0);
    {
        LProgressRange range(&task, 0.85, 0.05);
        const int found = FindLumaMidpoint(processedImage, nullptr, range, threshold);
        if (found != kTaskDone)
            return found;
    }
    LProgressRange range(&task, 0.9, 0.1);
    return ApplyThreshold(nullptr, range, threshold, nullptr);
}

int TraceSetupDialog::ReduceNoiseAndDetail(LTaskContext& task, int* result, int32_t detail)
{
    LImage copy;
    copy.Create(5, m_source.format.width, m_source.format.height);
    if (!copy.IsValid() || !copy.GetPixels() ||
        LImage::CopyRect(m_source, copy, 0, 0, 0, 0, m_source.format.width, m_source.format.height) != 0)
        return FinishTraceStep(result, kTaskFailed);
    task.SetStatusText(L"Applying Noise Reduction", 0);
    {
        LProgressRange range(&task, 0.0, 0.85);
        const int denoised = DenoiseForTracing(range, copy);
        if (denoised != kTaskDone)
            return FinishTraceStep(result, denoised);
    }
    if (task.IsStopRequested())
        return FinishTraceStep(result, kTaskStopped);
    task.SetStatusText(L"Reducing Detail", 0);
    {
        LProgressRange range(&task, 0.85, 0.15);
        const int blurred = BlurForDetail(range, copy, detail);
        if (blurred != kTaskDone)
            return FinishTraceStep(result, blurred);
    }
    LImage processed;
    if (!CopyAsBgra(copy, processed))
        return FinishTraceStep(result, kTaskFailed);
    LImage shown;
    if (!CopyAsBgra(processed, shown))
        return FinishTraceStep(result, kTaskFailed);
    if (task.IsStopRequested())
        return FinishTraceStep(result, kTaskStopped);
    processedImage.TakeFrom(processed);
    preview.image.TakeFrom(shown);
    preview.Refresh();
    task.SetProgress(1.0);
    return FinishTraceStep(result, kTaskDone);
}

int TraceSetupDialog::ApplyThreshold(int* result, LTaskContext& task, uint8_t value, LImage* target)
{
    LImage& source = target ? *target : processedImage;
    LImage made;
    const int done = ThresholdImage(source, made, task, value);
    if (done != kTaskDone)
        return FinishTraceStep(result, done);
    if (target) {
        target->TakeFrom(made);
    } else {
        preview.image.TakeFrom(made);
        preview.Refresh();
    }
    return FinishTraceStep(result, kTaskDone);
}

void TraceSetupDialog::ApplyDetail()
{
    const int position = GetSliderPos(kTraceDetailSlider);
    int done = kTaskFailed;
    {
        ScopedProgressDialog progress(m_window, L"Image Settings");
        {
            LProgressRange range(&progress, 0.0, 0.9);
            done = ReduceNoiseAndDetail(range, nullptr, static_cast<int32_t>(RoundFloat(position * detailScale)));
        }
        if (done == kTaskDone) {
            LProgressRange range(&progress, 0.9, 0.1);
            done = ApplyThreshold(nullptr, range, threshold, nullptr);
        }
    }
    if (done != kTaskDone) {
        SetSliderPos(kTraceDetailSlider, detailLevel);
        ShowValue(kTraceDetailValue, detailLevel);
        return;
    }
    detailLevel = static_cast<uint8_t>(position);
}

void TraceSetupDialog::ApplyThresholdValue()
{
    const int position = GetSliderPos(kTraceThresholdSlider);
    int done = kTaskFailed;
    {
        ScopedProgressDialog progress(m_window, L"Image Settings");
        LProgressRange range(&progress, 0.0, 0.9);
        done = ApplyThreshold(nullptr, range, static_cast<uint8_t>(position), nullptr);
    }
    if (done != kTaskDone) {
        SetSliderPos(kTraceThresholdSlider, threshold);
        ShowValue(kTraceThresholdValue, threshold);
        return;
    }
    threshold = static_cast<uint8_t>(position);
}

void TraceSetupDialog::OnCommand(WPARAM wparam, int notificationCode)
{
    const int id = LOWORD(wparam);
    if (busy) {
        // The progress window disables the dialog while it works; a press that still arrives (a
        // posted one) is handled when the work is over.
        if (id == IDOK || id == IDCANCEL)
            m_pendingButton = id;
        return;
    }
    switch (id) {
    case kTraceDetailMoved:
        ShowValue(kTraceDetailValue, GetSliderPos(kTraceDetailSlider));
        return;
    case kTraceThresholdMoved:
        ShowValue(kTraceThresholdValue, GetSliderPos(kTraceThresholdSlider));
        return;
    case kTraceDetailChosen:
        busy = 1;
        ReleaseCapture();
        ApplyDetail();
        EndBusy();
        return;
    case kTraceThresholdChosen:
        busy = 1;
        ReleaseCapture();
        ApplyThresholdValue();
        EndBusy();
        return;
    case kTraceUseBlackCheck:
        useBlack = IsChecked(kTraceUseBlackCheck) ? 1 : 0;
        return;
    default:
        LDialog::OnCommand(wparam, notificationCode);
    }
}

int RunAutoTraceSetup(HWND owner, LImage& picture, LTaskContext* progress, Element** chain)
{
    if (!chain)
        return kTaskFailed;
    TraceSetupDialog dialog(picture);
    if (!dialog.Run(owner))
        return kTaskStopped;
    LNullTaskContext silent;
    LTaskContext& task = progress ? *progress : silent;
    LImage& chosen = dialog.ChosenImage();
    TraceRequest request;
    request.detail = -1;
    request.image = &chosen;
    Element* shapes = nullptr;
    const int traced = TracePaths(task, request, chosen, shapes);
    if (traced != kTaskDone) {
        DeleteTracedElements(shapes);
        return traced;
    }
    *chain = shapes;
    return kTaskDone;
}
