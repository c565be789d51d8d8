#pragma once
// EpsExportTarget: the drawing target that saves a project as one Encapsulated PostScript file of
// language level 3. One project pixel is one PostScript unit; every vertical coordinate y is written as
// H - y because PostScript's origin is the bottom-left corner.
//
// Shapes, lines, paths, freehand strokes, gradients and text become PostScript operators. Everything
// the operators cannot express (group opacity, glows, shadows, bevels, erase strokes, custom brushes,
// clips) is rendered by a RasterTarget kept beside the text, the raster mirror, which receives every
// drawing call as well; its pixels are written into the file as images (ASCII85, DeviceRGB, opaque).
//
// The document is kept in memory as text blocks until WriteFile. Every block, and every group from
// opener to closer, leaves the graphics-state depth (gsave/grestore) as it found it.
#include "foundation/text/LByteString.h"
#include "targets/ShapeDrawTarget.h"
#include "targets/raster/RasterTarget.h"

#include <cstdint>

struct BezierSegment;
class GradientStyle;

class EpsExportTarget : public ShapeDrawTarget {
public:
    // An empty document of width x height pixels with a raster mirror of the same size.
    EpsExportTarget(int width, int height);
    ~EpsExportTarget() override;

    // --- document, groups and the raster mirror (EpsExportTarget.cpp, EpsExportGroups.cpp) ---
    // False, with no file created, while a transform group is open. The text goes block by block into
    // a temporary file beside the target, every write checked, and replaces the target only when
    // complete; on failure the old file is as it was and the temporary file is removed.
    bool WriteFile(const wchar_t* path) override;
    // (146 + the length of all blocks) / 1024.
    uint32_t EstimateSizeKB() override;
    DrawTarget* BeginOpacityGroup(uint8_t opacity) override;
    void EndOpacityGroup() override;
    DrawTarget* BeginRotateGroup(float angleDegrees, float centreX, float centreY) override;
    void EndRotateGroup() override;
    DrawTarget* BeginScaleGroup(float scaleX, float scaleY) override;
    void EndScaleGroup() override;
    DrawTarget* BeginTranslateGroup(float dx, float dy) override;
    void EndTranslateGroup() override;
    DrawTarget* SetClipRect(LRectF clip) override;
    // Clears the clip on the mirror target it was set on, then writes a page image.
    void ClearClipRect() override;
    DrawTarget* BeginInnerGlow(GlowStyle glow) override;
    int EndInnerGlow(int* status, LTaskContext* task) override;
    DrawTarget* BeginOuterGlow(GlowStyle glow) override;
    int EndOuterGlow(int* status, LTaskContext* task) override;
    bool IsTextDocument() override { return true; }
    bool SupportsTransparency() override { return false; }
    bool IsElementTile() override { return false; }
    bool IsVectorOutput() override { return true; }
    bool WantsTracedImagesAsBitmaps() override { return false; }
    int DrawBackground(int* status, uint32_t pixel) override;
    int DrawEraseMask(int* status, LTaskContext* task, EraseStroke* list) override;
    // The mirror's own image (not that of an open group).
    LImage* GetImage() override { return m_mirror.GetImage(); }

    // --- effects written as images of the mirror (EpsExportGroups.cpp) ---
    int CastPathShadow(int* status, LTaskContext* task, LGdipPath* path, float strokeWidth, bool filled,
                       ShadowStyle* shadow, LRectF* bounds, LRectF* softnessBox) override;
    int CastFreehandShadow(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style, PathPoint* points,
                           float strokeWidth, bool filled, LPenStyle penStyle, ShadowStyle* shadow, LRectF* bounds,
                           PressureSamples* pressure) override;
    int BevelFreehandStroke(int* status, LTaskContext* task, int tipType, CustomBrushStyle* style, PathPoint* points,
                            float strokeWidth, PaintValue stroke, float* bevelSize, LRectF* bounds,
                            PressureSamples* pressure) override;
    int BevelFreehandFill(int* status, LTaskContext* task, int tipType, PathPoint* points, float strokeWidth,
                          PaintValue stroke, PaintValue* fill, LRectF* bounds, float* bevelSize,
                          PressureSamples* pressure) override;
    int DrawCustomBrushStroke(int* status, LTaskContext* task, LGraphics* graphics, CustomBrushStyle* style,
                              PathPoint* points, LRectF* bounds, PressureSamples* pressure) override;
    int CastTextShadow(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                       bool underline, const wchar_t* face, int alignment, LRectF box, ShadowStyle* shadow) override;
    int BevelText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                  bool underline, const wchar_t* face, int alignment, LRectF box, float* bevelSize) override;
    // The image in ASCII85 (EpsImageData.cpp); cancelled images leave no text.
    int DrawImage(int* status, LTaskContext* task, LImage* image, int x, int y, int width, int height) override;

    // --- operators (EpsExportShapes.cpp, EpsExportLines.cpp, EpsExportStrokes.cpp, EpsExportText.cpp) ---
    int FillPixelCells(int* status, PixelCell* cells) override;
    int DrawLine(int* status, LTaskContext* task, float width, PaintValue* paint, int startCap, int endCap,
                 int dashStyle, float x1, float y1, float x2, float y2) override;
    bool DrawTracedPath(LGdipPath* path, LColor colour) override;
    int FillPath(int* status, LTaskContext* task, LGdipPath* path, LColor strokeColour, float strokeWidth,
                 PaintValue* fill, float* bevelSize) override;
    int DrawFreehandStroke(int* status, LTaskContext* task, int tipType, PathPoint* points, StrokeRenderParams* params,
                           PressureSamples* pressure) override;
    int FillFreehandShape(int* status, LTaskContext* task, PathPoint* points, float strokeWidth, PaintValue* stroke,
                          PaintValue* fill, LRectF bounds, LPenStyle penStyle) override;
    int DrawText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold, bool italic,
                 bool underline, const wchar_t* face, int alignment, FillRecord* record) override;

