#pragma once
// CurvedTextEditTool ("pathtext", kind 13): edits a curved text on the canvas, its baseline and the
// text set along it. The text has a caret and a selection counted in glyphs; typing, deleting and
// formatting split and join the runs. The whole curve moves, scales from a corner (the font grows
// with a curve made much larger) and turns on the rotation handle. The baseline's anchors and handles
// are edited by the path widget it derives from (dragged, deleted one by one: a curve keeps at least
// two), whose own undo list takes those edits back; the tool's baseline follows the widget's path after
// each. The caret blinks on a hidden window's timer and every blink tells the owner window
// (notification 65).
#include "document/pathtools/BezierTool.h"
#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"
#include "text/elements/TextImeEvent.h"
#include "text/elements/TextRun.h"
#include "text/path/BaselinePath.h"
#include "ui/window/DeferredCall.h"

#include <cstdint>

class EditablePath;
class LWindow;
class PaintValue;

// The point commands of the tool (Tool::OnCommand) and its point menu.
constexpr int kCurvedTextDeletePoint = 1;
constexpr int kCurvedTextDeleteElement = 15;
// The editor command that deletes the selected element.
constexpr int kDeleteElementCommand = 2038;

// Which fields of the tool's format a format change applies to the selection.
enum CurvedFormatField : uint32_t {
    kCurvedFace = 1,
    kCurvedSize = 2,
    kCurvedBold = 4,
    kCurvedUnderline = 8,
    kCurvedItalic = 16,
    kCurvedColour = 32,
    kCurvedPaint = 64,
    kCurvedOutline = 128,
};

class CurvedTextEditTool : public BezierTool {
public:
    uint8_t moving = 0;
    uint8_t rotating = 0;
    uint8_t selectingText = 0;
    uint8_t scaling = 0;
    uint8_t editingPoints = 0; // the press went to the path widget (an anchor or a control handle)
    uint8_t outsideText = 0;
    uint8_t shiftLatched = 0;
    uint8_t allowRotateHandle = 0;
    uint8_t allSelected = 0;
    uint8_t composing = 0;
    uint8_t textReplaceable = 0; // the element's mark: the first typed character replaces the whole text
    int32_t hitHandle = 0;
    int32_t caret = 0;
    int32_t anchor = -1;
    int32_t compositionStart = -1;
    int32_t compositionEnd = -1;
    float minBoxSize = 100.0f;
    LPointF dragStart{0, 0};
    TextRun font; // the format of the caret, given to typed text
    float shadowMargin = 0.0f;
    float displayedRotation = 0.0f;   // the record's accumulated rotation, shown; the tool's own is pending
    TextRun* runs = nullptr;          // owned
    BaselinePath* glyphs = nullptr;   // owned: the last layout
    LRectF textBounds{0, 0, 0, 0};    // the baseline and glyphs, grown by 5
    EditablePath* baseline = nullptr; // owned: the baseline the glyphs follow
    LArray<uint32_t> clauses;         // of the input method's composition
    float caretWidth = 1.0f;
    LWindow* ownerWindow = nullptr;
    int32_t lastImePoint[2] = {-0x7FFFFFFF, -0x7FFFFFFF};

    explicit CurvedTextEditTool(Element* element);
    ~CurvedTextEditTool() override;

    const wchar_t* GetName() const override { return L"pathtext"; }
    int32_t GetKind() const override { return kCurvedTextToolKind; }
    bool CanDragOnSelect() const override { return false; }
    // The current curved text takes the keys as typing.
    bool IsEditing() const override { return true; }
    // The baseline, runs, caret format, margins, rotation and replaceable mark of the fresh tool, also
    // while typing (the caret held within the text). The widget's anchor choice is dropped; its own
    // steps stay. Refused while the text is moved, scaled or turned, its points are edited or text is
    // being selected by a drag.
    bool FollowElementTool(Tool& fresh) override;
    float GetMargin() const override { return shadowMargin; }
    // Every anchor is mapped from the old bounds into the box; the box then follows the text again.
    void SetBounds(const LRectF& box, bool keepAsStart) override;
    bool HitTestHandle(float x, float y) override;

