/* A stand-in "libjpeg" DLL that exports every entry point the binding resolves except jpeg_free_large. */
#define ENTRY(name)                                                                                                    \
    __declspec(dllexport) void name(void)                                                                              \
    {}
ENTRY(jpeg_std_error)
ENTRY(jpeg_CreateDecompress)
ENTRY(jpeg_CreateCompress)
ENTRY(jpeg_stdio_src)
ENTRY(jpeg_mem_src)
ENTRY(jpeg_mem_dest)
ENTRY(jpeg_read_header)
ENTRY(jpeg_start_decompress)
ENTRY(jpeg_start_compress)
ENTRY(jpeg_read_scanlines)
ENTRY(jpeg_write_scanlines)
ENTRY(jpeg_finish_decompress)
ENTRY(jpeg_finish_compress)
ENTRY(jpeg_destroy_decompress)
ENTRY(jpeg_destroy_compress)
ENTRY(jpeg_set_defaults)
ENTRY(jpeg_set_quality)
