// CurvedTextEditTool: construction, the caret's blink, what the element hands over, and the layout of
// the glyphs with the bounds that follow it.
#include "text/elements/CurvedTextEditTool.h"

#include "text/elements/CurvedTextPresets.h"

#include "document/paths/EditablePath.h"
#include "foundation/settings/ProductFeatures.h"
#include "graphics/LGdipPath.h"
#include "ui/window/LWindow.h"

#include <algorithm>
#include <new>

namespace {

// How far the bounds reach beyond the baseline and glyphs.
constexpr float kTextBoundsMargin = 5.0f;

} // namespace

CurvedTextEditTool::CurvedTextEditTool(Element* element)
        : BezierTool(element, false), allowRotateHandle(IsFeatureE0xbOn() ? 1 : 0)
{
    name = L"pathtext";
    kind = kCurvedTextToolKind;
    noRotationImage = 1;
    font.paint.Assign(PaintValue::FromColour(LColor{0xFFFFFF, 255}));
    font.colour = LColor{0, 255};
    baseline = new (std::nothrow) EditablePath(0, 0);
}

CurvedTextEditTool::~CurvedTextEditTool()
{
    m_caretBlink.Cancel();
    delete baseline;
    FreeBaselinePathList(glyphs);
    FreeTextRunList(runs);
}

void CurvedTextEditTool::SetOwnerWindow(LWindow* window)
{
    ownerWindow = window;
    if (!window || !window->Handle())
        return;
    caretWidth = static_cast<float>(std::max(1, CharHeightsToPixels(window->Handle(), 0.25f)));
    StartCaretBlink(window->Handle());
}

bool CurvedTextEditTool::StartCaretBlink(HWND canvas)
{
    m_caretBlink.SetWindow(canvas);
    outsideText = 0;
    return m_caretBlink.Arm(this);
}

void CurvedTextEditTool::StopCaretBlink()
{
    m_caretBlink.Cancel();
}

void CurvedTextEditTool::StopCaret()
{
    m_caretBlink.Cancel();
    m_caretShown = false;
    outsideText = 1;
}

void CurvedTextEditTool::BlinkCaret()
{
    m_caretShown = !m_caretShown;
    SendMessageW(m_caretBlink.Window(), WM_APP_NOTIFY_BASE + kCaretBlinkNotification, 0, 0);
    m_caretBlink.Arm(this);
}

void CurvedTextEditTool::Relayout()
{
    FreeBaselinePathList(glyphs);
    if (baseline && baseline->First())
        LayoutGlyphsOnPath(glyphs, runs, baseline->First());
    LRectF box = baseline && baseline->First() ? baseline->GetBounds(1.0f) : LRectF{0, 0, 0, 0};
    for (const BaselinePath* glyph = glyphs; glyph; glyph = glyph->next) {
        if (!glyph->HasPoints())
            continue;
        LRectF b{};
        glyph->GetStrokeBounds(nullptr, glyph->outlineWidth, b);
        box.left = std::min(box.left, b.left);
        box.top = std::min(box.top, b.top);
        box.right = std::max(box.right, b.right);
        box.bottom = std::max(box.bottom, b.bottom);
    }
    box.Inflate(kTextBoundsMargin);
    textBounds = box;
    Tool::SetBounds(box, !dragging);
    ClampSelection();
}

void CurvedTextEditTool::SetBounds(const LRectF& box, bool keepAsStart)
{
    const LRectF old = textBounds;
    if (baseline && old.Width() > 0.0f && old.Height() > 0.0f)
        ScaleBaseline(old, box);
    Relayout();
    if (keepAsStart)
        boundsAtStart = GetBounds();
}

void CurvedTextEditTool::ScaleBaseline(const LRectF& from, const LRectF& to)
{
    const float sx = from.Width() > 0.0f ? to.Width() / from.Width() : 1.0f;
    const float sy = from.Height() > 0.0f ? to.Height() / from.Height() : 1.0f;
    auto map = [&](LPointF& p) { p = LPointF{to.left + (p.x - from.left) * sx, to.top + (p.y - from.top) * sy}; };
    auto mapAll = [&](EditablePath& nodes) {
        for (PathPoint* node = nodes.First(); node; node = node->Next()) {
            map(node->position);
            map(node->incoming);
            map(node->outgoing);
        }
    };
    if (baseline)
        mapAll(*baseline);
    mapAll(path);
}

