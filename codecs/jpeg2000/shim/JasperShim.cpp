// The "jasper" component: the seventeen entry points of codecs/jpeg2000/JasperApi.h over OpenJPEG.
// Streams are memory blocks or files; images hand and take one byte per sample.
#include <windows.h>

#include <openjpeg.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "codecs/jpeg2000/JasperApi.h"

#define JAS_EXPORT extern "C" __declspec(dllexport)

struct JasStream {
    // Memory: data/size/capacity/position; grows only when owned. File: handle.
    HANDLE file = INVALID_HANDLE_VALUE;
    unsigned char* data = nullptr;
    size_t size = 0;
    size_t capacity = 0;
    size_t position = 0;
    bool owned = false;
    bool failed = false;
};

void DestroyImage(JasImage* image);

namespace {

enum { kFormatJp2 = 0, kFormatJpc = 1 };

CRITICAL_SECTION g_folderLock;
bool g_folderLockMade = false;
char g_tempFolder[MAX_PATH] = "";

JasStream* NewMemoryStream(unsigned char* block, size_t size, bool owned)
{
    JasStream* stream = new (std::nothrow) JasStream;
    if (!stream)
        return nullptr;
    stream->data = block;
    stream->size = owned ? 0 : size;
    stream->capacity = size;
    stream->owned = owned;
    return stream;
}

bool Reserve(JasStream* stream, size_t needed)
{
    if (needed <= stream->capacity)
        return true;
    if (!stream->owned)
        return false;
    size_t capacity = stream->capacity ? stream->capacity : 65536;
    while (capacity < needed) {
        if (capacity > SIZE_MAX / 2)
            return false;
        capacity *= 2;
    }
    unsigned char* grown = static_cast<unsigned char*>(std::realloc(stream->data, capacity));
    if (!grown)
        return false;
    stream->data = grown;
    stream->capacity = capacity;
    return true;
}

size_t StreamRead(JasStream* stream, void* buffer, size_t count)
{
    if (stream->file != INVALID_HANDLE_VALUE) {
        size_t done = 0;
        while (done < count) {
            DWORD piece = DWORD(count - done > 0x40000000 ? 0x40000000 : count - done);
            DWORD got = 0;
            if (!ReadFile(stream->file, static_cast<char*>(buffer) + done, piece, &got, nullptr) || got == 0)
                break;
            done += got;
        }
        return done;
    }
    if (stream->position >= stream->size)
        return 0;
    size_t available = stream->size - stream->position;
    if (count > available)
        count = available;
    std::memcpy(buffer, stream->data + stream->position, count);
    stream->position += count;
    return count;
}

size_t StreamWrite(JasStream* stream, const void* buffer, size_t count)
{
    if (stream->file != INVALID_HANDLE_VALUE) {
        size_t done = 0;
        while (done < count) {
            DWORD piece = DWORD(count - done > 0x40000000 ? 0x40000000 : count - done);
            DWORD put = 0;
            if (!WriteFile(stream->file, static_cast<const char*>(buffer) + done, piece, &put, nullptr) || put == 0)
                break;
            done += put;
        }
        return done;
    }
    if (count > SIZE_MAX - stream->position || !Reserve(stream, stream->position + count)) {
        if (stream->owned)
            return 0;
        count = stream->capacity > stream->position ? stream->capacity - stream->position : 0;
    }
    std::memcpy(stream->data + stream->position, buffer, count);
    stream->position += count;
    if (stream->position > stream->size)
        stream->size = stream->position;
    return count;
}

bool StreamSeek(JasStream* stream, int64_t position)
{
    if (position < 0)
        return false;
    if (stream->file != INVALID_HANDLE_VALUE) {
        LARGE_INTEGER to;
        to.QuadPart = position;
        return SetFilePointerEx(stream->file, to, nullptr, FILE_BEGIN) != 0;
    }
    if (uint64_t(position) > stream->size)
        return false;
    stream->position = size_t(position);
    return true;
}

int64_t StreamTell(JasStream* stream)
{
    if (stream->file != INVALID_HANDLE_VALUE) {
        LARGE_INTEGER zero, at;
        zero.QuadPart = 0;
        return SetFilePointerEx(stream->file, zero, &at, FILE_CURRENT) ? at.QuadPart : -1;
    }
    return int64_t(stream->position);
}

int64_t StreamLength(JasStream* stream)
{
    if (stream->file != INVALID_HANDLE_VALUE) {
        LARGE_INTEGER size;
        return GetFileSizeEx(stream->file, &size) ? size.QuadPart : -1;
    }
    return int64_t(stream->size);
}

// OpenJPEG's stream callbacks over a JasStream.
OPJ_SIZE_T OpjRead(void* buffer, OPJ_SIZE_T count, void* data)
{
    size_t got = StreamRead(static_cast<JasStream*>(data), buffer, count);
    return got ? got : OPJ_SIZE_T(-1);
}

OPJ_SIZE_T OpjWrite(void* buffer, OPJ_SIZE_T count, void* data)
{
    size_t put = StreamWrite(static_cast<JasStream*>(data), buffer, count);
    return put == count ? put : OPJ_SIZE_T(-1);
}

OPJ_OFF_T OpjSkip(OPJ_OFF_T count, void* data)
{
    JasStream* stream = static_cast<JasStream*>(data);
    int64_t at = StreamTell(stream);
    if (at < 0)
        return -1;
    int64_t target = at + count;
    // Skipping forward while writing extends a memory stream.
    if (stream->file == INVALID_HANDLE_VALUE && target > int64_t(stream->size) && stream->owned) {
        if (!Reserve(stream, size_t(target)))
            return -1;
        std::memset(stream->data + stream->size, 0, size_t(target) - stream->size);
        stream->size = size_t(target);
    }
    return StreamSeek(stream, target) ? count : -1;
}

OPJ_BOOL OpjSeek(OPJ_OFF_T position, void* data)
{
    return StreamSeek(static_cast<JasStream*>(data), position) ? OPJ_TRUE : OPJ_FALSE;
}

opj_stream_t* MakeOpjStream(JasStream* stream, bool input)
{
    opj_stream_t* opj = opj_stream_create(1 << 20, input ? OPJ_TRUE : OPJ_FALSE);
    if (!opj)
        return nullptr;
    opj_stream_set_user_data(opj, stream, nullptr);
    if (input) {
        int64_t length = StreamLength(stream) - StreamTell(stream);
        opj_stream_set_user_data_length(opj, OPJ_UINT64(length > 0 ? length : 0));
        opj_stream_set_read_function(opj, &OpjRead);
    } else {
        opj_stream_set_write_function(opj, &OpjWrite);
    }
    opj_stream_set_skip_function(opj, &OpjSkip);
    opj_stream_set_seek_function(opj, &OpjSeek);
    return opj;
}

void Quiet(const char*, void*)
{}

void SilenceCodec(opj_codec_t* codec)
{
    opj_set_error_handler(codec, &Quiet, nullptr);
    opj_set_warning_handler(codec, &Quiet, nullptr);
    opj_set_info_handler(codec, &Quiet, nullptr);
}

// Half of the physical memory still free: decodes that would take more are refused before OpenJPEG
// allocates the picture, so a damaged header cannot make it ask for gigabytes.
uint64_t DecodeMemoryLimit()
{
    MEMORYSTATUSEX status;
    status.dwLength = sizeof(status);
    if (!GlobalMemoryStatusEx(&status))
        return uint64_t(1) << 30;
    return status.ullAvailPhys / 2;
}

JasImage* NewImage(int count)
{
    JasImage* image = static_cast<JasImage*>(std::calloc(1, sizeof(JasImage)));
    if (!image)
        return nullptr;
    image->cmpts =
            static_cast<JasImageComponent**>(std::calloc(size_t(count > 0 ? count : 1), sizeof(JasImageComponent*)));
    if (!image->cmpts) {
        std::free(image);
        return nullptr;
    }
    image->maxcmpts = count;
    return image;
}

int32_t ColourSpaceOf(const opj_image_t* image)
{
    switch (image->color_space) {
    case OPJ_CLRSPC_SRGB:
        return kJasColourSpaceRgb;
    case OPJ_CLRSPC_GRAY:
        return kJasColourSpaceGrey;
    case OPJ_CLRSPC_SYCC:
    case OPJ_CLRSPC_EYCC:
        return kJasColourSpaceYcc;
    case OPJ_CLRSPC_CMYK:
        return kJasColourSpaceUnknown;
    default:
        // No colour box (a bare code stream, or a colour given only by a profile): by component count.
        return image->numcomps >= 3 ? kJasColourSpaceRgb : kJasColourSpaceGrey;
    }
}

// One OpenJPEG component as a byte stream of width x height samples scaled to 0..255.
JasImageComponent* ComponentFromOpj(const opj_image_comp_t& source, int64_t width, int64_t height)
{
    JasImageComponent* component = static_cast<JasImageComponent*>(std::calloc(1, sizeof(JasImageComponent)));
    if (!component)
        return nullptr;
    const size_t count = size_t(width) * size_t(height);
    unsigned char* bytes = static_cast<unsigned char*>(std::malloc(count ? count : 1));
    component->stream = bytes ? NewMemoryStream(bytes, count, true) : nullptr;
    if (!component->stream) {
        std::free(bytes);
        std::free(component);
        return nullptr;
    }
    const uint32_t precision = source.prec;
    const int64_t maximum = (int64_t(1) << precision) - 1;
    const int64_t shift = source.sgnd ? int64_t(1) << (precision - 1) : 0;
    for (size_t i = 0; i < count; ++i) {
        int64_t value = int64_t(source.data[i]) + shift;
        if (value < 0)
            value = 0;
        else if (value > maximum)
            value = maximum;
        bytes[i] = precision == 8 ? (unsigned char)value : (unsigned char)((value * 255 + maximum / 2) / maximum);
    }
    JasStream* stream = component->stream;
    stream->size = count;
    component->tlx = source.x0;
    component->tly = source.y0;
    component->hstep = 1;
    component->vstep = 1;
    component->width = width;
    component->height = height;
    component->prec = 8;
    component->sgnd = 0;
    component->cps = 1;
    component->type = source.alpha ? kJasComponentOpacity : kJasComponentUnknown;
    return component;
}

JasImage* ImageFromOpj(const opj_image_t* decoded)
{
    const uint32_t count = decoded->numcomps;
    if (count == 0 || count > 16384)
        return nullptr;
    const int64_t width = int64_t(decoded->x1) - decoded->x0;
    const int64_t height = int64_t(decoded->y1) - decoded->y0;
    if (width <= 0 || height <= 0)
        return nullptr;
    for (uint32_t c = 0; c < count; ++c) {
        const opj_image_comp_t& component = decoded->comps[c];
        if (component.dx != 1 || component.dy != 1 || component.w != width || component.h != height ||
            !component.data || component.prec < 1 || component.prec > 31)
            return nullptr;
    }
    JasImage* image = NewImage(int(count));
    if (!image)
        return nullptr;
    image->tlx = decoded->x0;
    image->tly = decoded->y0;
    image->brx = decoded->x1;
    image->bry = decoded->y1;
    image->clrspc = ColourSpaceOf(decoded);
    for (uint32_t c = 0; c < count; ++c) {
        image->cmpts[c] = ComponentFromOpj(decoded->comps[c], width, height);
        if (!image->cmpts[c]) {
            image->numcmpts = int32_t(c);
            DestroyImage(image);
            return nullptr;
        }
        image->numcmpts = int32_t(c + 1);
    }
    // Colour components are typed by their place, as in the file.
    if (image->clrspc == kJasColourSpaceRgb)
        for (uint32_t c = 0; c < count && c < 3; ++c)
            if (image->cmpts[c]->type != kJasComponentOpacity)
                image->cmpts[c]->type = int32_t(c);
    return image;
}

// The rate of an options text "rate=R"; 1.0 (reversible) when none is given.
double RateFromOptions(const char* options)
{
    double rate = 1.0;
    if (options) {
        const char* at = std::strstr(options, "rate=");
        if (at)
            rate = std::atof(at + 5);
    }
    return rate;
}

// OpenJPEG wants at least one sample per code block at the lowest resolution: fewer resolutions for
// small pictures.
int ResolutionsFor(int64_t width, int64_t height)
{
    int64_t smaller = width < height ? width : height;
    int resolutions = 1;
    while (resolutions < 6 && (smaller >> resolutions) >= 1)
        ++resolutions;
    return resolutions;
}

} // namespace

