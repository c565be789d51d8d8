#include "pdf/render/PdfContentInterpreter.h"

#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "pdf/PdfLexer.h"
#include "pdf/PdfStream.h"
#include "pdf/images/PdfImage.h"
#include "pdf/render/PdfGdipDevice.h"
#include "pdf/render/PdfResources.h"
#include "pdf/render/PdfShading.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The operator's bytes, zero-padded to four, as a little-endian word.
constexpr uint32_t Key(const char* name)
{
    uint32_t key = 0;
    for (int i = 0; i < 4 && name[i]; ++i)
        key |= uint32_t(uint8_t(name[i])) << (8 * i);
    return key;
}

uint16_t ComponentByte(double v)
{
    v = std::min(1.0, std::max(0.0, v));
    return static_cast<uint16_t>(std::ceil(v * 255.0 - 1e-9));
}

PdfFile* FileOf(PdfResources* resources)
{
    return resources && resources->Cache() ? resources->Cache()->file : nullptr;
}

bool IsPatternSource(PdfColorSpace* space)
{
    return AsSelectedPattern(space) != nullptr;
}

// Makes sure a stream's content is decoded (streams read as images stay encoded).
const std::string& DecodedContent(PdfStream& stream)
{
    if (stream.decoded.empty() && !stream.raw.empty() && !stream.decodeAttempted)
        stream.Decode();
    return stream.decoded;
}

} // namespace

PdfContentInterpreter::PdfContentInterpreter(PdfOutputDevice& device, PdfResources* resources, int depth)
        : m_device(device), m_resources(resources), m_depth(depth)
{}

PdfContentInterpreter::~PdfContentInterpreter() = default;

bool PdfContentInterpreter::StopRequested()
{
    return m_task && m_task->IsStopRequested();
}

int PdfContentInterpreter::Run(const uint8_t* bytes, size_t length, LTaskContext* task, bool glyphMode)
{
    if (!bytes || length == 0)
        return 0;
    PdfLexer lexer(bytes, length);
    m_lexer = &lexer;
    m_task = task;
    m_glyphMode = glyphMode;
    m_start = 0;
    m_length = length;
    m_lastPercent = 0;
    m_count = 0;
    int result = 0;
    PdfFile* file = FileOf(m_resources);
    for (;;) {
        const size_t before = lexer.Position();
        PdfToken token = lexer.NextToken();
        if (!token) {
            if (lexer.AtEnd())
                break;
            // A stray ")", "}" or ">" forms no token: step over it.
            if (lexer.Position() == before)
                lexer.SetPosition(before + 1);
            continue;
        }
        PdfObjectPtr operand;
        if (token.kind == kPdfKeyword) {
            const std::string& word = static_cast<PdfString*>(token.object.Get())->Bytes();
            if (word == "[")
                operand = ParseArray(lexer, file, true);
            else if (word == "<<")
                operand = ParseDictionary(lexer, file);
            if (!operand) {
                if (word.size() <= 3 && !word.empty())
                    Dispatch(Key(word.c_str()));
                m_count = 0;
                ++m_operators;
                if ((m_operators & 127) == 0 && StopRequested()) {
                    result = 1;
                    break;
                }
                if (!m_error.IsEmpty()) {
                    result = 2;
                    break;
                }
                if (m_task) {
                    const int32_t percent = static_cast<int32_t>(uint64_t(lexer.Position()) * 100 / m_length);
                    if (percent > m_lastPercent) {
                        m_lastPercent = percent;
                        m_task->SetProgress(percent * 0.01);
                    }
                }
                continue;
            }
        } else {
            operand = token.object;
        }
        if (m_count < kMaxOperands)
            m_operands[m_count] = operand;
        ++m_count;
    }
    if (result == 0 && StopRequested())
        result = 1;
    for (PdfObjectPtr& slot : m_operands)
        slot.Reset();
    m_count = 0;
    m_lexer = nullptr;
    m_task = nullptr;
    m_glyphMode = false;
    return result;
}

bool PdfContentInterpreter::Number(int index, double& out) const
{
    if (index < 0 || index >= std::min(m_count, kMaxOperands))
        return false;
    PdfObject* object = m_operands[index].Get();
    if (!object)
        return false;
    if (object->Kind() == kPdfInteger) {
        out = static_cast<double>(static_cast<PdfInteger*>(object)->value);
        return true;
    }
    if (object->Kind() == kPdfReal) {
        out = static_cast<PdfReal*>(object)->value;
        return std::isfinite(out);
    }
    return false;
}

double PdfContentInterpreter::NumberOr0(int index) const
{
    double v = 0;
    return Number(index, v) ? v : 0;
}

