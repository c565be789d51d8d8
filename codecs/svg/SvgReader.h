#pragma once
// SvgReader: turns an SVG document into a display list (SvgReadState). One reader per load, on the
// caller's stack. The walk reads every element under a style (SvgStyle) that inherits from its
// ancestors; shapes become items (draw mode), or geometry of the accumulator while a clip path is read
// (collect mode); inside defs only ids are registered.
//
// Hostile documents: references (use, clip-path, gradient hrefs) that form a cycle or nest deeper
// than 32, more than 1,000,000 elements and items together, or elements nested deeper than 512 fail the load
// with 2. An image href is a data: URI or a relative path below the document's folder.
#include "codecs/svg/SvgItems.h"
#include "codecs/svg/SvgPathData.h"
#include "codecs/svg/SvgStyle.h"
#include "codecs/svg/SvgText.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/text/LStringMap.h"
#include "imaging/LImage.h"
#include "graphics/LGdipPath.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

class LFile;
class LTaskContext;
class LMemoryReadStreamBase;

// Reads the SVG text of an open file. folder (may be null) is the document's folder, under which
// relative image paths are looked up. 0 done, 1 stopped by the task, 2 failed.
int LoadSvgFromFile(LFile& source, SvgReadState* output, LTaskContext* task, const wchar_t* folder = nullptr);
// The same over a memory stream of the SVG bytes; images load from data: URIs only.
int LoadSvgFromMemory(LMemoryReadStreamBase& source, SvgReadState* output, LTaskContext* task);
// Opens the file (waiting up to 3000 ms for sharing) and reads it; 2 when it cannot be opened.
int OpenSvgFile(LTaskContext* task, const wchar_t* path, SvgReadState* output);
// The program's built-in SVG art (RCDATA resource 339); 2 when the resource is missing or empty.
int LoadSvgArtResource(SvgReadState* output, LTaskContext* task);

constexpr int kSvgMaxReferenceDepth = 32;
constexpr uint32_t kSvgMaxElements = 1000000;
constexpr int kSvgMaxWalkDepth = 512;

class SvgReader final : public SvgExtentSink {
public:
    LXmlNode root;
    uint8_t sizeKnown = 0;
    int32_t width = 0, height = 0;
    wchar_t title[260] = {};
    float viewBox[4] = {0, 0, 0, 0};
    uint8_t hasViewBox = 0;
    SvgStyle* top = nullptr;
    LStringMap rules;
    SvgReadState* output = nullptr;
    LGdipPath accumulator;
    LString textBuffer;
    LImage imageBuffer;
    LGdipPath clipPath;
    LImage maskImage;
    float extent[4] = {0, 0, 0, 0}; // minimum x, minimum y, maximum x, maximum y
    int32_t resolution = 96;
    float unitScale = 1.0f;
    LTaskContext* task = nullptr;
    LString folder;               // where relative image paths may point; empty: data: URIs only
    uint8_t memoryBuild = 0;      // 1: images load from data: URIs only
    wchar_t parseError[260] = {}; // the parser's first syntax error, "" when the XML is well formed

    SvgReader();
    SvgReader(const SvgReader&) = delete;
    SvgReader& operator=(const SvgReader&) = delete;
    ~SvgReader();

    // Step 1: the bytes (UTF-8) parsed into root; 1 when the task asked to stop, 2 when the XML is not
    // well formed (a cut or damaged file: parseError says where), else 0. A damaged file is refused
    // whole rather than shown with what could be read.
    int LoadXmlFromBytes(const uint8_t* bytes, uint64_t size);
    int LoadXmlFromFile(LFile& source);
    int LoadXmlFromStream(LMemoryReadStreamBase& source);
    // Step 2: header pass, walk, size; 0, 1 or 2.
    int ReadDocument(SvgReadState* state);

    // False (the load then fails) when no style could be had; nothing was pushed.
    bool PushStyle();
    void PopStyle();
    void ExtendExtent(float x, float y) override;

    // Attributes and styles.
    void ApplyAttributes(const LXmlNode& element, bool stop);
    void ApplyAttribute(const wchar_t* name, const wchar_t* value, const wchar_t* elementName, bool stop);
    void ApplyDeclarations(const wchar_t* text, const wchar_t* elementName, bool stop);
    void ResolvePercentages();
    void CopyStyleToItem(SvgItem& item);
    void ApplyClassRules(const wchar_t* classes, const wchar_t* elementName, bool stop);
    void PreparePaints();
    // Reads the fill (or stroke) server element into the style in collect mode; false when none applies.
    bool ApplyPaintServer(bool fill);
    void BuildGradientPaint(bool fill);
    void BuildPatternPaint(LPaint& target, LColor colour);
    void ReadStyleElement(const LXmlNode& element);
    void ParseStyleSheet(const wchar_t* text);
    void ResolvePaintServers();
    void ReadPathData(const wchar_t* text);