void DestroyImage(JasImage* image)
{
    if (!image)
        return;
    for (int32_t c = 0; c < image->numcmpts; ++c) {
        JasImageComponent* component = image->cmpts[c];
        if (!component)
            continue;
        if (component->stream) {
            if (component->stream->owned)
                std::free(component->stream->data);
            delete component->stream;
        }
        std::free(component);
    }
    std::free(image->cmpts);
    std::free(image);
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH && !g_folderLockMade) {
        InitializeCriticalSection(&g_folderLock);
        g_folderLockMade = true;
    }
    return TRUE;
}

// The temporary folder's lock is made when the DLL is loaded, so there is nothing left to set up.
JAS_EXPORT int jas_init(void)
{
    return 0;
}

JAS_EXPORT void jas_cleanup(void)
{}

JAS_EXPORT JasStream* jas_stream_fopen(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    const bool write = std::strchr(mode, 'w') || std::strchr(mode, 'a');
    const bool update = std::strchr(mode, '+') != nullptr;
    DWORD access = GENERIC_READ;
    if (write || update)
        access |= GENERIC_WRITE;
    const DWORD disposition = write ? (std::strchr(mode, 'a') ? OPEN_ALWAYS : CREATE_ALWAYS) : OPEN_EXISTING;
    HANDLE file = CreateFileA(path, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    JasStream* stream = new (std::nothrow) JasStream;
    if (!stream) {
        CloseHandle(file);
        return nullptr;
    }
    stream->file = file;
    return stream;
}

JAS_EXPORT JasStream* jas_stream_memopen(char* block, size_t size)
{
    if (!block)
        return NewMemoryStream(nullptr, 0, true);
    return NewMemoryStream(reinterpret_cast<unsigned char*>(block), size, false);
}

JAS_EXPORT JasStream* jas_stream_tmpfile(void)
{
    char folder[MAX_PATH];
    EnterCriticalSection(&g_folderLock);
    std::memcpy(folder, g_tempFolder, sizeof(folder));
    LeaveCriticalSection(&g_folderLock);
    if (folder[0]) {
        char name[MAX_PATH];
        if (GetTempFileNameA(folder, "jas", 0, name)) {
            HANDLE file = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                JasStream* stream = new (std::nothrow) JasStream;
                if (stream) {
                    stream->file = file;
                    return stream;
                }
                CloseHandle(file);
            } else {
                DeleteFileA(name);
            }
        }
    }
    return NewMemoryStream(nullptr, 0, true);
}