const char* PdfContentInterpreter::NameAt(int index) const
{
    if (index < 0 || index >= std::min(m_count, kMaxOperands))
        return nullptr;
    PdfString* name = AsName(m_operands[index].Get());
    return name ? name->Bytes().c_str() : nullptr;
}

bool PdfContentInterpreter::Dispatch(uint32_t key)
{
    const int n = m_count;
    PdfGraphicsState& gs = m_device.State();
    switch (key) {
    case Key("q"):
        SaveState();
        return true;
    case Key("Q"):
        RestoreState();
        return true;
    case Key("cm"):
        if (n >= 6)
            ConcatMatrix(PdfMatrix(NumberOr0(0), NumberOr0(1), NumberOr0(2), NumberOr0(3), NumberOr0(4), NumberOr0(5)));
        return true;
    case Key("w"):
        if (n == 1)
            SetLineWidth(NumberOr0(0));
        return true;
    case Key("M"):
        if (n == 1)
            SetMiterLimit(NumberOr0(0));
        return true;
    case Key("J"):
    case Key("j"):
    case Key("i"): {
        double v = 0;
        if (n == 1 && Number(0, v)) {
            if (key == Key("J"))
                SetLineCap(static_cast<int32_t>(v));
            else if (key == Key("j"))
                SetLineJoin(static_cast<int32_t>(v));
            else
                SetFlatness(static_cast<int32_t>(v));
        }
        return true;
    }
    case Key("d"):
    case Key("ri"):
    case Key("ID"):
    case Key("EI"):
    case Key("BMC"):
    case Key("BDC"):
    case Key("EMC"):
    case Key("MP"):
    case Key("DP"):
    case Key("BX"):
    case Key("EX"):
        return true;
    case Key("gs"):
        if (n >= 1)
            SetExtGState(NameAt(0));
        return true;
    case Key("CS"):
    case Key("cs"):
        if (n >= 1)
            SetColourSpace(key == Key("CS"));
        return true;
    case Key("G"):
    case Key("g"):
        if (n == 1)
            SetDeviceColour(key == Key("G"), "DeviceGray", 1);
        return true;
    case Key("RG"):
    case Key("rg"):
        if (n == 3)
            SetDeviceColour(key == Key("RG"), "DeviceRGB", 3);
        return true;
    case Key("K"):
    case Key("k"):
        if (n == 4)
            SetDeviceColour(key == Key("K"), "DeviceCMYK", 4);
        return true;
    case Key("SC"):
    case Key("sc"):
        if (n >= 1)
            SetColour(key == Key("SC"), false);
        return true;
    case Key("SCN"):
    case Key("scn"):
        if (n >= 1)
            SetColour(key == Key("SCN"), true);
        return true;
    case Key("m"):
        if (n == 2)
            MoveTo(NumberOr0(0), NumberOr0(1));
        return true;
    case Key("l"):
        if (n == 2 && m_path)
            m_path->LineTo(NumberOr0(0), NumberOr0(1));
        return true;
    case Key("c"):
        if (n == 6 && m_path)
            m_path->CurveTo(NumberOr0(0), NumberOr0(1), NumberOr0(2), NumberOr0(3), NumberOr0(4), NumberOr0(5));
        return true;
    case Key("v"):
        if (n == 4 && m_path)
            m_path->CurveTo(m_path->currentX, m_path->currentY, NumberOr0(0), NumberOr0(1), NumberOr0(2), NumberOr0(3));
        return true;
    case Key("y"):
        if (n == 4 && m_path)
            m_path->CurveTo(NumberOr0(0), NumberOr0(1), NumberOr0(2), NumberOr0(3), NumberOr0(2), NumberOr0(3));
        return true;
    case Key("re"):
        if (n == 4) {
            const double x = NumberOr0(0), y = NumberOr0(1);
            MoveTo(x, y);
            m_path->Rectangle(x, y, NumberOr0(2), NumberOr0(3));
        }
        return true;
    case Key("h"):
        if (m_path)
            m_path->Close();
        return true;
    case Key("W"):
    case Key("W*"):
        m_clipPending = true;
        m_clipEvenOdd = key == Key("W*");
        return true;
    case Key("S"):
        Paint(false, true, false, true);
        return true;
    case Key("s"):
        Paint(true, true, false, true);
        return true;
    case Key("f"):
    case Key("F"):
        Paint(true, false, true, true);
        return true;
    case Key("f*"):
        Paint(false, false, true, false);
        return true;
    case Key("B"):
        PaintBoth(true);
        return true;
    case Key("B*"):
        PaintBoth(false);
        return true;
    case Key("b"):
        Paint(true, true, true, true);
        return true;
    case Key("b*"):
        Paint(true, true, true, false);
        return true;
    case Key("n"):
        EndPath();
        return true;
    case Key("BT"):
        m_device.BeginText();
        gs.textMatrix = gs.lineMatrix = PdfMatrix(1, 0, 0, 1, 0, 0);
        return true;
    case Key("ET"):
        m_device.EndText();
        return true;
    case Key("Tc"):
    case Key("Tw"):
    case Key("TL"):
    case Key("Ts"):
    case Key("Tz"): {
        double v = 0;
        if (n < 1 || !Number(0, v))
            return true;
        double& target = key == Key("Tc")   ? gs.charSpacing
                         : key == Key("Tw") ? gs.wordSpacing
                         : key == Key("TL") ? gs.leading
                         : key == Key("Ts") ? gs.rise
                                            : gs.horizontalScale;
        if (key == Key("Tz"))
            v *= 0.01;
        if (PdfValuesDiffer(target, v)) {
            target = v;
            m_device.TextStateChanged();
        }
        return true;
    }
    case Key("Tr"): {
        PdfObject* object = n >= 1 ? m_operands[0].Get() : nullptr;
        if (object && object->Kind() == kPdfInteger) {
            const int32_t mode = static_cast<PdfInteger*>(object)->Value();
            if (mode != gs.renderMode) {
                gs.renderMode = mode;
                m_device.TextStateChanged();
            }
        }
        return true;
    }
    case Key("Tf"):
        if (n >= 2 && NameAt(0) && m_resources) {
            PdfObjectPtr font = m_resources->FindFont(NameAt(0));
            if (!font)
                return true;
            const double size = NumberOr0(1);
            if (font.Get() != gs.font.Get() || PdfValuesDiffer(size, gs.fontSize)) {
                gs.font = font;
                gs.fontSize = size;
                m_device.FontChanged();
            }
            if (IsType3Font(font.Get()) && !m_device.AcceptsType3Fonts())
                m_error.Assign(L"Adobe Type3 fonts are not supported.");
        }
        return true;
    case Key("Td"):
    case Key("TD"):
        if (n >= 2) {
            double tx = 0, ty = 0;
            if (!Number(0, tx) || !Number(1, ty))
                return true;
            if (key == Key("TD"))
                gs.leading = -ty;
            gs.lineMatrix = PdfMultiply(PdfMatrix(1, 0, 0, 1, tx, ty), gs.lineMatrix);
            gs.textMatrix = gs.lineMatrix;
            m_device.TextMatrixChanged();
        }
        return true;
    case Key("T*"):
        gs.lineMatrix = PdfMultiply(PdfMatrix(1, 0, 0, 1, 0, -gs.leading), gs.lineMatrix);
        gs.textMatrix = gs.lineMatrix;
        m_device.TextMatrixChanged();
        return true;
    case Key("Tm"):
        if (n >= 6) {
            gs.textMatrix = gs.lineMatrix =
                    PdfMatrix(NumberOr0(0), NumberOr0(1), NumberOr0(2), NumberOr0(3), NumberOr0(4), NumberOr0(5));
            m_device.TextMatrixChanged();
        }
        return true;
    case Key("Tj"):
        if (n >= 1)
            ShowString(m_operands[0].Get());
        return true;
    case Key("TJ"):
        if (n >= 1)
            ShowArray(m_operands[0].Get());
        return true;
    case Key("'"):
        if (n >= 1 && gs.font) {
            Dispatch(Key("T*"));
            ShowString(m_operands[0].Get());
        }
        return true;
    case Key("\""):
        if (n >= 3 && gs.font) {
            gs.wordSpacing = NumberOr0(0);
            gs.charSpacing = NumberOr0(1);
            m_device.TextStateChanged();
            Dispatch(Key("T*"));
            ShowString(m_operands[2].Get());
        }
        return true;
    case Key("d0"):
    case Key("d1"):
        if (m_glyphMode && n >= (key == Key("d0") ? 2 : 6)) {
            m_glyphWidth = NumberOr0(0);
            m_glyphMetrics = key == Key("d0") ? 1 : 2;
        }
        return true;
    case Key("Do"):
        if (n >= 1)
            DoXObject(NameAt(0));
        return true;
    case Key("BI"):
        BeginInlineImage();
        return true;
    case Key("sh"):
    case Key("SH"):
        if (n >= 1 && NameAt(n - 1 < kMaxOperands ? n - 1 : kMaxOperands - 1))
            ShadeFill(key == Key("SH"));
        return true;
    default:
        return false;
    }
}

