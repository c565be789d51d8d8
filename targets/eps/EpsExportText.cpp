// EpsExportTarget: one line of text in its box, clipped to the box, aligned and underlined by the
// prolog's procedures.
#include "targets/eps/EpsExportTarget.h"

#include "foundation/text/LFontDesc.h"
#include "foundation/text/StringConvert.h"
#include "foundation/text/TextHelpers.h"
#include "ui/fonts/LFontFamilyList.h"

namespace {

// The PostScript font name of a face: only letters, digits, "-" and "_" stay, every other character
// (the spaces among them) becomes "-", so a name from a project file cannot end the name or add
// operators.
void FontNameOf(const wchar_t* face, char* out)
{
    wchar_t name[260] = {};
    CopyToBufferW(name, face ? face : L"", 260);
    uint32_t i = 0;
    for (; name[i] && i < 259; ++i) {
        const wchar_t c = name[i];
        const bool kept = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') ||
                          c == L'-' || c == L'_';
        out[i] = kept ? static_cast<char>(c) : '-';
    }
    out[i] = 0;
}

// A PostScript string's content: backslash and both parentheses escaped.
void AppendPsString(LByteString& block, const char* text)
{
    for (const char* at = text; *at; ++at) {
        if (*at == '\\' || *at == '(' || *at == ')')
            block.AppendChar('\\');
        block.AppendChar(*at);
    }
}

} // namespace

int EpsExportTarget::DrawText(int* status, LTaskContext* task, const wchar_t* text, int fontSize, bool bold,
                              bool italic, bool underline, const wchar_t* face, int alignment, FillRecord* record)
{
    if (!record)
        return *status = kDrawNotDrawn;
    int ignored = 0;
    Innermost()->DrawText(&ignored, task, text, fontSize, bold, italic, underline, face, alignment, record);

    LFontDesc font;
    font.Set(face ? face : L"", static_cast<float>(fontSize), LFontDesc::UnitPixels,
             (bold ? uint32_t(LFontDesc::StyleBold) : 0u) | (italic ? uint32_t(LFontDesc::StyleItalic) : 0u) |
                     (underline ? uint32_t(LFontDesc::StyleUnderline) : 0u));
    const LRectF& box = record->bounds;
    const float baselineTop = FlipY(box.top + GetFontAscent(font));
    char name[260];
    FontNameOf(face, name);
    const char* suffix = bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "";

    if (underline)
        UseProcedure(kUnderlineShowProc);
    if (alignment == 2)
        UseProcedure(kRightAlignProc);
    else if (alignment == 1)
        UseProcedure(kCentreAlignProc);

    LByteString block;
    WriteRectPath(block, box);
    block.Append("closepath\ngsave\nclip\n");
    block.Format("/%s%s findfont\n%d scalefont\nsetfont\n", name, suffix, fontSize);
    AppendEpsColour(block, record->stroke.colour);
    block.Format("newpath\n%.1f %.1f moveto\n", static_cast<double>(box.left), static_cast<double>(baselineTop));

    char utf8[260];
    WideToUtf8Path(text ? text : L"", utf8);
    LByteString quoted;
    AppendPsString(quoted, utf8);
    const int k = static_cast<int>(box.right - box.left);
    const char* align = alignment == 2 ? "rightalign" : alignment == 1 ? "centeralign" : nullptr;
    if (underline) {
        const float descent = GetFontDescent(font);
        block.Format("%.1f -%.1f ", static_cast<double>(descent * 0.1666667f), static_cast<double>(descent * 0.5f));
    }
    block.Format("(%s) ", quoted.Text());
    if (align)
        block.Format("%d %s ", k, align);
    block.Append(underline ? "underlineshow\n" : "show\n");
    block.Append("grestore\n");
    AppendBlock(block);
    return *status = kDrawDone;
}
