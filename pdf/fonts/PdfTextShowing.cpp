// The interpreter's text showing: a shown string is cut into characters by its font, each becoming a
// glyph record for the device, or, for Type3 fonts on a device that runs glyph procedures, a nested
// run of the glyph's procedure.
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "pdf/PdfStream.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/render/PdfContentInterpreter.h"
#include "pdf/render/PdfResources.h"

#include <cmath>
#include <vector>

namespace {

// Type3 glyph procedures that show text of their own font nest at most this deep, and one glyph of a
// page runs at most this many nested procedures: two glyphs a level would otherwise cost 2^8 runs.
constexpr int kMaxType3Depth = 8;
constexpr int kMaxNestedType3Runs = 4;

// The glyph procedures running on this thread, and the nested runs the outermost one may still start.
thread_local int t_type3Depth = 0;
thread_local int t_nestedType3Runs = 0;

// The length of the Type3 font matrix's first row (1 without a matrix).
double Type3Scale(const PdfFont& font)
{
    if (!font.type3 || !font.type3->hasMatrix)
        return 1.0;
    const LMatrix4D& m = font.type3->matrix;
    return std::sqrt(m.m[0] * m.m[0] + m.m[1] * m.m[1]);
}

} // namespace

bool IsType3Font(PdfObject* font)
{
    return font && font->Kind() == kPdfFont && static_cast<PdfFont*>(font)->subtype == kPdfFontType3;
}

void PdfContentInterpreter::ShowString(PdfObject* object)
{
    PdfString* string = object && object->Kind() == kPdfString ? static_cast<PdfString*>(object) : nullptr;
    PdfGraphicsState& gs = m_device.State();
    if (!string || !gs.font || gs.font->Kind() != kPdfFont)
        return;
    PdfPtr<PdfObject> fontObject = gs.font;
    PdfFont& font = *static_cast<PdfFont*>(fontObject.Get());
    const auto* bytes = reinterpret_cast<const uint8_t*>(string->Bytes().data());
    const size_t count = string->Bytes().size();
    const bool type3 = font.subtype == kPdfFontType3;
    const bool runProcedures = type3 && m_device.RunsType3Glyphs();
    const double widthScale = type3 ? Type3Scale(font) : 0.001;
    const bool mapCodes = !font.HasFontFile() && font.encoding;
    std::vector<PdfGlyphRecord>& glyphs = m_glyphs;
    size_t shown = 0;
    double x = 0;
    for (size_t at = 0; at < count;) {
        size_t consumed = 0;
        uint32_t code = 0;
        if (shown == glyphs.size())
            glyphs.emplace_back();
        PdfGlyphRecord& glyph = glyphs[shown];
        glyph.y = 0;
        double width = 0;
        font.DecodeChar(bytes + at, count - at, consumed, code, glyph.text, width);
        if (consumed == 0)
            break;
        at += consumed;
        if (mapCodes && code <= 0xFFFF)
            code = font.encoding->MapCode(static_cast<uint16_t>(code));
        glyph.code = code;
        glyph.width = width * widthScale;
        if (runProcedures) {
            PdfPtr<PdfStream> procedure = font.GetGlyphProc(code);
            if (!procedure)
                continue;
            double advance = 0;
            if (RunType3Glyph(font, procedure.Get(), advance) != 0)
                break;
            MoveText((gs.fontSize * advance + gs.charSpacing) * gs.horizontalScale, 0);
            continue;
        }
        glyph.x = x;
        const bool space = !glyph.text.empty() && glyph.text[0] < 33;
        x += (glyph.width * gs.fontSize + gs.charSpacing + (space ? gs.wordSpacing : 0)) * gs.horizontalScale;
        ++shown;
    }
    if (runProcedures || shown == 0)
        return;
    m_device.DrawGlyphs(glyphs.data(), shown);
    MoveText(x, 0);
}

void PdfContentInterpreter::ShowArray(PdfObject* object)
{
    PdfArray* array = AsArray(object);
    PdfGraphicsState& gs = m_device.State();
    if (!array || !gs.font)
        return;
    for (int32_t i = 0; i < array->Count(); ++i) {
        double n = 0;
        if (array->NumberAt(i, n))
            MoveText(-n * 0.001 * gs.fontSize * gs.horizontalScale, 0);
        else
            ShowString(array->Peek(i));
    }
}

int PdfContentInterpreter::RunType3Glyph(PdfFont& font, PdfStream* procedure, double& width)
{
    width = 0;
    if (!procedure)
        return 2;
    if (m_depth + 1 > kMaxType3Depth)
        return 0;
    if (t_type3Depth == 0)
        t_nestedType3Runs = kMaxNestedType3Runs;
    else if (t_nestedType3Runs-- <= 0)
        return 0;
    SaveState();
    PdfGraphicsState& gs = m_device.State();
    PdfResources own(m_resources ? m_resources->Cache() : nullptr);
    bool hasOwn = false;
    if (font.type3 && font.type3->resources) {
        own.ReadDictionary(*font.type3->resources);
        hasOwn = true;
    }
    PdfContentInterpreter nested(m_device, hasOwn ? &own : m_resources, m_depth + 1);
    LMatrix4D glyph = PdfMatrix(gs.fontSize, 0, 0, gs.fontSize, 0, 0);
    if (font.type3 && font.type3->hasMatrix)
        glyph = PdfMultiply(glyph, font.type3->matrix);
    glyph = PdfMultiply(glyph, PdfMatrix(gs.horizontalScale, 0, 0, 1, 0, gs.rise));
    glyph = PdfMultiply(glyph, gs.textMatrix);
    ConcatMatrix(glyph);
    LNullTaskContext never;
    LProgressRange pinned(m_task, m_lastPercent * 0.01, 0.0);
    LTaskContext* task = m_task ? static_cast<LTaskContext*>(&pinned) : &never;
    if (!procedure->decodeAttempted && procedure->decoded.empty())
        procedure->Decode();
    const std::string& content = procedure->decoded;
    ++t_type3Depth;
    int result = nested.Run(reinterpret_cast<const uint8_t*>(content.data()), content.size(), task, true);
    --t_type3Depth;
    if (result == 0 && nested.GlyphMetrics() != 0)
        width = nested.GlyphWidth() * Type3Scale(font);
    RestoreState();
    return result;
}
