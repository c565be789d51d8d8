// PdfOutputDevice: what the content interpreter draws through. It keeps the graphics state (and the
// stack of saved states) and the clip list; its painting operations and change notifications do
// nothing here: a drawing device (the GDI+ device) overrides them.
#pragma once

#include "pdf/render/PdfGraphicsState.h"
#include "pdf/render/PdfPath.h"

#include <cstdint>
#include <string>
#include <vector>

class LTaskContext;
struct PdfImage;

// One character of a shown string: its offset from the string's start in text space (before the
// font size), its code, its Unicode text (empty when unknown) and its width in text space.
struct PdfGlyphRecord {
    double x = 0;
    double y = 0;
    uint32_t code = 0;
    std::wstring text;
    double width = 0;
};

// A clip set by W or W* (or clipping text): the path, the CTM it was set under and its winding rule.
struct PdfClipRecord {
    PdfPath path;
    LMatrix4D ctm;
    bool nonZero;
};

class PdfOutputDevice {
public:
    PdfOutputDevice() = default;
    PdfOutputDevice(const PdfOutputDevice&) = delete;
    PdfOutputDevice& operator=(const PdfOutputDevice&) = delete;
    virtual ~PdfOutputDevice() = default;

    PdfGraphicsState& State() { return m_state; }
    const PdfGraphicsState& State() const { return m_state; }
    size_t SavedStateCount() const { return m_saved.size(); }
    // Pushes a copy of the current state (q).
    void PushState();
    // Pops the saved state into the current one; the state it replaced goes to discarded. False
    // (nothing changed) without a saved state.
    bool PopState(PdfGraphicsState& discarded);
    // Replaces the current state (a pattern cell starts from the state its pattern was selected in).
    void SetState(const PdfGraphicsState& state) { m_state = state; }

    const std::vector<PdfClipRecord>& Clips() const { return m_clips; }
    // Appends a clip record (a copy of the path under the current CTM), raises the state's clip depth
    // and calls ClipChanged without rebuild. A null path adds nothing. The path stays the caller's.
    void AddClip(const PdfPath* path, bool nonZero);
    // Drops the records beyond count (after Q) and calls ClipChanged with rebuild.
    void TruncateClips(size_t count);

    virtual bool AcceptsImages() { return true; }
    // The size in pixels of the surface painted on; false for a device that paints nothing (soft
    // masks are then not computed).
    virtual bool SurfaceSize(int32_t& /*width*/, int32_t& /*height*/) const { return false; }
    // Pushes every state value to the drawing surface.
    virtual void Synchronise() {}
    virtual void BeginText() {}
    virtual void EndText() {}
    // Draws the characters of one shown string in the current font at the text matrix; false when a
    // glyph could not be drawn (the rest of the string is then left out).
    virtual bool DrawGlyphs(const PdfGlyphRecord* /*glyphs*/, size_t /*count*/) { return true; }
    // A Tf of a Type3 font fails the run on a device that does not accept them.
    virtual bool AcceptsType3Fonts() { return acceptsType3Fonts; }
    // Type3 glyphs run their procedures on this device (otherwise they go to DrawGlyphs).
    virtual bool RunsType3Glyphs() { return false; }
    // 0 drawn, 1 stopped, 2 the image could not be decoded.
    virtual int DrawImage(LTaskContext& /*task*/, PdfImage& /*image*/) { return 0; }
    // Paints the path; true when the path was consumed (the interpreter then drops it).
    virtual bool PaintPath(PdfPath* /*path*/, bool /*stroke*/, bool /*fill*/, bool /*nonZero*/) { return true; }

    virtual void FontChanged() {}
    virtual void FillColourChanged() {}
    virtual void StrokeColourChanged() {}
    virtual void FillSourceChanged() {}
    virtual void StrokeSourceChanged() {}
    virtual void FillShadingChanged() {}
    virtual void StrokeShadingChanged() {}
    virtual void LineWidthChanged() {}
    virtual void LineJoinChanged() {}
    virtual void LineCapChanged() {}
    virtual void MiterLimitChanged() {}
    virtual void FlatnessChanged() {}
    virtual void StrokeAlphaChanged() {}
    virtual void FillAlphaChanged() {}
    virtual void CtmChanged() {}
    virtual void TextStateChanged() {}
    virtual void TextMatrixChanged() {}
    virtual void ClipChanged(bool /*rebuild*/) {}
    virtual void SoftMaskChanged() {}
    virtual void Save() {}
    virtual void Restore() {}

    bool acceptsType3Fonts = false;
    // The page (or tile) transform set before a run.
    LMatrix4D baseMatrix = PdfMatrix(1, 0, 0, 1, 0, 0);
    // Every cm of every run on the device multiplied in; never restored by Q.
    LMatrix4D contentMatrix = PdfMatrix(1, 0, 0, 1, 0, 0);
    // The device paints a soft mask's group: masks set inside it are not computed (they would nest
    // without end when a group sets its own mask).
    bool paintsSoftMask = false;

private:
    PdfGraphicsState m_state;
    std::vector<PdfGraphicsState> m_saved;
    std::vector<PdfClipRecord> m_clips;
};
