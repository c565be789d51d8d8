#include "pdf/fonts/PdfFreeType.h"

#include "codecs/libraries/ComponentModule.h"
#include "pdf/fonts/PdfFont.h"
#include "pdf/render/PdfPath.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

const char* const kEntryNames[] = {
        "FT_Init_FreeType",     "FT_Done_FreeType",  "FT_New_Face",      "FT_New_Memory_Face", "FT_Done_Face",
        "FT_Set_Char_Size",     "FT_Select_Charmap", "FT_Set_Charmap",   "FT_Get_Char_Index",  "FT_Load_Glyph",
        "FT_Load_Char",         "FT_Render_Glyph",   "FT_Get_Glyph",     "FT_Glyph_To_Bitmap", "FT_Done_Glyph",
        "FT_Outline_Decompose", "FT_Get_Name_Index", "FT_Set_Transform", "FT_Get_Glyph_Name",
};
constexpr int kEntryCount = sizeof(kEntryNames) / sizeof(kEntryNames[0]);

struct FreeTypeApi {
    bool usable = false;
    HMODULE module = nullptr;
    FARPROC entries[kEntryCount] = {};

    decltype(&FT_Init_FreeType) Init() const { return EntryAs<decltype(&FT_Init_FreeType)>(entries[0]); }
    decltype(&FT_Done_FreeType) Done() const { return EntryAs<decltype(&FT_Done_FreeType)>(entries[1]); }
    decltype(&FT_New_Memory_Face) NewMemoryFace() const { return EntryAs<decltype(&FT_New_Memory_Face)>(entries[3]); }
    decltype(&FT_Done_Face) DoneFace() const { return EntryAs<decltype(&FT_Done_Face)>(entries[4]); }
    decltype(&FT_Set_Char_Size) SetCharSize() const { return EntryAs<decltype(&FT_Set_Char_Size)>(entries[5]); }
    decltype(&FT_Select_Charmap) SelectCharmap() const { return EntryAs<decltype(&FT_Select_Charmap)>(entries[6]); }
    decltype(&FT_Set_Charmap) SetCharmap() const { return EntryAs<decltype(&FT_Set_Charmap)>(entries[7]); }
    decltype(&FT_Get_Char_Index) CharIndex() const { return EntryAs<decltype(&FT_Get_Char_Index)>(entries[8]); }
    decltype(&FT_Load_Glyph) LoadGlyph() const { return EntryAs<decltype(&FT_Load_Glyph)>(entries[9]); }
    decltype(&FT_Render_Glyph) RenderGlyph() const { return EntryAs<decltype(&FT_Render_Glyph)>(entries[11]); }
    decltype(&FT_Outline_Decompose) Decompose() const { return EntryAs<decltype(&FT_Outline_Decompose)>(entries[15]); }
    decltype(&FT_Get_Name_Index) NameIndex() const { return EntryAs<decltype(&FT_Get_Name_Index)>(entries[16]); }
    decltype(&FT_Set_Transform) SetTransform() const { return EntryAs<decltype(&FT_Set_Transform)>(entries[17]); }
};

std::mutex g_apiLock;
FreeTypeApi* g_api = nullptr;
bool g_apiTried = false;

const FreeTypeApi* Api()
{
    std::lock_guard<std::mutex> lock(g_apiLock);
    if (g_apiTried)
        return g_api && g_api->usable ? g_api : nullptr;
    g_apiTried = true;
    auto* api = new FreeTypeApi();
    api->module = LoadComponentModule(kFreeTypeComponent);
    if (api->module && ResolveEntryPoints(api->module, kEntryNames, api->entries, kEntryCount)) {
        // A library must initialise for FreeType to count as usable.
        FT_Library library = nullptr;
        if (api->Init()(&library) == 0 && library) {
            api->Done()(library);
            api->usable = true;
        }
    }
    g_api = api; // kept for the life of the process, like the module
    return api->usable ? api : nullptr;
}

// Glyphs whose outline spans more pixels than this on a side get no coverage mask.
constexpr int64_t kMaxCoverageSide = 1024;

