#pragma once
// PdfWriter: writes one PDF 1.4 file straight to disk while the caller draws. Objects go out the moment
// they are complete (each in the indirect form "n 0 obj ... endobj", nothing compressed, lines ended by
// CR LF); the page tree, document information, catalog, cross-reference table and trailer are written
// by Finish. Drawing is in device pixels with the origin at the page's top-left corner and y pointing
// down; a dpi other than 72 scales the whole page through a shared first content stream.
//
// A page's content is many small streams: operators collect in a content buffer and each emission
// becomes one stream object listed in the page's /Contents in drawing order.
//
// Every write is checked: the first failure sticks, later writes are dropped and Finish returns false.
#include "foundation/geometry/LGeometry.h"
#include "foundation/geometry/LMatrix4.h"
#include "foundation/memory/LArray.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LString.h"
#include "graphics/LColor.h"
#include "graphics/LPaint.h"
#include "targets/pdf/PdfFileSink.h"

#include <cstddef>
#include <cstdint>

class LGdipPath;
class LImage;
class TrueTypeFont;
struct LFontDesc;
struct GradientRamp;
class LPenStyle;

// A page-type code of the document converter (A4, Letter, Legal... in either orientation).
struct PdfPageType {
    int code;
    explicit PdfPageType(int value) : code(value) {}
};

// The text of a colour operator, at most 259 characters; empty when nothing is to be painted.
struct PdfOperator {
    char text[260] = {};
    bool IsEmpty() const { return text[0] == 0; }
};

// Empties a text and keeps its block.
void ClearText(LByteString& text);

// A face read for embedding, under its styled name ("MyFont,BoldItalic").
struct PdfTrueTypeEntry {
    char styledName[260];
    TrueTypeFont* font;
};

// A font object of the document: its name and the number it is (or will be) written under.
struct PdfFontResource {
    char name[260];
    int32_t number;
};

// Horizontal and vertical placement of a text box: horizontal 0 left, 1 centre, 2 right; vertical 0 top,
// 1 middle, 2 bottom.
struct PdfTextAlignment {
    int horizontal = 0;
    int vertical = 0;
};

// Everything the writer keeps; releasing it closes the file without finishing the document.
class PdfWriterCore {
public:
    PdfWriterCore();
    virtual ~PdfWriterCore();
    PdfWriterCore(const PdfWriterCore&) = delete;
    PdfWriterCore& operator=(const PdfWriterCore&) = delete;

protected:
    // Deletes the fonts of the TrueType font list.
    void DeleteTrueTypeFontHolders();

    int m_pageWidth = 595; // device pixels
    int m_pageHeight = 842;
    unsigned m_dpi = 72;
    PdfFileSink m_sink;
    int32_t m_nextObject = 1;
    LArray<uint64_t> m_objectOffsets; // index = object number - 1; kUnwritten for a reserved number
    int64_t m_startXref = -1;
    int32_t m_catalogNumber = -1;
    int32_t m_pageTreeNumber = -1;
    int32_t m_infoNumber = -1;
    LArray<int32_t> m_pages;               // page objects in the order they were ended
    LArray<uint64_t> m_parentPlaceholders; // where each page's /Parent number is patched in
    int32_t m_imageCounter = 0;            // numbers the document's image names
    // The current page's resource entries, each written as " entry ".
    LByteString m_pageXObjects;
    LByteString m_pageFonts;
    LByteString m_pageExtGStates;
    LByteString m_pagePatterns;
    LByteString m_pageContents; // " n 0 R " per content stream
    LPaint m_strokePaint;       // kind none
    LPaint m_fillPaint;         // solid black
    bool m_pageOpen = false;
    bool m_grayImageUsed = false;
    bool m_colourImageUsed = false;
    bool m_textUsed = false;
    bool m_contentActive = false;
    bool m_strokePending = false;
    bool m_finished = false;
    bool m_finishResult = false;
    LByteString m_content;             // operators not yet emitted
    LMatrix4D m_current;               // object space to page pixel space
    LArray<LMatrix4D> m_savedMatrices; // one per PushState

