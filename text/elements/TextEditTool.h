#pragma once
// TextEditTool: the on-canvas editor of a plain or rich text element. It is the shape edit tool's box
// (eight handles that move and resize the element) with a text area inside: a click there enters
// editing mode (caret shown, keys and characters edit the text), a click on the frame body returns to
// box mode (keys and drags move and resize the box). Rich mode edits a RichTextDocument through its
// RichTextEditor, plain mode a PlainTextEditor. The box may be stretched: the text is then drawn at
// scaleX and scaleY over its unscaled box. An empty rich text shows the grey placeholder "Enter text"
// until something is typed. With a bevel, a worker thread renders the bevelled text for the canvas.
//
// The element writes the tool's text, box and scales back into its record (ApplyEditTool); the text
// option panels read and set the format through the setters below. Everything but the preview
// thread's body runs on the user-interface thread.
#include "elements/paths/ShapeEditTool.h"
#include "foundation/memory/LOptionalValue.h"
#include "foundation/threads/LThread.h"
#include "graphics/LColor.h"
#include "imaging/LImage.h"
#include "text/elements/TextImeEvent.h"
#include "text/plain/PlainTextEditor.h"

#include <atomic>
#include <cstdint>

class LWindow;
class RichTextDocument;
class RichTextEditor;
class RichTextElement;
class RichTextProperties;
class StyledText;
class TextEditTool;
struct TextCharFormat;

// The worker that renders the bevelled text of a tool while the user types. It draws its own copy of
// the text taken when it was started, never the document being edited, and writes only the tool's
// preview image and its busy flag.
class TextPreviewThread : public LThread {
public:
    explicit TextPreviewThread(TextEditTool* owner);
    ~TextPreviewThread() override;
    bool IsBusy() const { return busy.load(); }
    // Takes a copy of the tool's text, box, scales and bevel for the next run; false when no copy
    // could be made.
    bool TakeSnapshot();
    void Run() override;

    TextEditTool* tool;
    std::atomic<bool> busy{false};
    StyledText* snapshot = nullptr; // owned
    int32_t horizontalAlign = 0;
    int32_t verticalAlign = 0;
    LRectF box{0, 0, 0, 0}; // unscaled
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float bevel = 0.0f;
};

// What the text tools tell their owner window (WM_APP_NOTIFY_BASE + code): the text, its caret or
// selection changed (or the caret blinked); the input method's composition point (wParam: two int32,
// window pixels); the first finished text asks for the tip at the font colour button (once).
constexpr int kEditorChangeCode = 65;
constexpr int kImePositionCode = 85;
constexpr int kFontColourTipCode = 154;

class TextEditTool : public ShapeEditTool {
public:
    enum Mode : int32_t { kPlainMode = 0, kRichMode = 1 };

    int32_t mode;
    uint8_t resizeStretchesText = 0; // a resize changes the scales (the text is stretched), not the box
    uint8_t pressedInText = 0;
    uint8_t boxMode = 0; // 1 while keys and drags move and resize the box instead of editing the text
    uint8_t shiftLatched = 0;
    uint8_t needsRefresh = 0; // set by Backspace; the kept preview is given up at the next paint
    uint8_t imeSeen = 0;
    uint8_t ignoreNextEnter = 0; // the Enter that ended a composition is not typed
    uint8_t spaceHandled = 0;    // the Space key typed its space; the Space character that follows is ignored
    uint8_t active = 1;          // the canvas's current tool: frame, handles and caret are shown
    uint8_t placeholderShown = 0;
    uint8_t renderingForExport = 0;
    uint8_t hasShadow = 0;
    uint8_t groupScaling = 0;        // between BeginScaling and EndScaling
    uint8_t stretchSetting = 0;      // resizeStretchesText before BeginScaling
    LColor placeholderColor{0, 255}; // the colour the text had before the placeholder took over
    LRectF unscaledBounds{0, 0, 0, 0};
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float shadowMargin = 0.0f;
    uint32_t previousSelection[2] = {0, 0};
    LWindow* ownerWindow = nullptr;
    LOptionalValue bevelSize;
    PlainTextEditor plainEditor;
    RichTextDocument* document = nullptr; // owned; rich mode only
    RichTextEditor* editor = nullptr;     // owned; rich mode only
    LImage preview;
    LImage previousPreview;
    TextPreviewThread* previewThread = nullptr;

    // A tool for the element in the mode, with the document's alignments (rich mode).
    TextEditTool(Element* element, int32_t toolMode, int32_t horizontalAlign, int32_t verticalAlign);
    ~TextEditTool() override;

    // The window that receives the editor's change notifications (65) and its input-method position (85).
    void SetOwnerWindow(LWindow* window);
    // A rich text's tool types into its text unless keys and drags move its box.
    bool IsEditing() const override { return mode == kRichMode && !boxMode; }
    // The box with its scales and rotation, the margins, the bevel and shadow, the alignments and the
    // text as the fresh tool of the same kind has them (rich text with its formats and spacing), also
    // while typing: the caret and selection stay where they were, held within the text. Refused while
    // a group resize stretches the text.
    bool FollowElementTool(Tool& fresh) override;

