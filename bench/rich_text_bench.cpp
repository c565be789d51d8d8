// Laying out and drawing a rich text of about 50,000 characters (20 pages at a width of 600 units) in two
// fonts (Arial and Times New Roman, Liberation Sans and Serif under the test prefix) and three sizes
// (10, 12 and 16 units): RichTextDocument::Layout, then RichTextEditor::DrawRuns into a 32-bit image.
// Writes the same text as Pango markup (rich_text_bench.markup) for bench/rich_text_pango.py, which lays
// it out and renders it with Pango and cairo natively and prints the options for a second run:
//   scripts/wine-exec.sh build/x64/bench/rich_text_bench.exe            (writes the markup, times ours)
//   bench/rich_text_pango.py rich_text_bench.markup
//   scripts/wine-exec.sh build/x64/bench/rich_text_bench.exe --pango-layout-ms=T --pango-total-ms=T
// bench/rich-text-bench.sh runs the three steps. Each ratio is peer / ours (above 1: we are faster).
// The same text as a rich text element (its runs exported from the laid-out document through the text
// edit tool) is then drawn through the raster target, beside Pango's layout and rendering.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>

#include "BenchHarness.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/StringConvert.h"
#include "graphics/LImageGraphics.h"
#include "graphics/LSolidBrush.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "targets/raster/RasterTarget.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"

namespace {

constexpr float kWidth = 600.0f;
constexpr uint32_t kCharacters = 50000;
const wchar_t* const kFaces[2] = {L"Arial", L"Times New Roman"};
const char* const kPangoFaces[2] = {"Liberation Sans", "Liberation Serif"};
const int32_t kSizes[3] = {20, 24, 32}; // half units: 10, 12 and 16 units

const wchar_t* const kWords[] = {L"the",     L"layout", L"of",     L"rich",     L"text",   L"breaks",
                                 L"lines",   L"at",     L"spaces", L"measures", L"every",  L"character",
                                 L"once",    L"per",    L"font",   L"and",      L"draws",  L"segments",
                                 L"quickly", L"design", L"canvas", L"element",  L"glyph",  L"paragraph",
                                 L"a",       L"editor", L"colour", L"shadow",   L"banner", L"template"};

class Random {
public:
    uint32_t Next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }

private:
    uint32_t m_state = 2024;
};

struct Piece {
    std::wstring text;
    int face;
    int size;
};

// Sentences of words, each sentence in one face and size, a paragraph break every few sentences.
std::vector<Piece> MakePieces()
{
    std::vector<Piece> pieces;
    Random random;
    size_t total = 0;
    int sentence = 0;
    while (total < kCharacters) {
        Piece piece;
        piece.face = static_cast<int>(random.Next() % 2);
        piece.size = static_cast<int>(random.Next() % 3);
        const int words = 6 + static_cast<int>(random.Next() % 12);
        for (int w = 0; w < words; ++w) {
            piece.text += kWords[random.Next() % (sizeof(kWords) / sizeof(kWords[0]))];
            piece.text += w + 1 < words ? L" " : L". ";
        }
        if (++sentence % 5 == 0)
            piece.text.back() = L'\n';
        total += piece.text.size();
        pieces.push_back(piece);
    }
    return pieces;
}

void Fill(RichTextDocument& doc, const std::vector<Piece>& pieces)
{
    std::wstring all;
    for (const Piece& piece : pieces)
        all += piece.text;
    doc.ReplaceRange(0, doc.Length(), all.c_str());
    doc.horizontalAlign = 0;
    doc.verticalAlign = 0;
    uint32_t at = 0;
    for (const Piece& piece : pieces) {
        const uint32_t end = at + static_cast<uint32_t>(piece.text.size());
        doc.SetRangeFontName(kFaces[piece.face], at, end);
        doc.SetRangeSize(static_cast<float>(kSizes[piece.size]) * 0.5f, at, end);
        at = end;
    }
}