void PdfContentInterpreter::SaveState()
{
    m_device.PushState();
    m_device.Save();
}

void PdfContentInterpreter::RestoreState()
{
    PdfGraphicsState old;
    if (!m_device.PopState(old))
        return;
    const PdfGraphicsState& now = m_device.State();
    if (m_device.Clips().size() > static_cast<size_t>(std::max(0, now.clipDepth)))
        m_device.TruncateClips(static_cast<size_t>(std::max(0, now.clipDepth)));
    if ((now.font && old.font && now.font.Get() != old.font.Get()) || PdfValuesDiffer(now.fontSize, old.fontSize))
        m_device.FontChanged();
    if (now.fillColour != old.fillColour)
        m_device.FillColourChanged();
    if (now.strokeColour != old.strokeColour)
        m_device.StrokeColourChanged();
    // A pattern paint made inside the section must not outlive it.
    if (now.fillSource.Get() != old.fillSource.Get() &&
        (IsPatternSource(now.fillSource.Get()) || IsPatternSource(old.fillSource.Get())))
        m_device.FillSourceChanged();
    if (PdfValuesDiffer(now.lineWidth, old.lineWidth))
        m_device.LineWidthChanged();
    if (now.lineJoin != old.lineJoin)
        m_device.LineJoinChanged();
    if (now.lineCap != old.lineCap)
        m_device.LineCapChanged();
    if (PdfValuesDiffer(now.miterLimit, old.miterLimit))
        m_device.MiterLimitChanged();
    if (now.flatness != old.flatness)
        m_device.FlatnessChanged();
    if (PdfValuesDiffer(now.strokeAlpha, old.strokeAlpha))
        m_device.StrokeAlphaChanged();
    if (PdfValuesDiffer(now.fillAlpha, old.fillAlpha))
        m_device.FillAlphaChanged();
    if (now.softMask != old.softMask)
        m_device.SoftMaskChanged();
    bool ctmChanged = false;
    for (int i : {0, 1, 4, 5, 12, 13})
        ctmChanged = ctmChanged || PdfValuesDiffer(now.ctm.m[i], old.ctm.m[i]);
    if (ctmChanged)
        m_device.CtmChanged();
    m_device.Restore();
}