    // Text (PdfWriterFonts.cpp).
    bool m_trueTypeActive = false;
    char m_fontName[260] = {}; // the styled name of a loaded face, else the face or standard name
    double m_fontSize = 12;    // page units
    int m_standardIndex = -1;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    void* m_fontRecord = nullptr;             // the current face as a GDI font (HFONT)
    LArray<PdfTrueTypeEntry> m_trueTypeFonts; // owned fonts
    LArray<PdfFontResource> m_simpleFonts;
    LArray<PdfFontResource> m_embeddedFonts;
    int32_t m_subsetCounter = 0;

    static constexpr uint64_t kUnwritten = UINT64_MAX;
};

class PdfWriter : public PdfWriterCore {
public:
    // The document converter's writer: the page type's paper at its resolution; until page types are
    // looked up, 595 x 842 pixels at 72 dpi.
    PdfWriter(const wchar_t* path, PdfPageType pageType);
    // The export target's writer: A4 at dpi (0 counts as 72); the caller sets its own page size next.
    PdfWriter(const wchar_t* path, unsigned dpi);
    // Finishes the document when Finish was not called. A derived writer with its own catalog calls Finish
    // in its own destructor, while its WriteCatalog can still run.
    ~PdfWriter() override;

    // --- File structure (PdfWriter.cpp) ---

    // False when the file could not be created or a write failed so far; after Finish, its answer.
    bool IsGood() const { return m_finished ? m_finishResult : m_sink.IsOpen() && !m_sink.Failed(); }
    int PageWidth() const { return m_pageWidth; }
    int PageHeight() const { return m_pageHeight; }
    unsigned Dpi() const { return m_dpi; }
    // Pixel size of the pages begun from now on.
    void SetPageSize(int width, int height);
    int32_t NextObjectNumber() const { return m_nextObject; }

    // Writes "n 0 obj<body>\r\nendobj\r\n". Number -1 takes the next number; a number reserved earlier
    // with ReserveObjectNumber is written under that number. Returns the object's number.
    int32_t WriteObject(const char* body, size_t length, int32_t number = -1);
    int32_t WriteObject(const LByteString& body, int32_t number = -1);
    // A stream object: the dictionary (whose /Length the caller sets to count) and the bytes.
    int32_t WriteStreamObject(const char* dictionary, const void* bytes, size_t count);
    // Takes a number whose object is written later with WriteObject.
    int32_t ReserveObjectNumber();

    // Opens a page (nothing when one is open): empties the page's resources and writes the stream that
    // turns the page's y axis down from its top-left corner. The current matrix becomes identity.
    void BeginPage();
    // Writes the open page's pending content and its page object.
    void EndPage();
    bool IsPageOpen() const { return m_pageOpen; }

    // Ends the document: page tree, information, catalog, cross-reference table, trailer, and the page
    // objects' /Parent numbers. Content of a page still open is lost (call EndPage first). True only when
    // the file was created and every byte was written; later calls return the same answer.
    bool Finish();
    // Writes the catalog and returns its number.
    virtual int32_t WriteCatalog();

    // Tests: writes fail once the file holds this many bytes.
    void SetWriteLimitForTesting(uint64_t bytes) { m_sink.SetWriteLimitForTesting(bytes); }

    // --- Content, graphics state and paths (PdfWriterContent.cpp) ---

    // Starts collecting operators (a page must be open).
    void BeginContent();
    // Ends collecting: a pending stroke is finished and the collected operators become one stream.
    void FlushContent();
    // Writes the text as one content stream of the open page.
    void EmitContent(const char* text, size_t length);
    // Appends "S" when a path built with LineTo is still to be stroked.
    void FlushStroke();

    // Appends "a b c d e f cm" of the matrix's affine part.
    static void AppendMatrix(const LMatrix4D& matrix, LByteString& out);
    // Concatenates the affine part of the matrix to the current transformation.
    void ConcatMatrix(const LMatrix4& matrix);
    // Emits "q" and keeps the current matrix; PopState emits "Q" and, unless keepMatrix, brings back the
    // matrix of the matching PushState.
    void PushState(bool keepMatrix = false);
    void PopState(bool keepMatrix = false);
    const LMatrix4D& CurrentMatrix() const { return m_current; }

    void SetLineWidth(double width);
    void SetFillRgbOperator(double red, double green, double blue);
    // Appends a line to the path being built; false (nothing written) when no content is collecting.
    bool LineTo(double x, double y);
    void SetFillColour(uint32_t colorref);
    void SetFillPaintRgb(double red, double green, double blue);
    // Width, cap, join, miter limit and dash pattern of a pen, on one line.
    void SetLineStyle(double width, const LPenStyle& pen);

