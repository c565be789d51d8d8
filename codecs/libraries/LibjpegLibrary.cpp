#include "codecs/libraries/LibjpegLibrary.h"

#include "codecs/libraries/ComponentModule.h"

const char* const kLibjpegNames[18] = {
        "jpeg_std_error",       "jpeg_CreateDecompress",   "jpeg_CreateCompress",   "jpeg_stdio_src",
        "jpeg_mem_src",         "jpeg_mem_dest",           "jpeg_read_header",      "jpeg_start_decompress",
        "jpeg_start_compress",  "jpeg_read_scanlines",     "jpeg_write_scanlines",  "jpeg_finish_decompress",
        "jpeg_finish_compress", "jpeg_destroy_decompress", "jpeg_destroy_compress", "jpeg_set_defaults",
        "jpeg_set_quality",     "jpeg_free_large"};

bool LibjpegLibrary::Load()
{
    if (ready)
        return true;
    module = LoadComponentModule(kLibjpegComponent);
    if (!module || !ResolveEntryPoints(module, kLibjpegNames, entries, 18)) {
        if (module)
            FreeLibrary(module);
        module = nullptr;
        return false;
    }
    ready = true;
    return true;
}

void LibjpegLibrary::Unload()
{
    if (!ready)
        return;
    FreeLibrary(module);
    module = nullptr;
    ready = false;
    for (FARPROC& entry : entries)
        entry = nullptr;
}