    // --- the caret's blink ---
    // Stores the window, sizes the caret and starts the blink.
    void SetOwnerWindow(LWindow* window);
    // Every 500 ms the caret is shown or hidden and the window told (notification 65), until
    // StopCaretBlink or the tool's end. False without a window.
    bool StartCaretBlink(HWND canvas);
    void StopCaretBlink();
    bool IsCaretShown() const { return m_caretShown; }

    // --- what the element hands over ---
    // A copy of the path becomes the baseline (null: none); the glyphs and bounds follow. copyToBase
    // also gives the path widget a copy to edit; resetPointState clears its anchor choice and drag.
    void SetPath(const EditablePath* from, bool copyToBase, bool resetPointState);
    // The baseline becomes a copy of the path widget's path, laid out again.
    void TakeBaselineFromBase();
    // Copies of the runs replace the tool's; the glyphs follow.
    void SetRuns(const TextRun* list);
    void SetFont(const wchar_t* face, int32_t size, float outlineWidth, bool bold, bool underline, bool italic);
    void SetTextColor(LColor colour);
    void SetTextPaint(const PaintValue& paint);
    void SetShadowMargin(float margin);

    // --- text ---
    // Text positions count code units over the runs; the keys count laid-out glyphs.
    uint32_t TextLength() const;
    uint32_t GlyphCount() const { return CountBaselinePaths(glyphs); }
    bool HasSelection() const { return anchor != -1 && anchor != caret; }
    void InsertText(const wchar_t* text);
    void DeleteChar(bool backward);
    void DeleteSelection();
    void ApplyFormatToSelection(uint32_t changed);
    void LoadFormatAtCaret();
    void GetRunAtCaret(TextRun& out) const;
    // The selected characters as clipboard text (empty without a selection); false when the clipboard
    // could not be written.
    bool CopySelectionText(HWND owner);
    // The glyph position under the point: a glyph whose start lies within 80 units of the point on
    // both tests, or the end of the last glyph; -1 when none is that near.
    int32_t CaretFromPoint(float x, float y) const;
    void ClampSelection();
    float CaretHeight() const;
    void StopCaret();
    // The preset baseline the curve still is (1 arch, 2 oval, 3 triangle, 4 rectangle), 0 for none.
    int32_t DetectPreset() const;
    // Lays the runs out along the baseline and recomputes the bounds.
    void Relayout();

    // --- input (canvas units) ---
    bool OnMouseDown(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseUp(float x, float y, bool& needsRedraw, bool& changedOut) override;
    bool OnMouseMove(float x, float y, bool& needsRedraw, bool& changedOut, const void* horizontalGuides,
                     const void* verticalGuides, const SelectionBox* boxes) override;
    // Over an anchor: the path widget's menu ("Delete Point", 1) with "Delete Element" (15) added.
    void OnRightButtonDown(float x, float y, void** menu) override;
    bool OnDoubleClick(float x, float y, bool& needsRedraw, bool& changedOut) override;
    // 1 deletes the anchor under the menu (refused on a curve of two), 10 and 11 undo and redo the
    // widget's steps, 15 asks the editor to delete the element.
    bool OnCommand(int commandId, bool& needsRedraw, bool& changedOut) override;
    bool OnKeyDown(int virtualKey, bool& needsRedraw, bool& changedOut) override;
    bool OnChar(int character) override;
    void OnImeEvent(const ImeEventRecord& event);

    // --- drawing (canvas units) ---
    void PaintFrame(LGraphics& graphics) override;
    void PaintContent(LGraphics& graphics);
    // For export: the glyphs with the origin at minus the centre of the element's box.
    void RenderGlyphs(LGraphics& graphics);

private:
    static constexpr UINT kCaretBlinkMs = 500;
    static constexpr int kCaretBlinkNotification = 65;
    void BlinkCaret();
    void MoveCaret(int32_t position, bool extend);
    // Both the baseline and the widget's path move or scale, their anchors kept.
    void OffsetBaseline(float dx, float dy);
    void ScaleBaseline(const LRectF& from, const LRectF& to);
    float WidestCharacter() const;

    bool m_caretShown = false;
    DeferredCall m_caretBlink{CallOwnerMethod<CurvedTextEditTool, &CurvedTextEditTool::BlinkCaret>, kCaretBlinkMs};
};