    // The walk and the element readers; each returns 0, 1 (stopped) or 2 (failed).
    int WalkChildren(const LXmlNode& node);
    void ReadSvgElement(const LXmlNode& element);
    int ReadUseElement(const LXmlNode& element);
    void ReadPathElement(const LXmlNode& element);
    void ReadLineElement(const LXmlNode& element);
    void ReadRectElement(const LXmlNode& element);
    void ReadCircleElement(const LXmlNode& element);
    void ReadEllipseElement(const LXmlNode& element);
    void ReadPolylineElement(const LXmlNode& element);
    void ReadPolygonElement(const LXmlNode& element);
    int ReadGroupElement(const LXmlNode& element);
    int ReadClipPathElement(const LXmlNode& element);
    int ReadLinearGradient(const LXmlNode& element);
    int ReadRadialGradient(const LXmlNode& element);
    void ReadStopElement(const LXmlNode& element);
    void ReadImageElement(const LXmlNode& element);
    int ReadPatternElement(const LXmlNode& element);

    // Text: the readers fill the text buffer and lay it out into text items (draw mode) or glyph
    // outlines of the accumulator (collect mode). A text node after a tspan is read as a tspan.
    void ReadTextElement(const LXmlNode& element);
    void ReadTspanElement(const LXmlNode& element);
    void ReadTrefElement(const LXmlNode& element);
    void ReadTextPathElement(const LXmlNode& element);
    void LayoutTextContent();
    void LayoutTextOnPath();
    // Lays the buffer out in pieces of at most 259 characters from the style's lists and position,
    // advancing them; maxHeight gets the tallest piece. With itemWanted, the text item holding the runs
    // (null when none could be made), else null.
    SvgTextItem* LayoutTextRuns(SvgStyle& style, float& maxHeight, bool itemWanted);

    // The registered element of an id, or null.
    const LXmlNode* FindId(const LString& id) const;
    uint32_t ItemCount() const { return m_items; }

private:
    // Marks a reference open; false (the load then fails) for a cycle or a depth above 32.
    bool OpenReference(const LXmlNode* element);
    void CloseReference();
    // Appends an item to the output, counting it against the limit.
    void AppendItem(SvgItem* item);
    void ReadPointList(const LXmlNode& element, int32_t kind);
    int ReadGradient(const LXmlNode& element, bool radial);
    void ReadClipReference(const wchar_t* value);
    void Fail() { m_failed = true; }
    // Elements that reading node would visit, uses expanded; memoised per node. Above the element
    // budget (or past 32 nested references) the value is only known to be too large.
    uint64_t ExpandedSize(const LXmlNode& node, int depth);
    bool LoadPicture(const wchar_t* reference);
    void FixSize();
    // Where a horizontal layout started and ended, and its tallest piece.
    struct TextSpan {
        float startX = 0, startY = 0, endX = 0, endY = 0, maxHeight = 0;
    };
    // The pieces of the buffer laid out from the style's lists, moved by (shiftX, shiftY). A dry run
    // only measures: lists, position and rotation stay as they were.
    TextSpan PlaceTextPieces(SvgStyle& style, const LFontDesc& font, SvgTextItem* item, float shiftX, float shiftY,
                             bool dryRun);
    SvgTextMeasurer* Measurer();
    bool AddTextRun(SvgTextItem& item, const wchar_t* text, uint32_t count, float x, float y, float rotation);
    void ScaleTextTransform();

    std::unordered_map<std::wstring, const LXmlNode*> m_ids;
    std::unordered_map<const LXmlNode*, uint64_t> m_sizes;
    const LXmlNode* m_open[kSvgMaxReferenceDepth + 1] = {};
    int m_openCount = 0;
    uint32_t m_items = 0;
    uint32_t m_elements = 0; // elements read and items made, against kSvgMaxElements
    int m_depth = 0;
    bool m_stopped = false;                      // a stop request met inside a reference
    bool m_failed = false;                       // a limit or cycle: the load fails with 2
    bool m_referenceMissing = false;             // a clip-path to an unknown id: the element's walk result is 2
    std::unique_ptr<SvgTextMeasurer> m_measurer; // one per load, made by the first text
};