void PdfContentInterpreter::ConcatMatrix(const LMatrix4D& matrix)
{
    if (PdfIsIdentity(matrix))
        return;
    PdfGraphicsState& gs = m_device.State();
    gs.ctm = PdfMultiply(matrix, gs.ctm);
    m_device.contentMatrix = PdfMultiply(matrix, m_device.contentMatrix);
    m_device.CtmChanged();
}

void PdfContentInterpreter::SetLineWidth(double width)
{
    PdfGraphicsState& gs = m_device.State();
    if (PdfValuesDiffer(gs.lineWidth, width)) {
        gs.lineWidth = width;
        m_device.LineWidthChanged();
    }
}

void PdfContentInterpreter::SetLineCap(int32_t cap)
{
    PdfGraphicsState& gs = m_device.State();
    if (gs.lineCap != cap) {
        gs.lineCap = cap;
        m_device.LineCapChanged();
    }
}

void PdfContentInterpreter::SetLineJoin(int32_t join)
{
    PdfGraphicsState& gs = m_device.State();
    if (gs.lineJoin != join) {
        gs.lineJoin = join;
        m_device.LineJoinChanged();
    }
}

void PdfContentInterpreter::SetMiterLimit(double limit)
{
    PdfGraphicsState& gs = m_device.State();
    if (PdfValuesDiffer(gs.miterLimit, limit)) {
        gs.miterLimit = limit;
        m_device.MiterLimitChanged();
    }
}

void PdfContentInterpreter::SetFlatness(int32_t flatness)
{
    m_device.State().flatness = flatness;
    m_device.FlatnessChanged();
}

void PdfContentInterpreter::SetStrokeAlpha(double alpha)
{
    PdfGraphicsState& gs = m_device.State();
    if (!(alpha >= 0 && alpha <= 1))
        return;
    if (PdfValuesDiffer(gs.strokeAlpha, alpha)) {
        gs.strokeAlpha = alpha;
        m_device.StrokeAlphaChanged();
    }
}

void PdfContentInterpreter::SetFillAlpha(double alpha)
{
    PdfGraphicsState& gs = m_device.State();
    if (!(alpha >= 0 && alpha <= 1))
        return;
    if (PdfValuesDiffer(gs.fillAlpha, alpha)) {
        gs.fillAlpha = alpha;
        m_device.FillAlphaChanged();
    }
}

void PdfContentInterpreter::SetExtGState(const char* name)
{
    if (!name || !m_resources)
        return;
    PdfPtr<PdfDictionary> state = m_resources->FindExtGState(name);
    if (!state)
        return;
    double v = 0;
    int32_t i = 0;
    if (state->GetNumber("LW", v))
        SetLineWidth(v);
    if (state->GetInteger("LC", i))
        SetLineCap(i);
    if (state->GetInteger("LJ", i))
        SetLineJoin(i);
    if (state->GetNumber("ML", v))
        SetMiterLimit(v);
    if (state->GetNumber("FL", v))
        SetFlatness(static_cast<int32_t>(v));
    if (state->GetNumber("CA", v))
        SetStrokeAlpha(v);
    if (state->GetNumber("ca", v))
        SetFillAlpha(v);
    PdfObjectPtr mask = state->Get("SMask");
    if (mask)
        SetSoftMask(mask.Get());
}