protected:
    // --- the closed shapes: outlines and fills as operators (EpsExportShapes.cpp), shadows and bevels as
    // images of the mirror (EpsExportGroups.cpp) ---
    int StrokeShape(int* status, LTaskContext* task, const DrawnShape& shape) override;
    int FillShape(int* status, LTaskContext* task, const DrawnShape& shape) override;
    int CastShapeShadow(int* status, LTaskContext* task, const DrawnShape& shape) override;
    int BevelShape(int* status, LTaskContext* task, const DrawnShape& shape) override;

public:
    // --- read by tests ---
    // The whole file text as WriteFile writes it, with the creation date given.
    void Serialise(LByteString& out, const char* date, const char* time) const;
    // The body or the prolog blocks joined.
    void JoinBody(LByteString& out) const;
    void JoinProlog(LByteString& out) const;
    RasterTarget& GetMirror() { return m_mirror; }
    // The process-wide number of the next gradient function dictionary.
    static uint32_t GetGradientFunctionCounter();
    // Tests: WriteFile's writes fail once this many bytes of a file are written, as on a full disk;
    // UINT64_MAX (the default) lets every write through. Returns the previous limit.
    static uint64_t SetWriteLimitForTesting(uint64_t bytes);

private:
    struct Block {
        Block* next = nullptr;
        LByteString text;
    };
    enum Procedure { kEllipseProc = 0, kUnderlineShowProc, kRightAlignProc, kCentreAlignProc, kProcedureCount };
    struct GroupNumber {
        GroupNumber* next;
        uint32_t number;
    };

    // The finished block goes to the end of the body; an empty one is dropped.
    void AppendBlock(LByteString& text);
    // The procedure's text goes to the head of the prolog the first time it is used.
    void UseProcedure(Procedure procedure);
    RasterTarget* Innermost() { return RasterTarget::DeepestChild(&m_mirror); }
    RasterTarget* InnermostOwner() { return RasterTarget::ParentOfDeepestChild(&m_mirror); }
    float FlipY(float y) const { return static_cast<float>(m_height) - y; }

    // --- groups (EpsExportGroups.cpp) ---
    uint32_t PushGroup();
    // The innermost open group's number; 0 when none is open (the caller then writes nothing).
    bool PopGroup(uint32_t& number);
    void WriteGroupEnd(const char* name, bool restore);
    // The innermost mirror target's picture over the whole page: 0 drawn, 2 when no work image could
    // be had.
    int WritePageImage();
    // The rectangle of the innermost mirror target's picture, drawn where it lies on the page.
    int WriteRectangleImage(int* status, LTaskContext* task, const LRectF& rect);
    // The image block of DrawImage without passing the image to the mirror: for pictures taken from
    // the mirror itself, which must not be drawn over themselves again.
    int WriteImageBlock(int* status, LTaskContext* task, LImage* image, int x, int y, int width, int height);
    int EndGlow(int* status, LTaskContext* task, bool outer);

    // --- shared writers (EpsExportShapes.cpp, EpsExportLines.cpp) ---
    void WritePointsPath(LByteString& block, const LPointF* points, uint32_t count);
    void WriteRectPath(LByteString& block, const LRectF& bounds);
    void WriteEllipsePath(LByteString& block, const LRectF& bounds);
    // The shape's path from "newpath", closed except the ellipse's (its procedure closes it).
    void WriteShapePath(LByteString& block, const DrawnShape& shape);
    void WriteSegmentCurves(LByteString& block, const BezierSegment* first, bool movesAreGaps);
    // The shading of a gradient over the flipped box, closing the shape's "gsave".
    void WriteShading(LByteString& block, const GradientStyle& gradient, const LRectF& box);
    void WriteLineCap(LByteString& block, float width, uint32_t colour, int kind, LPointF p, LPointF q);
    // The stroke of a dash style; false for styles that are not stroked.
    static void WriteDashedStroke(LByteString& block, int dashStyle, float width, bool solidRestores);

    bool m_procedures[kProcedureCount] = {};
    uint32_t m_groupCounter = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    Block* m_body = nullptr;
    Block* m_bodyTail = nullptr;
    Block* m_prolog = nullptr;
    uint64_t m_textLength = 0; // of all blocks, prolog and body
    GroupNumber* m_groups = nullptr;
    RasterTarget m_mirror;
    RasterTarget* m_clipTarget = nullptr; // the mirror target SetClipRect set a clip on
};

// Rounded half away from zero, kept inside the 32-bit range (NaN gives 0).
int32_t EpsRound(float value);

// Writes "%.3f %.3f %.3f setrgbcolor\n" of a COLORREF, each byte times the single-precision 1/255.
void AppendEpsColour(LByteString& block, uint32_t colorref);

// Installs the EPS target's maker in the document layer (document/drawing/EpsTargetMaker.h); program start.
void InstallEpsExportTargets();
