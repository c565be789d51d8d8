// LGraphics: lifecycle, state, transforms, clips and saved states.
#include "graphics/LGraphics.h"

#include "graphics/GdipFlat.h"
#include "graphics/GdipMatrix.h"
#include "graphics/LFont.h"
#include "graphics/LGdipPath.h"
#include "graphics/SharedGdipFonts.h"

#include "foundation/memory/LMemory.h"

LGraphics::LGraphics()
{
    m_savedStates.SetCapacity(10);
}

LGraphics::~LGraphics()
{
    if (font)
        GdipDeleteFont(font);
    if (graphics)
        GdipDeleteGraphics(graphics);
    // Stacks left behind by an owner that skipped ReleaseGdip are freed too, not leaked.
    FreeStacks();
}

void LGraphics::Note(int status)
{
    if (status != Ok)
        graphicsStatus = status;
}

void LGraphics::AttachGdip()
{
    if (graphics && font) {
        GdipDeleteFont(font);
        font = nullptr;
    }
    GpGraphics* made = nullptr;
    const GpStatus status = GdipCreateFromHDC(dc, &made);
    Note(status);
    if (graphics)
        GdipDeleteGraphics(graphics);
    graphics = status == Ok ? made : nullptr;
    SetupGdip();
}

GpFont* LGraphics::TextFont()
{
    if (font || !graphics || m_defaultFontSource == kNoDefaultFont)
        return font;
    GpFont* made = nullptr;
    if (m_defaultFontSource == kDefaultFromMemoryDc) {
        HDC memory = CreateCompatibleDC(nullptr);
        if (memory) {
            GdipCreateFontFromDC(memory, &made);
            DeleteDC(memory);
        }
    } else {
        HDC gdipDc = nullptr;
        if (GdipGetDC(graphics, &gdipDc) == Ok && gdipDc) {
            if (m_defaultFontSource == kDefaultFromLogFont)
                GdipCreateFontFromLogfontW(gdipDc, &m_defaultLogFont, &made);
            else
                GdipCreateFontFromDC(gdipDc, &made);
            GdipReleaseDC(graphics, gdipDc);
        }
    }
    m_defaultFontSource = kNoDefaultFont;
    font = made;
    return font;
}

void LGraphics::ReplaceFont(GpFont* newFont)
{
    if (font)
        GdipDeleteFont(font);
    font = newFont;
}

void LGraphics::SetupGdip(HDC fontSource)
{
    m_defaultFontSource = kNoDefaultFont;
    if (!graphics)
        return;
    GpFont* fromSource = nullptr;
    if (fontSource && GdipCreateFontFromDC(fontSource, &fromSource) == Ok)
        ReplaceFont(fromSource);
    if (!fontSource) {
        // The font is made when text first needs it, from the DC's font as it is now.
        HGDIOBJ current = dc ? GetCurrentObject(dc, OBJ_FONT) : nullptr;
        if (current && GetObjectW(current, sizeof(m_defaultLogFont), &m_defaultLogFont) == sizeof(m_defaultLogFont))
            m_defaultFontSource = kDefaultFromLogFont;
        else
            m_defaultFontSource = kDefaultFromGraphicsDc;
    }
    Note(GdipSetSmoothingMode(graphics, SmoothingModeAntiAlias));
    Note(GdipSetTextRenderingHint(graphics, TextRenderingHintAntiAlias));
    Note(GdipSetPageUnit(graphics, UnitPixel));
    FreeStacks();
    m_stacks = static_cast<SavedStacks*>(LMalloc(sizeof(SavedStacks)));
    if (m_stacks) {
        m_stacks->clips = nullptr;
        m_stacks->transforms = nullptr;
    }
}

void LGraphics::FreeStacks()
{
    if (!m_stacks)
        return;
    while (StackNode* node = m_stacks->clips) {
        m_stacks->clips = node->next;
        GdipDeleteRegion(static_cast<GpRegion*>(node->object));
        LFree(node);
    }
    while (StackNode* node = m_stacks->transforms) {
        m_stacks->transforms = node->next;
        GdipDeleteMatrix(static_cast<GpMatrix*>(node->object));
        LFree(node);
    }
    LFree(m_stacks);
    m_stacks = nullptr;
}

void LGraphics::ReleaseGdip()
{
    m_defaultFontSource = kNoDefaultFont;
    if (font)
        GdipDeleteFont(font);
    font = nullptr;
    if (graphics)
        GdipDeleteGraphics(graphics);
    graphics = nullptr;
    FreeStacks();
}

void LGraphics::SetAntiAlias(bool on)
{
    if (!graphics)
        return;
    Note(GdipSetSmoothingMode(graphics, on ? SmoothingModeAntiAlias : SmoothingModeNone));
    Note(GdipSetTextRenderingHint(graphics,
                                  on ? TextRenderingHintAntiAlias : TextRenderingHintSingleBitPerPixelGridFit));
}