// The transform of a face's outlines, kept in the face's client slot, and the character size last set
// on the face for rendering (26.6 pixels per em; 0 none yet).
struct FaceTransform {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    FT_F26Dot6 charSize = 0;
};

void FreeTransform(void* object)
{
    auto face = static_cast<FT_Face>(object);
    delete static_cast<FaceTransform*>(face->generic.data);
    face->generic.data = nullptr;
}

FaceTransform& TransformOf(FT_Face face)
{
    if (!face->generic.data) {
        face->generic.data = new FaceTransform();
        face->generic.finalizer = FreeTransform;
    }
    return *static_cast<FaceTransform*>(face->generic.data);
}

struct OutlineSink {
    PdfPath* path;
    FaceTransform transform;
    double lastX = 0;
    double lastY = 0;
    bool any = false;

    void Map(const FT_Vector* v, double& x, double& y) const
    {
        const double u = static_cast<double>(v->x), w = static_cast<double>(v->y);
        x = u * transform.a + w * transform.c + transform.e;
        y = u * transform.b + w * transform.d + transform.f;
    }
};

int MoveTo(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->Map(to, sink->lastX, sink->lastY);
    if (sink->any)
        sink->path->Close();
    sink->path->MoveTo(sink->lastX, sink->lastY);
    return 0;
}

int LineTo(const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    sink->Map(to, sink->lastX, sink->lastY);
    sink->path->LineTo(sink->lastX, sink->lastY);
    sink->any = true;
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    double cx, cy, x, y;
    sink->Map(control, cx, cy);
    sink->Map(to, x, y);
    sink->path->CurveTo((2 * cx + sink->lastX) / 3, (2 * cy + sink->lastY) / 3, (2 * cx + x) / 3, (2 * cy + y) / 3, x,
                        y);
    sink->lastX = x;
    sink->lastY = y;
    sink->any = true;
    return 0;
}

int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user)
{
    auto* sink = static_cast<OutlineSink*>(user);
    double x1, y1, x2, y2;
    sink->Map(control1, x1, y1);
    sink->Map(control2, x2, y2);
    sink->Map(to, sink->lastX, sink->lastY);
    sink->path->CurveTo(x1, y1, x2, y2, sink->lastX, sink->lastY);
    sink->any = true;
    return 0;
}

bool OutlineOf(FT_Face face, FT_UInt index, PdfPath& path)
{
    const FreeTypeApi* api = Api();
    if (!api || !face || index == 0)
        return false;
    // The render transform set for coverage masks does not apply to outlines read unscaled.
    if (api->LoadGlyph()(face, index,
                         FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM) != 0)
        return false;
    FT_GlyphSlot slot = face->glyph;
    if (!slot || slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Outline_Funcs funcs = {};
    funcs.move_to = MoveTo;
    funcs.line_to = LineTo;
    funcs.conic_to = ConicTo;
    funcs.cubic_to = CubicTo;
    OutlineSink sink;
    sink.path = &path;
    sink.transform = TransformOf(face);
    if (api->Decompose()(&slot->outline, &funcs, &sink) != 0)
        return false;
    if (sink.any)
        path.Close();
    // A blank glyph (a space) has no outline but is still a glyph: it draws nothing.
    return true;
}

} // namespace

bool FreeTypeUsable()
{
    return Api() != nullptr;
}

void ReloadFreeTypeForTesting()
{
    std::lock_guard<std::mutex> lock(g_apiLock);
    g_apiTried = false;
    g_api = nullptr; // the old module stays loaded: faces of running renders may still use it
}

PdfFreeTypeLibrary::PdfFreeTypeLibrary()
{
    if (const FreeTypeApi* api = Api()) {
        FT_Library library = nullptr;
        if (api->Init()(&library) == 0)
            m_library = library;
    }
}

PdfFreeTypeLibrary::~PdfFreeTypeLibrary()
{
    if (m_library)
        if (const FreeTypeApi* api = Api())
            api->Done()(static_cast<FT_Library>(m_library));
}