void CurvedTextEditTool::OffsetBaseline(float dx, float dy)
{
    auto offsetAll = [&](EditablePath& nodes) {
        for (PathPoint* node = nodes.First(); node; node = node->Next())
            node->Offset(dx, dy);
    };
    if (baseline)
        offsetAll(*baseline);
    offsetAll(path);
}

bool CurvedTextEditTool::HitTestHandle(float x, float y)
{
    const LRectF b = GetBounds();
    return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
}

void CurvedTextEditTool::SetPath(const EditablePath* from, bool copyToBase, bool resetPointState)
{
    if (!baseline)
        return;
    if (from)
        baseline->Assign(*from);
    else
        baseline->ClearPoints();
    if (resetPointState) {
        ForgetAnchors();
        pressed = 0;
        moved = 0;
        editingPoints = 0;
        DropEditCopy();
    }
    if (copyToBase) {
        // The widget's anchors are replaced: no pointer may name the old ones.
        ForgetAnchors();
        path.Assign(*baseline);
    }
    Relayout();
}

void CurvedTextEditTool::TakeBaselineFromBase()
{
    if (!baseline)
        return;
    baseline->Assign(path);
    Relayout();
}

bool CurvedTextEditTool::FollowElementTool(Tool& fresh)
{
    const auto* curved = dynamic_cast<const CurvedTextEditTool*>(&fresh);
    if (!curved || !element || curved->element != element || moving || scaling || rotating || editingPoints ||
        selectingText || pressed)
        return false;
    font = curved->font;
    SetRuns(curved->runs);
    SetPath(curved->baseline, true, true);
    // The box laid out from the same baseline and runs is the fresh tool's: the rotation and the rest.
    TakeBoxFrom(fresh);
    SetShadowMargin(curved->shadowMargin);
    displayedRotation = curved->displayedRotation;
    textReplaceable = curved->textReplaceable;
    return true;
}

void CurvedTextEditTool::SetRuns(const TextRun* list)
{
    FreeTextRunList(runs);
    runs = CopyTextRunList(list);
    Relayout();
    LoadFormatAtCaret();
}

void CurvedTextEditTool::SetFont(const wchar_t* face, int32_t size, float outlineWidth, bool bold, bool underline,
                                 bool italic)
{
    uint32_t changed = 0;
    if (wcscmp(font.faceName, face ? face : L"") != 0)
        changed |= kCurvedFace;
    if (font.fontSize != static_cast<float>(size))
        changed |= kCurvedSize;
    if (font.outlineWidth != outlineWidth)
        changed |= kCurvedOutline;
    if (font.bold != (bold ? 1 : 0))
        changed |= kCurvedBold;
    if (font.underline != (underline ? 1 : 0))
        changed |= kCurvedUnderline;
    if (font.italic != (italic ? 1 : 0))
        changed |= kCurvedItalic;
    font.SetFace(face);
    font.fontSize = static_cast<float>(size);
    font.outlineWidth = outlineWidth;
    font.bold = bold ? 1 : 0;
    font.underline = underline ? 1 : 0;
    font.italic = italic ? 1 : 0;
    if (changed)
        ApplyFormatToSelection(changed);
}

void CurvedTextEditTool::SetTextColor(LColor colour)
{
    if (font.colour == colour)
        return;
    font.colour = colour;
    ApplyFormatToSelection(kCurvedColour);
}

void CurvedTextEditTool::SetTextPaint(const PaintValue& paint)
{
    font.paint.Assign(paint);
    ApplyFormatToSelection(kCurvedPaint);
}

void CurvedTextEditTool::SetShadowMargin(float margin)
{
    if (!previewInherited)
        previewMargin = shadowMargin;
    shadowMargin = margin;
}

int32_t CurvedTextEditTool::DetectPreset() const
{
    return baseline ? DetectCurvedTextPreset(*baseline) : kCurvedPresetNone;
}