void PdfContentInterpreter::SetSoftMask(PdfObject* value)
{
    PdfGraphicsState& gs = m_device.State();
    std::shared_ptr<const PdfSoftMask> made;
    PdfPtr<PdfDictionary> mask;
    if (PdfReference* reference = AsReference(value))
        mask = reference->ResolveDictionary();
    else
        mask = AsDictionary(value);
    if (mask) {
        const bool luminosity = mask->NameIs("S", "Luminosity");
        const bool alpha = mask->NameIs("S", "Alpha");
        PdfPtr<PdfStream> group;
        if (PdfReference* reference = AsReference(mask->Get("G").Get()))
            group = reference->ResolveStream();
        else if (PdfStream* direct = AsStream(mask->Get("G").Get()))
            group = direct;
        // A mask that is neither kind, or has no group, leaves the current one in force.
        if (!(luminosity || alpha) || !group || !group->dictionary)
            return;
        made = RenderSoftMask(*mask, *group, luminosity);
        // A device that paints nothing keeps no mask.
        if (!made)
            return;
    } else if (!AsName(value)) {
        return;
    }
    // The name None (or any other name) removes the mask.
    if (gs.softMask == made)
        return;
    gs.softMask = std::move(made);
    m_device.SoftMaskChanged();
}

std::shared_ptr<const PdfSoftMask> PdfContentInterpreter::RenderSoftMask(PdfDictionary& mask, PdfStream& group,
                                                                         bool luminosity)
{
    int32_t width = 0, height = 0;
    if (m_device.paintsSoftMask || !m_device.SurfaceSize(width, height) || width < 1 || height < 1 ||
        m_depth + 1 > kMaxNesting)
        return nullptr;
    LImage surface;
    surface.Create(kPixelFormatBGRA32, width, height);
    uint8_t* pixels = surface.IsValid() ? surface.GetPixels() : nullptr;
    if (!pixels)
        return nullptr;
    // The backdrop: a luminosity group is painted over its BC colour (black unless given), in the
    // group's colour space; an alpha group over nothing.
    uint32_t backdrop = 0;
    if (luminosity) {
        double c[4] = {0, 0, 0, 0};
        int count = 0;
        PdfPtr<PdfArray> colour = mask.GetArrayOrResolve("BC");
        const int given = colour ? static_cast<int>(std::min<size_t>(4, colour->Count())) : 0;
        while (count < given && colour->NumberAt(count, c[count]))
            ++count;
        double r = 0, g = 0, b = 0;
        if (count == 1 || count == 2) {
            r = g = b = c[0];
        } else if (count == 3) {
            r = c[0], g = c[1], b = c[2];
        } else if (count == 4) {
            r = (1 - c[0]) * (1 - c[3]), g = (1 - c[1]) * (1 - c[3]), b = (1 - c[2]) * (1 - c[3]);
        }
        backdrop = 0xFF000000u | uint32_t(ComponentByte(r)) << 16 | uint32_t(ComponentByte(g)) << 8 |
                   uint32_t(ComponentByte(b));
    }
    const size_t count = size_t(width) * size_t(height);
    std::fill_n(reinterpret_cast<uint32_t*>(pixels), count, backdrop);
    {
        LImageGraphics graphics(surface);
        if (!graphics.HasGdip())
            return nullptr;
        graphics.SetAntiAlias(true);
        PdfGdipDevice device(graphics);
        device.SetPixelSurface(surface);
        device.paintsSoftMask = true;
        // The group is laid out in the user space in force when the mask was set.
        device.baseMatrix = m_device.baseMatrix;
        device.State().ctm = m_device.State().ctm;
        device.Synchronise();
        PdfContentInterpreter nested(device, m_resources, m_depth);
        nested.DrawForm(group);
    }
    auto made = std::make_shared<PdfSoftMask>();
    made->width = width;
    made->height = height;
    made->values.resize(count);
    int32_t left = width, top = height, right = 0, bottom = 0;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = pixels + size_t(y) * surface.rowStride0;
        uint8_t* out = made->values.data() + size_t(y) * size_t(width);
        int32_t first = -1, last = -1;
        for (int32_t x = 0; x < width; ++x, in += 4) {
            // Luminosity: 0.30 red, 0.59 green and 0.11 blue, in 256ths.
            const uint8_t v =
                    luminosity ? static_cast<uint8_t>((77u * in[2] + 151u * in[1] + 28u * in[0] + 128u) >> 8) : in[3];
            out[x] = v;
            if (v) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first >= 0) {
            left = std::min(left, first);
            right = std::max(right, last + 1);
            top = std::min(top, y);
            bottom = y + 1;
        }
    }
    made->box[0] = left;
    made->box[1] = top;
    made->box[2] = right;
    made->box[3] = bottom;
    return made;
}