void* PdfFreeTypeLibrary::OpenFace(const uint8_t* program, size_t size)
{
    const FreeTypeApi* api = Api();
    if (!api || !m_library || !program || size == 0 || size >= kPdfMaxFontProgram)
        return nullptr;
    FT_Face face = nullptr;
    if (api->NewMemoryFace()(static_cast<FT_Library>(m_library), program, static_cast<FT_Long>(size), 0, &face) != 0 ||
        !face)
        return nullptr;
    FT_CharMap chosen = nullptr;
    for (FT_Int i = 0; i < face->num_charmaps && !chosen; ++i)
        if (face->charmaps[i]->encoding == FT_ENCODING_ADOBE_CUSTOM)
            chosen = face->charmaps[i];
    for (FT_Int i = 0; i < face->num_charmaps && !chosen; ++i)
        if (face->charmaps[i]->encoding == FT_ENCODING_ADOBE_STANDARD)
            chosen = face->charmaps[i];
    if (!chosen && !face->charmap && face->num_charmaps > 0)
        chosen = face->charmaps[0];
    if (chosen && api->SetCharmap()(face, chosen) != 0) {
        api->DoneFace()(face);
        return nullptr;
    }
    return face;
}

void PdfFreeTypeLibrary::CloseFace(void* face)
{
    if (face)
        if (const FreeTypeApi* api = Api())
            api->DoneFace()(static_cast<FT_Face>(face));
}

std::wstring FaceDisplayName(void* handle)
{
    auto face = static_cast<FT_Face>(handle);
    std::wstring name;
    if (!face || !face->family_name)
        return name;
    for (const char* c = face->family_name; *c && name.size() < 259; ++c)
        name.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    if (face->style_name && std::strcmp(face->style_name, "Regular") != 0 && *face->style_name) {
        name.push_back(L' ');
        for (const char* c = face->style_name; *c && name.size() < 259; ++c)
            name.push_back(static_cast<wchar_t>(static_cast<unsigned char>(*c)));
    }
    return name;
}

uint32_t FaceStyle(void* handle)
{
    auto face = static_cast<FT_Face>(handle);
    return face ? static_cast<uint32_t>(face->style_flags & 3) : 0;
}

uint32_t FaceCharmapEncoding(void* handle)
{
    auto face = static_cast<FT_Face>(handle);
    return face && face->charmap ? static_cast<uint32_t>(face->charmap->encoding) : 0;
}

void SetFaceTransform(void* handle, double size, const LMatrix4D& matrix)
{
    auto face = static_cast<FT_Face>(handle);
    if (!face)
        return;
    FaceTransform& transform = TransformOf(face);
    const double scale = face->units_per_EM > 0 ? size / face->units_per_EM : size / 1000.0;
    transform.a = matrix.m[0] * scale;
    transform.b = matrix.m[1] * scale;
    transform.c = matrix.m[4] * scale;
    transform.d = matrix.m[5] * scale;
    transform.e = matrix.m[12];
    transform.f = matrix.m[13];
}

bool GlyphOutlineByIndex(void* face, uint32_t index, PdfPath& path)
{
    return OutlineOf(static_cast<FT_Face>(face), index, path);
}

uint32_t FaceCharIndex(void* face, uint32_t code)
{
    const FreeTypeApi* api = Api();
    return api && face ? api->CharIndex()(static_cast<FT_Face>(face), code) : 0;
}

bool GlyphOutlineByCode(void* face, uint32_t code, PdfPath& path)
{
    return OutlineOf(static_cast<FT_Face>(face), FaceCharIndex(face, code), path);
}

uint32_t FaceNameIndex(void* face, const char* name)
{
    const FreeTypeApi* api = Api();
    if (!api || !face || !name || !*name)
        return 0;
    return api->NameIndex()(static_cast<FT_Face>(face), name);
}

bool GlyphOutlineByName(void* face, const char* name, PdfPath& path)
{
    return OutlineOf(static_cast<FT_Face>(face), FaceNameIndex(face, name), path);
}

