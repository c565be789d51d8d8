#include "graphics/SharedGdipFonts.h"

#include "graphics/GdipFlat.h"

#include <cwchar>
#include <vector>

namespace {

struct SharedFont {
    wchar_t face[LF_FACESIZE];
    float size;
    int32_t style;
    int32_t unit;
    GpFont* font;
};

// A handful of faces and sizes in practice; past the cap fonts are made for the caller alone.
constexpr size_t kMostSharedFonts = 256;

SRWLOCK g_lock = SRWLOCK_INIT;
std::vector<SharedFont>* g_fonts = nullptr; // made on first use, never freed while fonts are shared

GpStatus MakeFont(const wchar_t* face, float size, int32_t style, int32_t unit, GpFont** made)
{
    GpFontFamily* family = nullptr;
    GpStatus status = GdipCreateFontFamilyFromName(face, nullptr, &family);
    if (status != Ok)
        return status;
    status = GdipCreateFont(family, size, static_cast<INT>(style), static_cast<Unit>(unit), made);
    GdipDeleteFontFamily(family);
    return status;
}

} // namespace

GpFont* CloneSharedGdipFont(const wchar_t* face, float size, int32_t style, int32_t unit, int* status)
{
    GpFont* clone = nullptr;
    GpStatus result = Ok;
    // Longer names than a LOGFONT holds are not shared: GDI+ compares faces at that length anyway.
    const bool shareable = face && std::wcslen(face) < LF_FACESIZE;
    AcquireSRWLockExclusive(&g_lock);
    GpFont* shared = nullptr;
    if (shareable && (g_fonts || (g_fonts = new (std::nothrow) std::vector<SharedFont>()))) {
        for (const SharedFont& entry : *g_fonts) {
            if (entry.size == size && entry.style == style && entry.unit == unit &&
                std::wcscmp(entry.face, face) == 0) {
                shared = entry.font;
                break;
            }
        }
        if (!shared && g_fonts->size() < kMostSharedFonts) {
            result = MakeFont(face, size, style, unit, &shared);
            if (result == Ok && shared) {
                SharedFont entry{};
                std::wcscpy(entry.face, face);
                entry.size = size;
                entry.style = style;
                entry.unit = unit;
                entry.font = shared;
                g_fonts->push_back(entry);
            }
        }
    }
    if (shared)
        result = GdipCloneFont(shared, &clone);
    ReleaseSRWLockExclusive(&g_lock);
    if (!shared && result == Ok)
        result = MakeFont(face, size, style, unit, &clone);
    if (status)
        *status = result;
    return result == Ok ? clone : nullptr;
}

void ReleaseSharedGdipFonts()
{
    AcquireSRWLockExclusive(&g_lock);
    if (g_fonts) {
        for (const SharedFont& entry : *g_fonts)
            GdipDeleteFont(entry.font);
        g_fonts->clear();
    }
    ReleaseSRWLockExclusive(&g_lock);
}
