// PdfContentInterpreter: runs a PDF content stream. It reads tokens with the PDF lexer, collects
// operands and carries out each operator: graphics-state changes, path building, painting, clipping,
// colours, patterns, shadings, XObjects and inline images, and text positioning. It draws nothing
// itself: every visible effect goes through the output device, which also holds the graphics state,
// so nested runs (forms, pattern cells) share it.
#pragma once

#include "foundation/text/LString.h"
#include "pdf/PdfObjects.h"
#include "pdf/render/PdfOutputDevice.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class LImage;
class LTaskContext;
class PdfFont;
class PdfLexer;
class PdfResources;
class PdfStream;
class PdfTilingPattern;

class PdfContentInterpreter {
public:
    // Operands kept per operator (DeviceN colours take many); further ones are counted and dropped.
    static constexpr int kMaxOperands = 32;
    // Forms and pattern cells nest at most this deep (a form that draws itself stops there).
    static constexpr int kMaxNesting = 16;

    // resources may be null (no names resolve); depth is the nesting of the stream being run.
    explicit PdfContentInterpreter(PdfOutputDevice& device, PdfResources* resources = nullptr, int depth = 0);
    ~PdfContentInterpreter();
    PdfContentInterpreter(const PdfContentInterpreter&) = delete;
    PdfContentInterpreter& operator=(const PdfContentInterpreter&) = delete;

    // 0 done, 1 stopped by the task (asked every 128 operators), 2 failed with ErrorMessage set. A null
    // task never stops. Empty content returns 0 at once.
    int Run(const uint8_t* bytes, size_t length, LTaskContext* task, bool glyphMode = false);

    const LString& ErrorMessage() const { return m_error; }
    int32_t ImagesDrawn() const { return m_imagesDrawn; }
    int32_t InlineImagesSeen() const { return m_inlineImages; }
    // What the last glyph procedure set with d0 (1) or d1 (2), and the width it gave; 0 when neither ran.
    int32_t GlyphMetrics() const { return m_glyphMetrics; }
    double GlyphWidth() const { return m_glyphWidth; }

private:
    bool Dispatch(uint32_t key);
    bool Number(int index, double& out) const;
    double NumberOr0(int index) const;
    const char* NameAt(int index) const;
    bool StopRequested();

    void SaveState();
    void RestoreState();
    void ConcatMatrix(const LMatrix4D& matrix);
    void SetExtGState(const char* name);
    // The SMask entry of an ExtGState: a mask dictionary, or the name None.
    void SetSoftMask(PdfObject* value);
    std::shared_ptr<const PdfSoftMask> RenderSoftMask(PdfDictionary& mask, PdfStream& group, bool luminosity);
    void SetStrokeAlpha(double alpha);
    void SetFillAlpha(double alpha);
    void SetLineWidth(double width);
    void SetLineCap(int32_t cap);
    void SetLineJoin(int32_t join);
    void SetMiterLimit(double limit);
    void SetFlatness(int32_t flatness);

    void SetColourSpace(bool stroke);
    void SetDeviceColour(bool stroke, const char* spaceName, int count);
    void SetColour(bool stroke, bool allowPattern);
    void ApplyColour(bool stroke, PdfColorSpace* space, const double* values, int count);
    void SetSource(bool stroke, PdfPtr<PdfColorSpace> source);
    void SelectPattern(bool stroke, const char* name, int numbers);

    void MoveTo(double x, double y);
    void Paint(bool close, bool stroke, bool fill, bool nonZero);
    void PaintBoth(bool nonZero);
    void EndPath();

    void MoveText(double tx, double ty);
    void ShowString(PdfObject* object);
    void ShowArray(PdfObject* object);
    // Runs the glyph procedure of a Type3 glyph in a nested interpreter under the glyph's matrix: 0 done
    // (width: the advance it set, in text space), 1 stopped, 2 failed.
    int RunType3Glyph(PdfFont& font, PdfStream* procedure, double& width);

    void DoXObject(const char* name);
    void DrawForm(PdfStream& stream);
    void DrawImage(PdfStream& stream, bool inlineImage);
    void BeginInlineImage();
    void ShadeFill(bool stroke);

    PdfOutputDevice& m_device;
    PdfResources* m_resources;
    int m_depth;
    LTaskContext* m_task = nullptr;
    PdfLexer* m_lexer = nullptr;
    size_t m_start = 0;
    size_t m_length = 0;
    int32_t m_lastPercent = 0;
    uint32_t m_operators = 0;

    PdfObjectPtr m_operands[kMaxOperands];
    int m_count = 0;

    std::unique_ptr<PdfPath> m_path;
    bool m_clipPending = false;
    bool m_clipEvenOdd = false;
    bool m_glyphMode = false;
    double m_glyphWidth = 0;
    int32_t m_glyphMetrics = 0;
    int32_t m_imagesDrawn = 0;
    int32_t m_inlineImages = 0;
    LString m_error;
    // The characters of the string being shown, kept from string to string so that showing text
    // allocates nothing once the longest string has been seen.
    std::vector<PdfGlyphRecord> m_glyphs;
};

// The object is a font of subtype Type3.
bool IsType3Font(PdfObject* font);

// Renders one cell of a tiling pattern into tile (32-bit, transparent where the cell paints nothing):
// 0 done, 1 stopped, 2 failed.
int RenderPatternCell(PdfTilingPattern& pattern, LImage& tile, LTaskContext& task);
