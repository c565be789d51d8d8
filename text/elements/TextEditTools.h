#pragma once
// The edit tools of the text kinds as the elements see them: what an element hands its tool when it
// is selected and takes back afterwards. TextEditTool holds a plain text, or a rich-text document
// with its editor, in a box shown at the element's scale factors and rotation; CurvedTextEditTool
// holds a baseline, runs and a font. The canvas input on top of them belongs to the drawing tools.
#include "document/elements/Tool.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LOptionalValue.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"
#include "text/elements/TextRun.h"
#include "ui/window/DeferredCall.h"

#include <cstdint>

class EditablePath;
class RichTextDocument;
class RichTextEditor;
class RichTextElement;
class RichTextProperties;
struct TextCharFormat;

class TextEditTool : public Tool {
public:
    enum Mode : int32_t { kPlainMode = 0, kRichMode = 1 };

    int32_t mode;
    RichTextDocument* document = nullptr; // owned; rich mode only
    RichTextEditor* editor = nullptr;     // owned; rich mode only
    LString plainText;                    // plain mode
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    uint8_t hasShadow = 0;
    uint8_t resizeStretchesText = 0; // a resize fits erase strokes to the new box instead of moving them
    uint8_t previewRunning = 0;
    float shadowMargin = 0.0f;
    LOptionalValue bevelSize;

    // A tool for the element in the mode, with the document's alignments (rich mode).
    TextEditTool(Element* element, int32_t toolMode, int32_t horizontalAlign, int32_t verticalAlign);
    ~TextEditTool() override;

    // The unscaled box and the scale factors; the tool's bounds are the box scaled.
    void SetBoundsAndScale(const LRectF& box, float sx, float sy);
    void GetScaleFactors(float& sx, float& sy) const override;
    LRectF GetBoundsAndScale(float& sx, float& sy) const override;

    // Plain mode: the text.
    void PutText(const wchar_t* text);
    const wchar_t* GetText() const { return plainText.Text(); }

    // Rich mode: the format of what is typed next (size in whole units), and the document's alignment.
    void ApplyTextFormat(const wchar_t* face, int32_t size, LColor colour, bool bold, bool underline, bool italic,
                         int32_t horizontalAlign, int32_t verticalAlign);
    // Rich mode: replaces the selection (at the end: appends) with the text in the pending format.
    void ReplaceSelection(const wchar_t* text);
    // The format at the caret; the format of an empty document without one.
    void GetCharFormat(TextCharFormat& out);

    void SetBevelSize(float size) { bevelSize.Set(size); }
    void ClearBevelSize() { bevelSize.Clear(); }
    void StartPreview() { previewRunning = 1; }
    void SetShadowMargin(float margin) { shadowMargin = margin; }

    // Exports the document into runs: the record's runs are replaced (and the element named after its
    // text unless the user named it). True when the runs differ from the record's, or force is set
    // with text present, or the positioned runs were rebuilt.
    bool WriteRunsToRecord(RichTextElement& element, RichTextProperties& record, bool force);
};

class CurvedTextEditTool : public Tool {
public:
    EditablePath* path = nullptr; // owned
    TextRun* runs = nullptr;      // owned
    TextRun font;                 // the format typed text takes when there are no runs
    float shadowMargin = 0.0f;
    float displayedRotation = 0.0f; // the record's accumulated rotation, shown; the tool's own is pending

    explicit CurvedTextEditTool(Element* element);
    ~CurvedTextEditTool() override;

    // The caret's blink while the text is edited: every 500 ms the caret is shown or hidden and the
    // canvas window is told (notification 65), until StopCaretBlink or the tool's end.
    bool StartCaretBlink(HWND canvas);
    void StopCaretBlink() { m_caretBlink.Cancel(); }
    bool IsCaretShown() const { return m_caretShown; }

    // A copy of the path becomes the tool's (null: none); the bounds follow it.
    void SetPath(const EditablePath* baseline, int32_t flag1, int32_t flag2);
    // Copies of the runs replace the tool's.
    void SetRuns(const TextRun* list);
    void SetFont(const wchar_t* face, int32_t size, float outlineWidth, bool bold, bool underline, bool italic);
    void SetShadowMargin(float margin) { shadowMargin = margin; }

private:
    static constexpr UINT kCaretBlinkMs = 500;
    static constexpr int kCaretBlinkNotification = 65;
    void BlinkCaret();

    bool m_caretShown = false;
    DeferredCall m_caretBlink{CallOwnerMethod<CurvedTextEditTool, &CurvedTextEditTool::BlinkCaret>, kCaretBlinkMs};
};