void PdfContentInterpreter::SetSource(bool stroke, PdfPtr<PdfColorSpace> source)
{
    PdfGraphicsState& gs = m_device.State();
    PdfPtr<PdfColorSpace>& slot = stroke ? gs.strokeSource : gs.fillSource;
    if (slot.Get() == source.Get() && !IsPatternSource(source.Get()))
        return;
    slot = std::move(source);
    if (stroke)
        m_device.StrokeSourceChanged();
    else
        m_device.FillSourceChanged();
}

void PdfContentInterpreter::SetColourSpace(bool stroke)
{
    const char* name = NameAt(0);
    if (!name || !m_resources)
        return;
    PdfPtr<PdfColorSpace> space = m_resources->FindColorSpace(name);
    if (space)
        SetSource(stroke, space);
}

void PdfContentInterpreter::ApplyColour(bool stroke, PdfColorSpace* space, const double* values, int count)
{
    uint16_t components[kPdfMaxColorComponents] = {};
    for (int i = 0; i < count && i < kPdfMaxColorComponents; ++i)
        components[i] = ComponentByte(values[i]);
    uint32_t colour = 0;
    if (space) {
        space->ToRGB(colour, components);
    } else {
        colour = components[0] * 0x010101u; // no space yet: DeviceGray
    }
    colour &= 0xFFFFFF;
    PdfGraphicsState& gs = m_device.State();
    uint32_t& slot = stroke ? gs.strokeColour : gs.fillColour;
    if (slot != colour) {
        slot = colour;
        if (stroke)
            m_device.StrokeColourChanged();
        else
            m_device.FillColourChanged();
    }
}

void PdfContentInterpreter::SetDeviceColour(bool stroke, const char* spaceName, int count)
{
    double values[4] = {};
    for (int i = 0; i < count; ++i)
        values[i] = NumberOr0(i);
    PdfPtr<PdfColorSpace> space;
    if (m_resources) {
        space = m_resources->FindColorSpace(spaceName);
    } else {
        PdfObjectPtr name(new PdfName(spaceName));
        space = CreateColorSpace(name.Get());
    }
    if (!space)
        return;
    ApplyColour(stroke, space.Get(), values, count);
    SetSource(stroke, space);
}

void PdfContentInterpreter::SetColour(bool stroke, bool allowPattern)
{
    const int kept = std::min(m_count, kMaxOperands);
    if (allowPattern && NameAt(kept - 1)) {
        SelectPattern(stroke, NameAt(kept - 1), kept - 1);
        return;
    }
    PdfGraphicsState& gs = m_device.State();
    PdfColorSpace* space = stroke ? gs.strokeSource.Get() : gs.fillSource.Get();
    const int expected = space ? space->ComponentCount() : 1;
    double values[kMaxOperands] = {};
    int count = 0;
    while (count < kept && Number(count, values[count]))
        ++count;
    if (!allowPattern && count != m_count)
        return;
    if (expected < 1 || count != expected)
        return;
    ApplyColour(stroke, space, values, count);
}

void PdfContentInterpreter::SelectPattern(bool stroke, const char* name, int numbers)
{
    if (!m_resources)
        return;
    PdfObjectPtr object = m_resources->FindPattern(name);
    PdfPtr<PdfDictionary> dictionary = GetPatternDictionary(object.Get());
    if (!dictionary)
        return;
    int32_t type = 0;
    dictionary->GetInteger("PatternType", type);
    PdfPtr<PdfPatternColorSpace> pattern;
    if (type == 2) {
        pattern = new PdfShadingPattern(*dictionary, m_device.baseMatrix);
    } else if (type == 1) {
        PdfStream* stream = AsStream(object.Get());
        if (!stream || m_depth + 1 > kMaxNesting)
            return;
        auto* tiling = new PdfTilingPattern(*stream, m_resources, stroke);
        pattern = tiling;
        // The cell is rendered at the page's resolution: its matrix maps pattern space to pixels.
        tiling->matrix = PdfMultiply(tiling->matrix, m_device.baseMatrix);
        tiling->depth = m_depth + 1;
        if (tiling->paintType == 2 && numbers > 0) {
            double values[4] = {};
            int count = 0;
            while (count < numbers && count < 4 && Number(count, values[count]))
                ++count;
            const char* spaceName = count == 1 ? "DeviceGray" : count == 4 ? "DeviceCMYK" : "DeviceRGB";
            PdfObjectPtr spaceObject(new PdfName(spaceName));
            PdfPtr<PdfColorSpace> space = CreateColorSpace(spaceObject.Get());
            uint16_t components[4] = {};
            for (int i = 0; i < count; ++i)
                components[i] = ComponentByte(values[i]);
            if (space && count > 0) {
                space->ToRGB(tiling->colour, components);
                tiling->hasColour = true;
            }
        }
    } else {
        return;
    }
    pattern->SetGraphicsState(m_device.State());
    SetSource(stroke, PdfPtr<PdfColorSpace>(pattern));
}

