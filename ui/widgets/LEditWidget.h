// LEditWidget: the single-line text field of the widget toolkit (the search window's keyword field).
// It keeps its content, caret and selection (EditBuffer), scrolls horizontally so that the caret stays
// visible (EditLayout), blinks the caret every 530 ms while it has the focus, shows a grey cue text
// while empty, edits with the keyboard and the clipboard, shows input-method composition text, and
// notifies its parent after every change the user makes.
#pragma once

#include "ui/controls/CaretBlinkTimer.h"
#include "graphics/LGraphics.h"
#include "ui/widgets/EditBuffer.h"
#include "ui/widgets/EditLayout.h"
#include "ui/widgets/LTextWidget.h"

#include "foundation/text/LString.h"

constexpr int32_t kEditWidgetId = 2001;
constexpr UINT kCaretBlinkMs = 530;

// Events of input-method composition.
constexpr uint32_t kEvCompositionChar = 0x981A;
constexpr uint32_t kEvCompositionEnded = 0x9419;

// Requests of the edit widget beyond the text family's.
constexpr uint32_t kReqSetCue = 0x0A000404;
constexpr uint32_t kReqContentLength = 0x0C000BD1;
constexpr uint32_t kReqCaretRect = 0x1000010B;
constexpr uint32_t kReqSetReadOnly = 0x1A000BD3;
constexpr uint32_t kReqContentObject = 0x24000401;
constexpr uint32_t kReqSetContentObject = 0x26000401;

class LEditWidget : public LClickableTextWidget, private CaretBlinkOwner, private EditTextMetrics {
public:
    LEditWidget(LContainerWidget* parent, int32_t id = kEditWidgetId);
    ~LEditWidget() override;

    void Draw(LGraphics& graphics) override;
    int HandleRequest(WidgetRequest request) override;
    int HandleEvent(WidgetEvent event) override;
    void OnDestroying() override;

    // A key value with the modifier bits (Ctrl 0x20000, Shift 0x40000) of a key press or key down.
    virtual int OnKey(WidgetEvent event);
    // A UTF-16 unit; Tab, Shift+Tab and Enter are left to the host window (result 0).
    virtual int OnChar(WidgetEvent event);
    // One character of the text being composed.
    virtual int OnComposition(WidgetEvent event);
    // Puts the selected characters on the clipboard (nothing is cut).
    virtual void CopySelection();
    // The content.
    virtual const LString& GetText() const { return m_buffer.text; }

    const EditBuffer& Buffer() const { return m_buffer; }
    const EditLayout& View() const { return m_layout; }
    const LString& Cue() const { return m_cue; }
    const LString& Composition() const { return m_composition; }
    bool IsCaretShown() const { return m_caretShown != 0; }
    bool IsBlinking() const { return IsCaretBlinkTimerRunning(this); }
    // Measures with the given widths instead of the widget's font (null goes back to the font).
    void SetMetricsForTesting(const EditTextMetrics* metrics) { m_testMetrics = metrics; }

private:
    // CaretBlinkOwner.
    HWND CaretWindow() const override { return m_caretWindow; }
    void ToggleCaretShown() override { m_caretShown = m_caretShown ? 0 : 1; }
    void NotifyCaretChange() override { InvalidateRect(CaretRect()); }
    // EditTextMetrics over the widget's font (anti-aliased, no ClearType).
    float TextWidth(const wchar_t* text, uint32_t count) const override;
    const EditTextMetrics& Metrics() const { return m_testMetrics ? *m_testMetrics : *this; }

    // The layout's rectangle and alignment follow the widget's.
    void SyncLayout();
    LRectF CaretRect() const;
    // Runs the view side of a caret move after the buffer changed: old caret repainted, scrolling,
    // caret shown and its blink restarted, the selection highlight recomputed; then the text repainted
    // and the parent notified as the effect says.
    void AfterEdit(const EditBuffer& before, const EditEffect& effect);
    void MoveCaretTo(uint32_t index, bool extend);
    void Paste();
    void FocusLost();
    void FocusGained();
    int SetContent(const wchar_t* text, bool onlyWhenDifferent);
    void DrawContent(LGraphics& graphics, bool enabled);

    LString m_composition;
    EditBuffer m_buffer;
    LString m_cue;
    EditLayout m_layout;
    uint8_t m_caretShown = 0;
    float m_compositionEndX = 0.0f;
    HWND m_caretWindow = nullptr;
    COLORREF m_selectionColour = 0xFF901E;
    COLORREF m_cueColour = 0xCDCDCD;
    LTextRenderOptions m_measuring{1, 0};
    mutable LTextMeasurer* m_measurer = nullptr; // made on first use for the font it measures in
    mutable LFontDesc m_measuredFont;
    const EditTextMetrics* m_testMetrics = nullptr;
};

LEditWidget* CreateEditWidget(LContainerWidget* container);