bool WriteMarkup(const std::vector<Piece>& pieces, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "%d\n", static_cast<int>(kWidth));
    for (const Piece& piece : pieces) {
        LByteString utf8;
        WideToUtf8String(utf8, piece.text.c_str(), static_cast<uint32_t>(piece.text.size()));
        // Sizes are pixels: the peer renders at 72 dots per inch, where a point is a pixel.
        std::fprintf(file, "<span font_family=\"%s\" size=\"%d\">%s</span>", kPangoFaces[piece.face],
                     kSizes[piece.size] * 512, utf8.Text());
    }
    std::fclose(file);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Gdiplus::GdiplusStartupInput input;
    ULONG_PTR token = 0;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok)
        return 1;
    const std::vector<Piece> pieces = MakePieces();
    if (!WriteMarkup(pieces, "rich_text_bench.markup"))
        std::printf("cannot write rich_text_bench.markup\n");
    RichTextDocument doc;
    Fill(doc, pieces);

    // The first layout measures every distinct character of each font; later ones find them cached.
    const auto coldStart = std::chrono::steady_clock::now();
    doc.Layout(kWidth, 0.0f);
    const double coldMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - coldStart).count();
    const double layoutMs = bench::MedianMs(5, [&] {
        doc.dirty = true;
        doc.Layout(kWidth, 0.0f);
    });
    const float height = doc.ContentHeight();
    std::printf("RichTextDocument: %u characters, %u lines, %u segments, %.0f x %.0f units\n", doc.Length(),
                doc.lines.count, doc.segments.count, kWidth, height);
    std::printf("  layout, first (measuring) %9.1f ms\n", coldMs);
    std::printf("  layout                    %9.1f ms", layoutMs);
    bench::EndLineWithPeer("pango", bench::Option(argc, argv, "--pango-layout-ms"), layoutMs);

    LImage image;
    image.Create(kPixelFormatBGRA32, static_cast<int32_t>(kWidth), static_cast<int32_t>(height) + 1);
    if (!image.GetPixels()) {
        std::printf("cannot allocate the image\n");
        return 1;
    }
    const LRectF rect{0.0f, 0.0f, kWidth, height};
    const double drawMs = bench::MedianMs(3, [&] {
        LImageGraphics graphics(image);
        LSolidBrush brush;
        RichTextEditor::DrawRuns(graphics, doc, brush, rect);
    });
    const double totalMs = bench::MedianMs(3, [&] {
        doc.dirty = true;
        LImageGraphics graphics(image);
        LSolidBrush brush;
        RichTextEditor::DrawRuns(graphics, doc, brush, rect);
    });
    std::printf("  DrawRuns (laid out)       %9.1f ms\n", drawMs);
    std::printf("  layout and DrawRuns       %9.1f ms", totalMs);
    bench::EndLineWithPeer("pango", bench::Option(argc, argv, "--pango-total-ms"), totalMs);

    // The rich text element: its runs come from the text edit tool's export of the same text.
    RichTextProperties record;
    record.box = rect;
    RichTextElement element(record);
    {
        Tool* tool = element.CreateEditTool();
        auto* edit = dynamic_cast<TextEditTool*>(tool);
        if (!edit || !edit->document) {
            std::printf("cannot make the text edit tool\n");
            return 1;
        }
        for (const Piece& piece : pieces) {
            edit->ApplyTextFormat(kFaces[piece.face], kSizes[piece.size] / 2, LColor{0, 255}, false, false, false, 0,
                                  0);
            edit->ReplaceSelection(piece.text.c_str());
        }
        element.ApplyEditTool(tool, false, nullptr);
        delete tool;
    }
    uint32_t runCount = CountTextRuns(element.GetProperties().runs);
    RasterTarget target(static_cast<int>(kWidth), static_cast<int>(height) + 1);
    target.SetElementTile(false);
    int status = 0;
    const double elementMs = bench::MedianMs(3, [&] {
        target.DrawBackground(&status, 0);
        element.DrawVector(&status, nullptr, &target);
    });
    std::printf("RichTextElement: %u runs through RasterTarget (status %d)\n", runCount, status);
    std::printf("  element drawn             %9.1f ms", elementMs);
    bench::EndLineWithPeer("pango", bench::Option(argc, argv, "--pango-total-ms"), elementMs);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