JAS_EXPORT int jas_stream_close(JasStream* stream)
{
    if (!stream)
        return -1;
    if (stream->file != INVALID_HANDLE_VALUE)
        CloseHandle(stream->file);
    if (stream->owned)
        std::free(stream->data);
    delete stream;
    return 0;
}

JAS_EXPORT int64_t jas_stream_length(JasStream* stream)
{
    return stream ? StreamLength(stream) : -1;
}

JAS_EXPORT int jas_stream_read(JasStream* stream, void* buffer, int count)
{
    if (!stream || !buffer || count <= 0)
        return 0;
    return int(StreamRead(stream, buffer, size_t(count)));
}

JAS_EXPORT int jas_stream_write(JasStream* stream, const void* buffer, int count)
{
    if (!stream || !buffer || count <= 0)
        return 0;
    return int(StreamWrite(stream, buffer, size_t(count)));
}

JAS_EXPORT int jas_stream_rewind(JasStream* stream)
{
    return stream && StreamSeek(stream, 0) ? 0 : -1;
}

JAS_EXPORT int jas_set_temp_folder(const char* folder)
{
    if (!folder || std::strlen(folder) >= MAX_PATH)
        return -1;
    EnterCriticalSection(&g_folderLock);
    std::strcpy(g_tempFolder, folder);
    LeaveCriticalSection(&g_folderLock);
    return 0;
}

