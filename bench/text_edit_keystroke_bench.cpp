// One keystroke into a rich text box of 5,000 characters on the canvas: the text edit tool types the
// character (the document edits its text and runs and lays itself out again) and the tool paints the box
// as the canvas does (selection, caret and every segment into a 32-bit image). Beside it Pango lays the
// same text out again and renders it, which is what a keystroke costs a Pango-based editor that relays
// the whole paragraph. Writes the text as Pango markup (text_edit_keystroke_bench.markup) for
// bench/rich_text_pango.py:
//   scripts/wine-exec.sh build/x64/bench/text_edit_keystroke_bench.exe
//   bench/rich_text_pango.py text_edit_keystroke_bench.markup
//   scripts/wine-exec.sh build/x64/bench/text_edit_keystroke_bench.exe --pango-layout-ms=T --pango-total-ms=T
// bench/rich-text-bench.sh text_edit_keystroke_bench runs the three steps. Each ratio is peer / ours (above 1: we are faster).
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstdio>
#include <string>

#include "BenchHarness.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/StringConvert.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "text/elements/RichTextElement.h"
#include "text/elements/TextEditTools.h"
#include "text/richtext/RichTextDocument.h"
#include "text/richtext/RichTextEditor.h"

namespace {

constexpr float kBoxWidth = 600.0f;
constexpr float kBoxHeight = 1000.0f;
constexpr size_t kCharacters = 5000;
constexpr int32_t kPoints = 12;

const wchar_t* const kWords[] = {L"the",   L"layout", L"of",     L"text",    L"breaks",  L"lines", L"at",
                                 L"every", L"space",  L"design", L"canvas",  L"element", L"glyph", L"a",
                                 L"typed", L"caret",  L"moves",  L"quickly", L"banner",  L"word"};

std::wstring MakeText()
{
    std::wstring text;
    uint32_t state = 2026;
    while (text.size() < kCharacters) {
        state = state * 1664525u + 1013904223u;
        text += kWords[(state >> 8) % (sizeof(kWords) / sizeof(kWords[0]))];
        text += L' ';
    }
    text.resize(kCharacters);
    return text;
}

bool WriteMarkup(const std::wstring& text, const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    LByteString utf8;
    WideToUtf8String(utf8, text.c_str(), static_cast<uint32_t>(text.size()));
    std::fprintf(file, "%d\n<span font_family=\"Liberation Sans\" size=\"%d\">%s</span>", static_cast<int>(kBoxWidth),
                 kPoints * 1024, utf8.Text());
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
    const std::wstring text = MakeText();
    if (!WriteMarkup(text, "text_edit_keystroke_bench.markup"))
        std::printf("cannot write text_edit_keystroke_bench.markup\n");

    RichTextProperties record;
    record.box = {0, 0, kBoxWidth, kBoxHeight};
    RichTextElement element(record);
    TextEditTool tool(&element, TextEditTool::kRichMode, 0, 0);
    tool.SetBoundsAndScale(record.box, 1.0f, 1.0f);
    tool.SetScale(1.0f);
    tool.ApplyTextFormat(L"Arial", kPoints, LColor{0, 255}, false, false, false, 0, 0);
    tool.PutText(text.c_str());
    // The caret in the middle of the text: every line after it moves.
    tool.editor->caret = static_cast<uint32_t>(kCharacters / 2);
    tool.editor->anchor = -1;

    LImage image;
    image.Create(kPixelFormatBGRA32, static_cast<int32_t>(kBoxWidth), static_cast<int32_t>(kBoxHeight));
    if (!image.GetPixels()) {
        std::printf("cannot allocate the image\n");
        return 1;
    }
    LImageGraphics graphics(image);
    auto paint = [&] {
        image.Fill(0);
        tool.PaintContent(graphics);
    };
    paint();
    std::printf("TextEditTool: %u characters, %u lines in a %.0f x %.0f box, Arial %d\n", tool.document->Length(),
                tool.document->lines.count, kBoxWidth, kBoxHeight, kPoints);

    // Each timed keystroke types a character; the untimed preparation takes it out again.
    auto untype = [&] { tool.OnChar(VK_BACK); };
    const double editMs = bench::BestMs(20, untype, [&] { tool.OnChar(L'x'); });
    const double paintMs = bench::BestMs(20, paint);
    const double keystrokeMs = bench::BestMs(20, untype, [&] {
        tool.OnChar(L'x');
        paint();
    });
    const double keystrokeMedianMs = bench::MedianMs(20, untype, [&] {
        tool.OnChar(L'x');
        paint();
    });
    std::printf("  type (edit and layout)    %9.2f ms", editMs);
    bench::EndLineWithPeer("pango layout", bench::Option(argc, argv, "--pango-layout-ms"), editMs);
    std::printf("  paint                     %9.2f ms\n", paintMs);
    std::printf("  keystroke (type, paint)   %9.2f ms (median %.2f ms)", keystrokeMs, keystrokeMedianMs);
    bench::EndLineWithPeer("pango layout and render", bench::Option(argc, argv, "--pango-total-ms"), keystrokeMs);
    std::printf("  goal: under 16 ms and within 2x of Pango\n");
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