void LGraphics::SetTextRenderingHint(int hint)
{
    if (graphics)
        Note(GdipSetTextRenderingHint(graphics, static_cast<TextRenderingHint>(hint)));
}

void LGraphics::SetClearTypeText(bool on)
{
    if (graphics)
        Note(GdipSetTextRenderingHint(graphics, on ? TextRenderingHintClearTypeGridFit : TextRenderingHintAntiAlias));
}

void LGraphics::SetFont(const LFontDesc& desc)
{
    if (!graphics)
        return;
    float size = desc.size;
    Unit unit = UnitPoint;
    switch (desc.unit) {
    case LFontDesc::UnitPoints:
        unit = UnitPoint;
        break;
    case LFontDesc::UnitPixels:
        unit = UnitPixel;
        break;
    case LFontDesc::UnitMillimetres:
        unit = UnitMillimeter;
        break;
    case LFontDesc::UnitWorld:
        unit = UnitWorld;
        break;
    default:
        size = 8.0f;
        unit = UnitPoint;
        break;
    }
    int status = Ok;
    GpFont* made = CloneSharedGdipFont(desc.faceName, size, static_cast<int32_t>(desc.style & 7), unit, &status);
    if (!made) {
        Note(status);
        return;
    }
    ReplaceFont(made);
}

void LGraphics::SetFontFromHandle(HFONT handle)
{
    if (!graphics || !handle)
        return;
    HDC gdipDc = nullptr;
    if (GdipGetDC(graphics, &gdipDc) != Ok || !gdipDc)
        return;
    GpFont* made = nullptr;
    LOGFONTA logFont;
    GpStatus status;
    if (GetObjectA(handle, sizeof(logFont), &logFont) == sizeof(logFont))
        status = GdipCreateFontFromLogfontA(gdipDc, &logFont, &made);
    else
        status = GdipCreateFontFromDC(gdipDc, &made);
    GdipReleaseDC(graphics, gdipDc);
    if (status == Ok && made)
        ReplaceFont(made);
    else
        Note(status);
}

void LGraphics::SetFontFromHandle(const LFont& holder)
{
    SetFontFromHandle(holder.font);
}

void LGraphics::SetLinePen(HPEN pen)
{
    LOGPEN logPen;
    if (!pen || GetObjectW(pen, sizeof(logPen), &logPen) != sizeof(logPen))
        return;
    const UINT style = logPen.lopnStyle & PS_STYLE_MASK;
    lineColour = LColor{static_cast<uint32_t>(logPen.lopnColor), static_cast<uint8_t>(style == PS_NULL ? 0 : 255)};
    penWidth = static_cast<float>(logPen.lopnWidth.x);
    switch (style) {
    case PS_DASH:
        penStyle.dashStyle = LPenStyle::DashDash;
        break;
    case PS_DOT:
        penStyle.dashStyle = LPenStyle::DashDot;
        break;
    case PS_DASHDOT:
        penStyle.dashStyle = LPenStyle::DashDashDot;
        break;
    case PS_DASHDOTDOT:
        penStyle.dashStyle = LPenStyle::DashDashDotDot;
        break;
    case PS_USERSTYLE:
        penStyle.dashStyle = LPenStyle::DashCustom;
        break;
    default:
        penStyle.dashStyle = LPenStyle::DashSolid;
        break;
    }
}

// Transforms.

void LGraphics::GetTransform(LMatrix4& matrix)
{
    if (!graphics)
        return;
    GpMatrix* native = nullptr;
    if (GdipCreateMatrix(&native) != Ok)
        return;
    REAL e[6] = {1, 0, 0, 1, 0, 0};
    if (GdipGetWorldTransform(graphics, native) == Ok && GdipGetMatrixElements(native, e) == Ok) {
        matrix.m[0] = e[0];
        matrix.m[1] = e[1];
        matrix.m[4] = e[2];
        matrix.m[5] = e[3];
        matrix.m[12] = e[4];
        matrix.m[13] = e[5];
    }
    GdipDeleteMatrix(native);
}

void LGraphics::SetTransform(const LMatrix4& matrix)
{
    if (!graphics)
        return;
    WithGdipMatrix(matrix, [&](GpMatrix* native) { Note(GdipSetWorldTransform(graphics, native)); });
}

void LGraphics::MultiplyTransform(const LMatrix4& matrix)
{
    if (!graphics)
        return;
    WithGdipMatrix(matrix,
                   [&](GpMatrix* native) { Note(GdipMultiplyWorldTransform(graphics, native, MatrixOrderPrepend)); });
}