JAS_EXPORT const char* jas_get_temp_folder(void)
{
    return g_tempFolder;
}

JAS_EXPORT int jas_image_lookupfmtbyname(const char* name)
{
    if (!name)
        return -1;
    if (std::strcmp(name, "jp2") == 0)
        return kFormatJp2;
    if (std::strcmp(name, "jpc") == 0)
        return kFormatJpc;
    return -1;
}

JAS_EXPORT JasImage* jas_image_decode(JasStream* in, int format, const char*)
{
    if (!in || (format != kFormatJp2 && format != kFormatJpc))
        return nullptr;
    opj_codec_t* codec = opj_create_decompress(format == kFormatJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
    opj_stream_t* stream = MakeOpjStream(in, true);
    opj_image_t* decoded = nullptr;
    JasImage* image = nullptr;
    if (codec && stream) {
        SilenceCodec(codec);
        opj_dparameters_t parameters;
        opj_set_default_decoder_parameters(&parameters);
        if (opj_setup_decoder(codec, &parameters) && opj_read_header(stream, codec, &decoded) && decoded) {
            // The picture OpenJPEG will allocate (4 bytes a sample) plus ours (1 byte a sample).
            const uint64_t width = uint64_t(int64_t(decoded->x1) - decoded->x0);
            const uint64_t height = uint64_t(int64_t(decoded->y1) - decoded->y0);
            const uint64_t samples = width * height * decoded->numcomps;
            const bool fits = decoded->numcomps > 0 && width > 0 && height > 0 && width < (1u << 30) &&
                              height < (1u << 30) && samples / width / height == decoded->numcomps &&
                              samples <= DecodeMemoryLimit() / 5;
            if (fits && opj_decode(codec, stream, decoded) && opj_end_decompress(codec, stream))
                image = ImageFromOpj(decoded);
        }
    }
    if (decoded)
        opj_image_destroy(decoded);
    if (stream)
        opj_stream_destroy(stream);
    if (codec)
        opj_destroy_codec(codec);
    return image;
}

JAS_EXPORT JasImage* jas_image_create(int count, const JasComponentParams* params, int colourSpace)
{
    if (count <= 0 || count > 16384 || !params)
        return nullptr;
    JasImage* image = NewImage(count);
    if (!image)
        return nullptr;
    image->clrspc = colourSpace;
    bool first = true;
    for (int c = 0; c < count; ++c) {
        const JasComponentParams& p = params[c];
        if (p.width <= 0 || p.height <= 0 || p.prec < 1 || p.prec > 16 || p.hstep <= 0 || p.vstep <= 0) {
            DestroyImage(image);
            return nullptr;
        }
        JasImageComponent* component = static_cast<JasImageComponent*>(std::calloc(1, sizeof(JasImageComponent)));
        if (!component || !(component->stream = NewMemoryStream(nullptr, 0, true))) {
            std::free(component);
            DestroyImage(image);
            return nullptr;
        }
        component->tlx = p.tlx;
        component->tly = p.tly;
        component->hstep = p.hstep;
        component->vstep = p.vstep;
        component->width = p.width;
        component->height = p.height;
        component->prec = p.prec;
        component->sgnd = p.sgnd;
        component->cps = (p.prec + 7) / 8;
        component->type = kJasComponentUnknown;
        image->cmpts[c] = component;
        image->numcmpts = c + 1;
        const int64_t right = p.tlx + p.hstep * p.width;
        const int64_t bottom = p.tly + p.vstep * p.height;
        if (first || p.tlx < image->tlx)
            image->tlx = p.tlx;
        if (first || p.tly < image->tly)
            image->tly = p.tly;
        if (first || right > image->brx)
            image->brx = right;
        if (first || bottom > image->bry)
            image->bry = bottom;
        first = false;
    }
    return image;
}

JAS_EXPORT void jas_image_destroy(JasImage* image)
{
    DestroyImage(image);
}

JAS_EXPORT int jas_image_encode(JasImage* image, JasStream* out, int format, const char* options)
{
    if (!image || !out || image->numcmpts <= 0 || (format != kFormatJp2 && format != kFormatJpc))
        return -1;
    const int count = image->numcmpts;
    const int64_t width = image->cmpts[0]->width;
    const int64_t height = image->cmpts[0]->height;
    if (width <= 0 || height <= 0 || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return -1;
    opj_image_cmptparm_t* params =
            static_cast<opj_image_cmptparm_t*>(std::calloc(size_t(count), sizeof(opj_image_cmptparm_t)));
    if (!params)
        return -1;
    for (int c = 0; c < count; ++c) {
        const JasImageComponent* component = image->cmpts[c];
        // One byte a sample, not subsampled, all of one size.
        if (component->prec > 8 || component->hstep != 1 || component->vstep != 1 || component->width != width ||
            component->height != height) {
            std::free(params);
            return -1;
        }
        params[c].dx = 1;
        params[c].dy = 1;
        params[c].w = OPJ_UINT32(width);
        params[c].h = OPJ_UINT32(height);
        params[c].x0 = OPJ_UINT32(image->tlx);
        params[c].y0 = OPJ_UINT32(image->tly);
        params[c].prec = OPJ_UINT32(component->prec);
        params[c].sgnd = component->sgnd ? 1 : 0;
    }
    OPJ_COLOR_SPACE space = image->clrspc == kJasColourSpaceGrey  ? OPJ_CLRSPC_GRAY
                            : image->clrspc == kJasColourSpaceRgb ? OPJ_CLRSPC_SRGB
                            : image->clrspc == kJasColourSpaceYcc ? OPJ_CLRSPC_SYCC
                                                                  : OPJ_CLRSPC_UNKNOWN;
    opj_image_t* picture = opj_image_create(OPJ_UINT32(count), params, space);
    std::free(params);
    if (!picture)
        return -1;
    picture->x0 = OPJ_UINT32(image->tlx);
    picture->y0 = OPJ_UINT32(image->tly);
    picture->x1 = OPJ_UINT32(image->tlx + width);
    picture->y1 = OPJ_UINT32(image->tly + height);
    bool filled = true;
    unsigned char* row = static_cast<unsigned char*>(std::malloc(size_t(width)));
    for (int c = 0; c < count && filled && row; ++c) {
        JasImageComponent* component = image->cmpts[c];
        opj_image_comp_t& target = picture->comps[c];
        // Colour components first; any other component of a colour picture is its opacity.
        target.alpha = (component->type == kJasComponentOpacity || (space == OPJ_CLRSPC_SRGB && c >= 3) ||
                        (space == OPJ_CLRSPC_GRAY && c >= 1))
                               ? 1
                               : 0;
        if (!StreamSeek(component->stream, 0))
            filled = false;
        for (int64_t y = 0; y < height && filled; ++y) {
            if (StreamRead(component->stream, row, size_t(width)) != size_t(width)) {
                filled = false;
                break;
            }
            OPJ_INT32* out = target.data + size_t(y) * size_t(width);
            for (int64_t x = 0; x < width; ++x)
                out[x] = component->sgnd ? OPJ_INT32(int8_t(row[x])) : OPJ_INT32(row[x]);
        }
    }
    std::free(row);
    int result = -1;
    if (filled && row) {
        opj_cparameters_t parameters;
        opj_set_default_encoder_parameters(&parameters);
        const double rate = RateFromOptions(options);
        parameters.tcp_numlayers = 1;
        parameters.cp_disto_alloc = 1;
        if (rate > 0.0 && rate < 1.0) {
            parameters.tcp_rates[0] = float(1.0 / rate);
            parameters.irreversible = 1;
        } else {
            parameters.tcp_rates[0] = 0; // every bit: reversible coding
            parameters.irreversible = 0;
        }
        parameters.tcp_mct = (count >= 3 && space == OPJ_CLRSPC_SRGB) ? 1 : 0;
        parameters.numresolution = ResolutionsFor(width, height);
        opj_codec_t* codec = opj_create_compress(format == kFormatJp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
        opj_stream_t* stream = MakeOpjStream(out, false);
        if (codec && stream) {
            SilenceCodec(codec);
            if (opj_setup_encoder(codec, &parameters, picture) && opj_start_compress(codec, picture, stream) &&
                opj_encode(codec, stream) && opj_end_compress(codec, stream))
                result = 0;
        }
        if (stream)
            opj_stream_destroy(stream);
        if (codec)
            opj_destroy_codec(codec);
    }
    opj_image_destroy(picture);
    return result;
}