void PdfContentInterpreter::MoveTo(double x, double y)
{
    if (!m_path)
        m_path = std::make_unique<PdfPath>(x, y);
    else
        m_path->MoveTo(x, y);
}

void PdfContentInterpreter::Paint(bool close, bool stroke, bool fill, bool nonZero)
{
    m_clipPending = false;
    if (!m_path)
        return;
    if (close)
        m_path->Close();
    if (m_device.PaintPath(m_path.get(), stroke, fill, nonZero))
        m_path.reset();
}

void PdfContentInterpreter::PaintBoth(bool nonZero)
{
    m_clipPending = false;
    if (!m_path)
        return;
    if (m_path->closed) {
        if (m_device.PaintPath(m_path.get(), true, true, nonZero))
            m_path.reset();
        return;
    }
    // Filled as closed, stroked as drawn.
    PdfPath open(*m_path);
    m_path->Close();
    m_device.PaintPath(m_path.get(), false, true, nonZero);
    m_device.PaintPath(&open, true, false, nonZero);
    m_path.reset();
}

void PdfContentInterpreter::EndPath()
{
    if (m_clipPending && m_path)
        m_device.AddClip(m_path.get(), !m_clipEvenOdd);
    m_path.reset();
    m_clipPending = false;
}

void PdfContentInterpreter::MoveText(double tx, double ty)
{
    if (tx == 0 && ty == 0)
        return;
    PdfGraphicsState& gs = m_device.State();
    gs.textMatrix = PdfMultiply(PdfMatrix(1, 0, 0, 1, tx, ty), gs.textMatrix);
    m_device.TextMatrixChanged();
}

void PdfContentInterpreter::DoXObject(const char* name)
{
    if (!name || !m_resources || StopRequested())
        return;
    const int kind = m_resources->FindXObjectKind(name);
    if (kind != kPdfXObjectForm && kind != kPdfXObjectImage)
        return;
    if (kind == kPdfXObjectImage && !m_device.AcceptsImages())
        return;
    PdfPtr<PdfStream> stream = m_resources->FindXObjectStream(name);
    if (!stream)
        return;
    if (kind == kPdfXObjectForm)
        DrawForm(*stream);
    else
        DrawImage(*stream, false);
}