    // The colour operator of an opaque colour ("r g b RG"/"rg"); a translucent one also writes an
    // ExtGState object and ends with "/An gs".
    PdfOperator SolidPaintOperator(LColor colour, bool stroke);
    // The colour operator of any paint; box (optional) is what a linear gradient or an image pattern is
    // laid over. Empty for kind none and gradients without stops.
    PdfOperator PaintOperator(const LPaint& paint, bool stroke, const LRectF* box);
    // Appends the path's figures in its own coordinates (only while content is collecting).
    void AppendPath(const LGdipPath& path);

    // Each writes one content stream: "q <paint> <path> S Q" (or "... f Q" for a fill).
    void StrokePath(const LPaint& paint, const LGdipPath& path, float width);
    void StrokePathStyled(const LPaint& paint, const LGdipPath& path, float width, const LPenStyle* pen);
    // Fills with the nonzero winding rule.
    void FillPath(const LPaint& paint, const LGdipPath& path);
    // Intersects the clip with the path (winding or even-odd by its fill mode) until the next PopState.
    void ClipPath(const LGdipPath& path);

    // --- Images (PdfWriterImages.cpp) ---

    // Draws the picture with its top-left corner at (x, y) over w x h page pixels; a size not above 0
    // means the picture's own pixel size. Written as 8-bit RGB with an 8-bit gray soft mask for formats
    // with alpha; nothing is drawn without an open page or for a picture without pixels.
    void DrawImage(LImage& image, float x, float y, float w, float h);
    void DrawImage(LImage& image, int x, int y, int w, int h);
    // JPEG bytes passed through with the DCT filter, placed as DrawImage places (whole pixels); nothing is
    // drawn for bytes without a frame header or with other than 1, 3 or 4 components.
    void DrawJpegData(const uint8_t* bytes, size_t count, int x, int y, int w, int h);
    void DrawJpeg(const uint8_t* bytes, size_t count, int x, int y, int w, int h)
    {
        DrawJpegData(bytes, count, x, y, w, h);
    }
    // Encodes the picture as JPEG at the quality (held to 0..100) with the image codecs and passes the
    // bytes through. 0 drawn; 2 without an open page or when the bytes have no frame header; the
    // encoder's own code when encoding failed.
    int DrawImageAsJpeg(LImage& image, float x, float y, float w, float h, int quality);
    int DrawImageAsJpeg(LImage& image, int x, int y, int w, int h, int quality);

    // --- Fonts and text (PdfWriterFonts.cpp, PdfWriterEmbeddedFonts.cpp, PdfWriterTextLayout.cpp) ---

    // The current face, style and size (page units). Standard faces in WinAnsi text are shown with the 14
    // standard fonts; every other face, and characters outside WinAnsi, with an embedded TrueType subset
    // read from the system; a face whose tables cannot be read (or that bars embedding) by name only.
    void SetFont(const LFontDesc& desc);
    const char* CurrentFontName() const { return m_fontName; }
    // Text is filled in the colour and its synthetic bold outlined in it.
    void SetTextPaint(LColor colour)
    {
        m_strokePaint.InitSolid(colour);
        m_fillPaint.InitSolid(colour);
    }
    bool IsTrueTypeActive() const { return m_trueTypeActive; }
    // Draws a line of text with the bottom of its line box at y.
    void DrawText(double x, double y, const wchar_t* text);
    // Widths and heights at the current font and size.
    double TextRunWidth(const wchar_t* text, size_t length);
    void GetFontMetrics(double& ascent, double& descent, double& lineGap);
    double LineHeight();
    void GetUnderlineMetrics(double& thickness, double& position);
    double LineGap();
    // The widest line of a text of several lines; 0 for an empty text.
    double TextWidth(const wchar_t* text);
    // The first line of text that fits maxWidth, cut after the last blank where it can be: returns the
    // characters consumed (a line break with them), 0 when nothing fits; line gets the line's text.
    size_t FitTextLine(const wchar_t* text, LString& line, double maxWidth);
    int MeasureTextWidth(const wchar_t* text);
    float MeasureWrappedHeight(const wchar_t* text, float width);
    int MeasureWrappedHeight(const wchar_t* text, int width);
    // Each line of the text below the previous one; y is the top of the first line.
    void DrawTextLines(const wchar_t* text, int x, int y);
    // The text wrapped into the box and aligned in it.
    void DrawTextBox(const wchar_t* text, float x, float y, float width, float height, PdfTextAlignment alignment);