uint32_t FaceUnicodeIndex(void* handle, uint32_t unicode)
{
    const FreeTypeApi* api = Api();
    auto face = static_cast<FT_Face>(handle);
    if (!api || !face)
        return 0;
    FT_CharMap previous = face->charmap;
    if (api->SelectCharmap()(face, FT_ENCODING_UNICODE) != 0)
        return 0;
    FT_UInt index = api->CharIndex()(face, unicode);
    if (previous)
        api->SetCharmap()(face, previous);
    return index;
}

bool GlyphOutlineByUnicode(void* face, uint32_t unicode, PdfPath& path)
{
    return OutlineOf(static_cast<FT_Face>(face), FaceUnicodeIndex(face, unicode), path);
}

bool RenderGlyphCoverage(void* handle, uint32_t index, const double matrix[4], double dx, double dy,
                         PdfGlyphCoverage& out)
{
    const FreeTypeApi* api = Api();
    auto face = static_cast<FT_Face>(handle);
    if (!api || !face || index == 0)
        return false;
    // The face is sized to the longer of the em's two sides in pixels; the transform carries the rest
    // (direction, skew, the other side's ratio and the flip to FreeType's y up), so its entries stay
    // near 1 where 16.16 numbers are precise.
    const double side = std::max(std::hypot(matrix[0], matrix[1]), std::hypot(matrix[2], matrix[3]));
    if (!(side < 65536.0))
        return false;
    const auto size = static_cast<FT_F26Dot6>(std::lround(side * 64.0));
    if (size < 1)
        return false;
    FaceTransform& state = TransformOf(face);
    if (state.charSize != size) {
        if (api->SetCharSize()(face, size, size, 72, 72) != 0)
            return false;
        state.charSize = size;
    }
    const double unit = 65536.0 * 64.0 / static_cast<double>(size);
    FT_Matrix transform;
    transform.xx = static_cast<FT_Fixed>(std::lround(matrix[0] * unit));
    transform.xy = static_cast<FT_Fixed>(std::lround(matrix[2] * unit));
    transform.yx = static_cast<FT_Fixed>(std::lround(-matrix[1] * unit));
    transform.yy = static_cast<FT_Fixed>(std::lround(-matrix[3] * unit));
    FT_Vector delta;
    delta.x = static_cast<FT_Pos>(std::lround(dx * 64.0));
    delta.y = static_cast<FT_Pos>(std::lround(-dy * 64.0));
    api->SetTransform()(face, &transform, &delta);
    if (api->LoadGlyph()(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return false;
    const FT_GlyphSlot slot = face->glyph;
    if (!slot || slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    // A program's outline may reach far beyond its em: such a glyph is left to the path filler rather
    // than given a mask of any size.
    const FT_Outline& outline = slot->outline;
    if (outline.n_points > 0) {
        FT_Pos left = outline.points[0].x, right = left, bottom = outline.points[0].y, top = bottom;
        for (int i = 1; i < outline.n_points; ++i) {
            left = std::min(left, outline.points[i].x);
            right = std::max(right, outline.points[i].x);
            bottom = std::min(bottom, outline.points[i].y);
            top = std::max(top, outline.points[i].y);
        }
        if (int64_t(right) - left > kMaxCoverageSide * 64 || int64_t(top) - bottom > kMaxCoverageSide * 64)
            return false;
    }
    if (api->RenderGlyph()(slot, FT_RENDER_MODE_NORMAL) != 0 || slot->format != FT_GLYPH_FORMAT_BITMAP)
        return false;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.rows > 0 && bitmap.width > 0 &&
        (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays != 256 || bitmap.pitch <= 0 || !bitmap.buffer))
        return false;
    out.rows = bitmap.buffer;
    out.pitch = bitmap.pitch;
    out.width = bitmap.rows > 0 ? bitmap.width : 0;
    out.height = bitmap.width > 0 ? bitmap.rows : 0;
    out.left = slot->bitmap_left;
    out.top = -slot->bitmap_top;
    return true;
}