void LGraphics::TranslateTransform(float dx, float dy)
{
    if (graphics)
        Note(GdipTranslateWorldTransform(graphics, dx, dy, MatrixOrderPrepend));
}

void LGraphics::ScaleTransform(float sx, float sy)
{
    if (graphics)
        Note(GdipScaleWorldTransform(graphics, sx, sy, MatrixOrderPrepend));
}

void LGraphics::RotateTransform(float degrees)
{
    if (graphics)
        Note(GdipRotateWorldTransform(graphics, degrees, MatrixOrderPrepend));
}

void LGraphics::ResetTransform()
{
    if (graphics)
        Note(GdipResetWorldTransform(graphics));
}

void LGraphics::PushTransform()
{
    if (!graphics || !m_stacks)
        return;
    GpMatrix* saved = nullptr;
    if (GdipCreateMatrix(&saved) != Ok)
        return;
    auto* node = static_cast<StackNode*>(LMalloc(sizeof(StackNode)));
    if (!node || GdipGetWorldTransform(graphics, saved) != Ok) {
        GdipDeleteMatrix(saved);
        LFree(node);
        return;
    }
    node->object = saved;
    node->next = m_stacks->transforms;
    m_stacks->transforms = node;
}

void LGraphics::PopTransform()
{
    if (!graphics || !m_stacks || !m_stacks->transforms)
        return;
    StackNode* node = m_stacks->transforms;
    m_stacks->transforms = node->next;
    auto* saved = static_cast<GpMatrix*>(node->object);
    Note(GdipSetWorldTransform(graphics, saved));
    GdipDeleteMatrix(saved);
    LFree(node);
}

// Clips and states.

void LGraphics::PushClip()
{
    if (!graphics || !m_stacks)
        return;
    GpRegion* saved = nullptr;
    if (GdipCreateRegion(&saved) != Ok)
        return;
    auto* node = static_cast<StackNode*>(LMalloc(sizeof(StackNode)));
    if (!node || GdipGetClip(graphics, saved) != Ok) {
        GdipDeleteRegion(saved);
        LFree(node);
        return;
    }
    node->object = saved;
    node->next = m_stacks->clips;
    m_stacks->clips = node;
}

void LGraphics::PopClip()
{
    if (!graphics || !m_stacks || !m_stacks->clips)
        return;
    StackNode* node = m_stacks->clips;
    m_stacks->clips = node->next;
    auto* saved = static_cast<GpRegion*>(node->object);
    Note(GdipSetClipRegion(graphics, saved, CombineModeReplace));
    GdipDeleteRegion(saved);
    LFree(node);
}

uint32_t LGraphics::SavedClipCount() const
{
    uint32_t n = 0;
    for (StackNode* node = m_stacks ? m_stacks->clips : nullptr; node; node = node->next)
        ++n;
    return n;
}

uint32_t LGraphics::SavedTransformCount() const
{
    uint32_t n = 0;
    for (StackNode* node = m_stacks ? m_stacks->transforms : nullptr; node; node = node->next)
        ++n;
    return n;
}

void LGraphics::SaveState()
{
    if (!graphics)
        return;
    GraphicsState state = 0;
    if (GdipSaveGraphics(graphics, &state) != Ok)
        return;
    if (m_savedStates.SetCount(m_savedStates.count + 1))
        m_savedStates[m_savedStates.count - 1] = state;
}

void LGraphics::RestoreState()
{
    if (!graphics || m_savedStates.count == 0)
        return;
    const uint32_t state = m_savedStates[m_savedStates.count - 1];
    m_savedStates.SetCount(m_savedStates.count - 1);
    Note(GdipRestoreGraphics(graphics, state));
}

void LGraphics::CombineClip(const LGdipRegion& region, int mode)
{
    if (graphics && region.region)
        Note(GdipSetClipRegion(graphics, region.region, static_cast<CombineMode>(mode)));
}

void LGraphics::SetClipRegion(const LGdipRegion& region)
{
    CombineClip(region, CombineModeReplace);
}

void LGraphics::IntersectClipRegion(const LGdipRegion& region)
{
    CombineClip(region, CombineModeIntersect);
}

void LGraphics::ExcludeClipRegion(const LGdipRegion& region)
{
    CombineClip(region, CombineModeExclude);
}

void LGraphics::CombineClipPath(const LGdipPath& path, int mode)
{
    if (!graphics)
        return;
    LGdipRegion region;
    region.FromPath(path);
    CombineClip(region, mode);
}

void LGraphics::IntersectClipPath(const LGdipPath& path)
{
    CombineClipPath(path, CombineModeIntersect);
}

void LGraphics::ExcludeClipPath(const LGdipPath& path)
{
    CombineClipPath(path, CombineModeExclude);
}

void LGraphics::ResetClip()
{
    if (graphics)
        Note(GdipResetClip(graphics));
}
