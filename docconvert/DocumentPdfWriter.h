// Document-to-PDF: a small typesetter that lays a converted document's tokens out on Letter pages
// (612 x 791 points) through the PDF writer: lines broken at blanks and punctuation, left, right or
// centred, list labels, bordered table rows (continued over pages), pictures scaled into the free room
// and new pages at the bottom margin. Distances are points with y growing down from the top edge.
#pragma once

#include "docconvert/DocumentModel.h"
#include "foundation/text/LFontDesc.h"
#include "targets/pdf/PdfWriter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class LTaskContext;

class DocumentPdfWriter : public PdfWriter {
public:
    // Creates the output file (IsGood tells whether that worked).
    explicit DocumentPdfWriter(const wchar_t* path);
    // Ends the open page and finishes the file when Close was not called.
    ~DocumentPdfWriter() override;

    // Ends the open page and writes the file's tail; true when every byte was written.
    bool Close();

    // Lays the document out; false only when the margins leave no room for text. A stop request ends the
    // layout early and still answers true.
    bool Write(const ConvertedDocument& document, LTaskContext* task);

private:
    // One open table: column widths and the current row's geometry.
    struct TableLayout {
        double available = 0; // width the columns share
        double left = 0;      // left edge
        double rowHeight = 0;
        double drawnHeight = 0; // of the current row, on earlier pages
        int continuation = 0;
        double contentHeight = 0; // of the current cell
        int cell = 0;             // 1-based index of the current cell
        double rowTop = 0;
        std::vector<int32_t> widths;
        bool rowOpen = false;

        double CellWidth() const;
        double CellOffset() const; // of the current cell from the left edge
        void Grow(double height);  // the cell's content grew: the row follows
    };

    double PageW() const { return PageWidth(); }
    double BottomLimit() const { return m_top + m_usable; }

    void Process(const DocToken* token);
    void ProcessText(const DocToken* token);
    void SelectCurrentFont();
    void SetFace(const wchar_t* face);
    // The font tokens that measuring and drawing read alike: weight, slant, face, and back to the defaults.
    void ApplyFontToken(const DocToken* t);
    double Measure(const wchar_t* text, size_t count);
    // The longest prefix of text not wider than room (its width in width).
    size_t LongestPrefix(const wchar_t* text, size_t count, double room, double& width);
    // Fits text into the room left on a line being measured; true when the line is full.
    bool FitText(const wchar_t* text, size_t count, double available, double& used);
    void DrawTextWrapped(const wchar_t* text, size_t count, const DocToken* token, size_t offset);
    void DrawTextPiece(const wchar_t* text, size_t count, double width);
    void ShowText(const wchar_t* text, size_t count, double x, double top);
    void LayoutNextLine(const DocToken* from, size_t offset, bool keepY);
    void StartNewLine(bool keepY);
    void StartNewPage();
    void DrawListLabel(const DocToken* token);
    void FillRectangle(uint32_t colour, double x1, double y1, double x2, double y2);
    void ComputeColumnWidths(const DocToken* rowBegin);
    void BeginRow(const DocToken* rowBegin);
    void EndRow();
    void DrawRowBorders(double height);
    void DrawPicture(const PicturePayload& picture);
    void ApplyListLevel(int32_t value);
    double AvailableWidth() const;

    LTaskContext* m_task = nullptr;
    bool m_stopped = false;
    bool m_closed = false;
    bool m_closeResult = false;
    double m_left = 72, m_right = 72, m_top = 72, m_bottom = 72;
    double m_x = 0, m_y = 0, m_usable = 0;
    double m_spacing = 1, m_defaultSpacing = 1;
    int32_t m_size = 12, m_defaultSize = 12;
    LFontDesc m_font;
    std::wstring m_defaultFace = L"Helvetica";
    bool m_fontChanged = true;
    double m_lineStart = 0, m_indent = 0, m_rightIndent = 0;
    double m_measured = 0, m_lineHeight = 0;
    bool m_alignRight = false, m_alignCentre = false;
    int32_t m_vertical = 0;
    bool m_strikeOnce = false;
    bool m_textDrawn = false;
    bool m_hasHighlight = false, m_hasShading = false;
    uint32_t m_highlight = 0, m_shading = 0; // COLORREF
    // Lists.
    bool m_listMode = false, m_labelPending = false;
    int32_t m_level = 0;
    int32_t m_counters[51] = {};
    double m_listIndent = 32;
    double m_hanging = 0;
    std::wstring m_bulletText, m_bulletFont;
    ListDefinitionStore m_lists;
    // Tables.
    TableLayout* m_table = nullptr;
    const DocToken* m_rowStart = nullptr;
    const DocToken* m_jump = nullptr; // the token the layout goes on from instead of the next one
    bool m_rowContinues = false;
    bool m_header = false, m_footer = false;
    std::wstring m_scratch;
};

// Lays the document out into the writer (see DocumentPdfWriter::Write).
bool WriteDocumentPdf(DocumentPdfWriter& writer, const ConvertedDocument& document, LTaskContext* task);