    // --- box and scale ---
    // The unscaled box and the scale factors; the tool's bounds are the box scaled.
    void SetBoundsAndScale(const LRectF& box, float sx, float sy);
    void GetScaleFactors(float& sx, float& sy) const override;
    // The box before scaling, with the two scales.
    LRectF GetBoundsAndScale(float& sx, float& sy) const override;
    float GetMargin() const override { return shadowMargin; }
    void UpdateUnscaledBounds();
    // The scales from the bounds over the unscaled box; the text box follows.
    void RescaleFromBounds();
    // A resize by the multiple-selection tool stretches the text: the scales follow every new box
    // until EndScaling, which restores the tool's own resize setting. Otherwise a new box moves the
    // text box with it.
    void BeginScaling() override;
    void EndScaling() override;
    void SetBounds(const LRectF& box, bool keepAsStart) override;
    void SetShadowMargin(float value);
    void SetBevelSize(float size);
    void ClearBevelSize();

    // --- input (canvas units) ---
    // 14 inside the text area, else the handle hit of the box (1 to 8 handles, 9 frame body, 0 none).
    int32_t HitTestText(float x, float y) const;
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;
    // The virtual key, optionally with the rich editor's Ctrl and Shift bits; otherwise the keyboard's.
    bool OnKeyDown(int virtualKey, bool& needsRedraw, bool& changedOut) override;
    bool OnChar(int character) override;
    void OnImeEvent(const ImeEventRecord& event);
    void SetDefaultCursor() override;

    // --- drawing (canvas units) ---
    // The frame and handles (or the drag outline), then the text.
    void PaintFrame(LGraphics& graphics) override;
    void PaintContent(LGraphics& graphics);
    void RenderForExport(LGraphics& graphics);
    void StartPreview();
    void PaintPreview(LGraphics& graphics, float x, float y, float zoom);

    // --- text ---
    bool IsTextEmpty() const;
    bool HasSelection() const;
    void DeleteChar(bool backward);
    // Plain mode: the text.
    const wchar_t* GetText() const { return plainEditor.text.Text(); }
    // Plain mode: the element's text; rich mode: the whole text is replaced in the pending format.
    void PutText(const wchar_t* text);
    // Rich mode: a new copy of the whole text with its formats (the caller deletes it); null in plain mode.
    StyledText* CopyStyledText() const;
    // Rich mode: replaces the selection (at the end: appends) with the text in the pending format.
    void ReplaceSelection(const wchar_t* text);
    void ClearPlaceholder();
    void EndEditing();
    bool SelectionFormatChanged();

    // --- format ---
    // The format at the caret (the colour before the placeholder while it is shown).
    void GetCharFormat(TextCharFormat& out);
    // The whole format of the text panel: size in points, colour with alpha.
    void ApplyTextFormat(const wchar_t* face, int32_t size, LColor colour, bool bold, bool underline, bool italic,
                         int32_t horizontalAlign, int32_t verticalAlign);
    void SetFontName(const wchar_t* face);
    void SetFontSize(int32_t points);
    void SetBold(bool on);
    void SetItalic(bool on);
    void SetUnderline(bool on);
    void SetHorizontalAlign(int32_t align);
    void SetVerticalAlign(int32_t align);
    void SetLeading(int32_t value);
    void SetKerning(int32_t value);
    void SetTracking(int32_t value);
    // Plain text: the tool's colour (with its alpha), which the element takes when the tool is applied.
    // Rich text: the pending format, the selected characters and the colour the placeholder gives back.
    void SetTextColour(LColor colour);
    // Plain text: the tool's alpha, taken by the element as above. Rich text: the pending format and
    // each colour run of the selection keep their colours with the new alpha.
    void SetTextOpacity(uint8_t alpha);

    // Exports the document into runs: the record's runs are replaced (and the element named after its
    // text unless the user named it). True when the runs differ from the record's, or force is set
    // with text present, or the positioned runs were rebuilt. The placeholder is never written.
    bool WriteRunsToRecord(RichTextElement& element, RichTextProperties& record, bool force);

private:
    bool RichKeyDown(int key, bool ctrl, bool shift, bool& needsRedraw, bool& changedOut);
    bool PlainKeyDown(int key, bool ctrl, bool shift, bool& needsRedraw, bool& changedOut);
    void InstallPlaceholder();
    // The text box in the editor's units: the bounds over the scales.
    LRectF UnscaledBox() const;
    void FollowBounds();
    LPointF ToTextPoint(float x, float y) const;
    // The selection range, or with the placeholder shown all of it; false when neither.
    bool FormatRange(uint32_t& start, uint32_t& end) const;
    // A space typed and deleted again: the pending format becomes the runs of an empty text.
    void SeedEmptyText();
    // Bold, italic or underline on or off: the plain editor's flag, or the pending format and the range.
    void SetStyleFlag(bool on, uint8_t PlainTextEditor::*plainFlag, void (RichTextEditor::*setPending)(uint8_t),
                      void (RichTextDocument::*setRange)(uint8_t, uint32_t, uint32_t));
    void FreePreviews();
};