void PdfContentInterpreter::DrawForm(PdfStream& stream)
{
    if (m_depth + 1 > kMaxNesting || !stream.dictionary)
        return;
    PdfDictionary& dictionary = *stream.dictionary;
    SaveState();
    PdfResources own(m_resources ? m_resources->Cache() : nullptr);
    const bool hasOwn = own.Read(&dictionary);
    PdfContentInterpreter nested(m_device, hasOwn ? &own : m_resources, m_depth + 1);
    double m[6] = {1, 0, 0, 1, 0, 0};
    PdfPtr<PdfArray> matrix = dictionary.GetArrayOrResolve("Matrix");
    if (matrix && matrix->Count() == 6)
        for (int i = 0; i < 6; ++i)
            m[i] = matrix->NumberAt(i, m[i]) ? m[i] : 0;
    ConcatMatrix(PdfMatrix(m[0], m[1], m[2], m[3], m[4], m[5]));
    PdfRect box;
    PdfObjectPtr boxObject = dictionary.Get("BBox");
    if (ReadRect(boxObject.Get(), box)) {
        PdfPath clip(box.left, box.bottom);
        clip.Rectangle(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
        m_device.AddClip(&clip, true);
    }
    const std::string& content = DecodedContent(stream);
    if (nested.Run(reinterpret_cast<const uint8_t*>(content.data()), content.size(), nullptr) == 2)
        m_error.Assign(nested.ErrorMessage());
    RestoreState();
}

void PdfContentInterpreter::DrawImage(PdfStream& stream, bool inlineImage)
{
    if (StopRequested() || !m_device.AcceptsImages() || !stream.dictionary)
        return;
    PdfImage image;
    if (!ReadPdfImage(stream, image))
        return;
    if (!image.imageMask && (!image.colorMap || !image.colorMap->valid))
        return;
    if (inlineImage && stream.valid && !stream.decoded.empty()) {
        image.decoded = stream.decoded;
        image.decodedReady = true;
    }
    LNullTaskContext never;
    LProgressRange pinned(m_task, m_lastPercent * 0.01, 0.0);
    LTaskContext& task = m_task ? static_cast<LTaskContext&>(pinned) : never;
    const int result = m_device.DrawImage(task, image);
    if (result == 2)
        m_error.Assign(L"Invalid image data");
    ++m_imagesDrawn;
}

void PdfContentInterpreter::BeginInlineImage()
{
    if (!m_lexer)
        return;
    PdfFile* file = FileOf(m_resources);
    PdfPtr<PdfDictionary> dictionary(new PdfDictionary(file));
    dictionary->valid = true;
    for (;;) {
        PdfToken key = m_lexer->NextToken();
        if (!key || key.IsKeyword("ID"))
            break;
        PdfString* name = key.kind == kPdfName ? static_cast<PdfString*>(key.object.Get()) : nullptr;
        PdfToken value = m_lexer->NextToken();
        if (!value)
            break;
        PdfObjectPtr object = value.object;
        int kind = value.kind;
        if (value.IsKeyword("<<")) {
            object = ParseDictionary(*m_lexer, file);
            kind = kPdfDictionary;
        } else if (value.IsKeyword("[")) {
            object = ParseArray(*m_lexer, file, true);
            kind = kPdfArray;
        } else if (value.IsKeyword("ID")) {
            break;
        }
        if (name && object)
            dictionary->Set(name->Bytes(), kind, object);
    }
    ++m_inlineImages;
    ExpandInlineImageDictionary(*dictionary, m_resources);
    const int64_t length = InlineImageDataLength(m_resources, *dictionary);
    if (length < 0)
        return;
    PdfPtr<PdfStream> stream = ReadInlineImageData(*m_lexer, file, dictionary.Get(), static_cast<size_t>(length));
    if (stream)
        DrawImage(*stream, true);
}

void PdfContentInterpreter::ShadeFill(bool stroke)
{
    if (!m_resources)
        return;
    PdfPtr<PdfDictionary> shading = m_resources->FindShading(NameAt(0));
    if (!shading)
        return;
    PdfGraphicsState& gs = m_device.State();
    if (stroke) {
        gs.strokeShading = shading;
        m_device.StrokeShadingChanged();
    } else {
        gs.fillShading = shading;
        m_device.FillShadingChanged();
    }
}

int RenderPatternCell(PdfTilingPattern& pattern, LImage& tile, LTaskContext& task)
{
    task.SetProgress(0.05);
    if (task.IsStopRequested())
        return 1;
    if (pattern.depth > PdfContentInterpreter::kMaxNesting)
        return 2;
    double sx = 0, sy = 0;
    pattern.matrix.GetScale(sx, sy);
    const PdfRect& box = pattern.bbox;
    const double cellWidth = std::max(box.right - box.left, std::fabs(pattern.xStep));
    const double cellHeight = std::max(box.top - box.bottom, std::fabs(pattern.yStep));
    const double width = std::round(cellWidth * sx);
    const double height = std::round(cellHeight * sy);
    // A cell of less than a pixel, or one larger than a page can be, is not drawn.
    if (!(width >= 1 && height >= 1 && width <= 8192 && height <= 8192))
        return 2;
    tile.Create(0, static_cast<int32_t>(width), static_cast<int32_t>(height));
    if (!tile.IsValid())
        return 2;
    task.SetProgress(0.1);
    if (task.IsStopRequested())
        return 1;
    uint8_t* pixels = tile.GetPixels();
    if (!pixels)
        return 2;
    std::memset(pixels, 0, static_cast<size_t>(tile.GetByteSize()));
    task.SetProgress(0.15);
    if (task.IsStopRequested())
        return 1;
    LImageGraphics graphics(tile);
    PdfGdipDevice device(graphics);
    device.SetPixelSurface(tile);
    if (pattern.savedState)
        device.SetState(*pattern.savedState);
    PdfGraphicsState& gs = device.State();
    gs.clipDepth = 0;
    // The cell fills the tile exactly (its size was rounded to whole pixels): the paint maps it back so.
    const LMatrix4D cell = PdfMultiply(PdfMatrix(1, 0, 0, 1, -box.left, -(box.bottom + cellHeight)),
                                       PdfMatrix(width / cellWidth, 0, 0, -height / cellHeight, 0, 0));
    device.baseMatrix = cell;
    gs.ctm = cell;
    if (pattern.paintType == 2 && pattern.hasColour)
        gs.fillColour = gs.strokeColour = pattern.colour;
    device.Synchronise();
    PdfResources* resources = pattern.resources ? pattern.resources.get() : pattern.parentResources;
    PdfContentInterpreter nested(device, resources, pattern.depth);
    LProgressRange range(&task, 0.15, 0.85);
    return nested.Run(reinterpret_cast<const uint8_t*>(pattern.content.data()), pattern.content.size(), &range);
}