    // The faces tried, in order, for characters the current face has no glyph for; null restores the
    // standard list. Returns nothing; tests name faces this machine has.
    static void SetFallbackFacesForTesting(const wchar_t* const* faces, size_t count);

private:
    void WriteHeader();
    void WritePageObject();
    void WritePageTree();
    void WriteInfo();
    void WriteXref();
    void WriteTrailer();
    void PatchPageParents();
    void RecordOffset(int32_t number);
    // A stream object written in pieces: the head and dictionary, then the caller's bytes (as many as
    // the dictionary's /Length says), then EndStreamObject. Returns the number, -1 on failure.
    int32_t BeginStreamObject(const char* dictionary);
    void EndStreamObject();
    // " entry " appended to a page resource list.
    static void AddResourceEntry(LByteString& list, const char* entry);
    // The matrix from object space to the page's default (PDF) space: current matrix, page flip and the
    // 72/dpi scale.
    LMatrix4D PatternMatrix() const;
    // Paints a built path: "q <op> <path> <painting> Q", or "<path> <painting>" without an operator.
    void PaintPath(const PdfOperator& op, const LGdipPath& path, const char* painting);

    // Images.
    void NextImageName(char* name);
    void AddPageXObject(const char* name, int32_t number);
    // Writes the picture's objects (mask first) and returns the image's number and name; 0 when nothing
    // could be written.
    int32_t WriteImageObjects(LImage& image, char* name);
    void PlaceImage(const char* name, double x, double y, double w, double h);
    // Writes JPEG bytes as an image and places it (at whole pixels or as given); false when nothing was
    // drawn.
    bool PlaceJpeg(const uint8_t* bytes, size_t count, double x, double y, double w, double h, bool wholePixels);

    // Gradients and patterns (PdfWriterGradients.cpp).
    PdfOperator LinearGradientOperator(const LPaint& paint, bool stroke, const LRectF* box);
    PdfOperator RadialGradientOperator(const LPaint& paint, bool stroke);
    PdfOperator WriteImagePattern(const LPaint& paint, bool stroke, const LRectF* box, int& status);
    // A shading pattern over the ramp (axial over coords x1 y1 x2 y2, or radial over cx cy r cx cy 0
    // with the pattern stretched by yScale along y), with a soft mask when a stop is translucent.
    PdfOperator WriteGradient(const GradientRamp& ramp, bool stroke, bool radial, const double* coords, double yScale);
    int32_t WriteStitchingFunction(const LByteString& functions, const LByteString& bounds, const LByteString& encode);
    int32_t WriteShading(bool radial, bool gray, const double* coords, int32_t function);
    int32_t WriteShadingPattern(const LMatrix4D& matrix, int32_t shading);
    int32_t WriteSoftMaskState(int32_t grayShading, double yScale);

    // Fonts and text.
    void LoadTrueTypeFont(const char* face, bool bold, bool italic);
    TrueTypeFont* FindTrueTypeFont(const char* styledName) const;
    void DrawTextTrueType(const wchar_t* text, size_t length, double& x, double y);
    void ShowTextSegments(const wchar_t* text, size_t start, size_t length, double& x, const LMatrix4D* matrix,
                          double y);
    void ShowTextRun(const char* fontName, const wchar_t* text, size_t length, double& x, const LMatrix4D* matrix,
                     bool embedded, double y);
    void DrawUnderline(LByteString& buffer, const LMatrix4D* matrix, double x, double y, double width);
    // Whether the character lacks a glyph in the current face (glyph id 0xFFFF and its block not claimed).
    bool IsMissing(TrueTypeFont* font, wchar_t character, uint16_t glyph) const;
    // Shows part of a text in another face at the current size, then comes back to the current face.
    void ShowInFace(const wchar_t* face, const wchar_t* text, size_t start, size_t length, double& x, double y);
    struct FontState {
        char name[260];
        void* record;
        double size;
        int standardIndex;
        bool trueTypeActive, bold, italic, underline;
    };
    void WriteFonts();
    void WriteEmbeddedFont(TrueTypeFont& font, const char* styledName, int32_t number);
    int32_t WriteToUnicodeCMap(const TrueTypeFont& font);
};
