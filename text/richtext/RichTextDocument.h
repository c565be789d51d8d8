// RichTextDocument: the model half of the rich-text engine. It owns a StyledText, the paragraph alignment,
// a font scale, spacing adjustments (leading, kerning, tracking) and the result of the last layout: the
// laid-out segments and lines. It breaks the text into lines for a width, answers geometric questions
// (position under a point, caret point, content height), edits the text while keeping the attribute runs
// and adjustments in step, and applies character formats to ranges. RichTextEditor adds caret, selection
// and input on top; RichTextEditor::DrawRuns draws a document's segments.
//
// All lengths are world units of the drawing; sizes in the StyledText are half units, so the em size of a
// format is size x 0.5 x scale. Measuring goes through the process-wide TextMeasureContext.
#pragma once

#include "foundation/geometry/LGeometry.h"
#include "foundation/memory/LArray.h"
#include "foundation/text/LFontDesc.h"
#include "graphics/LColor.h"
#include "text/styled/StyledText.h"

#include <cstdint>

class TextMeasureContext;

// A piece of one line in one format; a segment also ends after every break opportunity, so a line of
// several words holds one segment per word.
struct TextSegment {
    CharFormat format;
    uint32_t start;
    uint32_t end; // exclusive
    float x;      // from the left of the line, before the line's alignment offset
    float y;      // top of the line, before leading and the vertical offset
    float ascent; // of the segment's font
    float width;
    uint32_t line;
};

struct TextLine {
    float width;   // sum of the segment widths
    float bottom;  // y of the bottom of the line
    float ascent;  // largest font ascent on the line
    float xOffset; // alignment offset
    float leading; // extra y offset from the leading adjustments
    uint32_t firstSegment;
    uint32_t lastSegment;
};

enum SpacingKind : int32_t { kSpacingLeading = 0, kSpacingKerning = 1, kSpacingTracking = 2 };

// Leading covers lines start..end inclusive, its value a percentage of the line's ascent; kerning adds its
// value (world units) at position start = end; tracking adds its value after every character of
// [start, end). The list is sorted by start.
struct SpacingAdjustment : LListNode {
    int32_t kind;
    int32_t value;
    uint32_t start;
    uint32_t end;
};

// The format as users see it, also the editor's pending format and the record of the option panels.
struct TextCharFormat {
    wchar_t face[260];
    int32_t size; // half units
    int32_t bold;
    int32_t italic;
    int32_t underline;
    LColor colour;
    int32_t horizontalAlign;
    int32_t verticalAlign;

    // Empty face, size, styles and colour word 0, alpha 255, both alignments 0.
    void Reset();
};

struct SpacingValues {
    int32_t leading;
    int32_t kerning;
    int32_t tracking;
};

class RichTextDocument {
public:
    int32_t horizontalAlign = 1; // 0 left, 1 centre, 2 right
    int32_t verticalAlign = 1;   // 0 top, 1 middle, 2 bottom
    StyledText text;
    float scale = 1.0f;
    TextMeasureContext* measure;
    SpacingAdjustment* adjustments = nullptr;
    bool dirty = true;
    LArray<TextSegment> segments;
    LArray<TextLine> lines;
    float lastWidth = -1.0f;
    float verticalOffset = 0.0f;
    CharFormat formatCache{};

    // "Arial" and opaque black at index 0 of the tables, and runs at 0: font 0, size 24, colour 0, bold,
    // italic and underline 0.
    RichTextDocument();
    ~RichTextDocument();
    RichTextDocument(const RichTextDocument&) = delete;
    RichTextDocument& operator=(const RichTextDocument&) = delete;

    uint32_t Length() const { return text.Length(); }

    // Formats.
    // The format of the character at position (of the last layout when it is current); position -1, or no
    // segment, gives the folded runs at position 0.
    const CharFormat& FormatAt(uint32_t position);
    void GetCharFormatAt(uint32_t position, TextCharFormat& out);
    void ApplyCharFormat(uint32_t start, uint32_t end, const TextCharFormat& format);
    // Single attributes on [start, end); end kTextEnd stands for the end of the text. The text after
    // the range keeps its format.
    void SetRangeFontName(const wchar_t* face, uint32_t start, uint32_t end);
    void SetRangeSize(float points, uint32_t start, uint32_t end);
    void SetRichTextRangeColor(LColor colour, uint32_t start, uint32_t end);
    void SetRangeBold(uint8_t value, uint32_t start, uint32_t end);
    void SetRangeItalic(uint8_t value, uint32_t start, uint32_t end);
    void SetRangeUnderline(uint8_t value, uint32_t start, uint32_t end);

    // Editing. Positions are clamped to the text.
    // Replaces count units at start by text (null: deletion). Inserted text takes the format just before
    // its position (at 0: that of position 0).
    void ReplaceRange(uint32_t start, uint32_t count, const wchar_t* newText);
    // Replaces the range by the source's characters with the source's own formats; the text after it keeps
    // its look.
    void InsertStyledText(uint32_t start, uint32_t count, const StyledText& source);
    // A new StyledText holding [start, end) with its formats; the caller deletes it. Null when it cannot be
    // made.
    StyledText* CopyRange(uint32_t start, uint32_t end);

    // Spacing adjustments.
    void ShiftAdjustments(uint32_t start, uint32_t count, uint32_t inserted);
    void SetLeading(int32_t value, uint32_t startPos, uint32_t endPos);
    void SetKerning(uint32_t position, int32_t value);
    void SetTracking(int32_t value, uint32_t start, uint32_t end);
    SpacingValues GetSpacing(uint32_t start, uint32_t end);
    float KerningAt(uint32_t position);
    float TrackingBetween(uint32_t a, uint32_t b);
    float AdjustmentAt(uint32_t position);
    bool IsLineStart(uint32_t position);
    // The piece that starts at from (ends at pieceEnd) and its adjustment.
    void NextAdjustmentBoundary(uint32_t from, uint32_t to, uint32_t& pieceEnd, float& adjustment);

    // Layout and geometry.
    void Layout(float width, float height);
    const TextSegment* SegmentAt(uint32_t position) const;
    // x from the segment's start to position, and the line's bottom plus the vertical offset.
    float OffsetInSegment(const TextSegment& segment, uint32_t position, float* lineBottom);
    LPointF CaretPoint(uint32_t position);
    // -1 when the line has no segment.
    int32_t PositionFromPoint(float x, float y);
    int32_t PositionInSegment(const TextSegment& segment, float x);
    float ContentHeight() const;
    float VerticalOffsetFor(float height) const;
    void MakeSegmentFont(const CharFormat& format, LFontDesc& out) const;
    // Lays out for the rectangle and appends one TextSegment per drawn piece, placed on the page.
    void ExportPieces(const LRectF& rect, LArray<TextSegment>& out);
    // The colour of a format; black for an index past the table.
    LColor ColourOf(const CharFormat& format) const;

private:
    void InsertFormatRuns(uint32_t position, const CharFormat& format);
    void SetRangeAttribute(uint32_t kind, int32_t value, uint32_t start, uint32_t end);
    void CorrectHangul(uint32_t insertedAt);
    void FreeAdjustments();
    float CharAdvance(uint32_t position, uint32_t units);
    void AddAdjustment(int32_t kind, int32_t value, uint32_t start, uint32_t end);
    uint32_t LineOfPosition(uint32_t position) const;
};
