// The libjpeg binding: libjpeg-turbo's DLL of the install-on-demand component "libjpeg", loaded at run
// time. The callers (PDF reader, document conversion) use the entry points with the library's own
// records from its jpeglib.h.
#pragma once

#include <windows.h>

constexpr wchar_t kLibjpegComponent[] = L"libjpeg";

class LibjpegLibrary {
public:
    ~LibjpegLibrary() { Unload(); }

    // Loads the component and resolves the eighteen entry points; ready only when all are found,
    // otherwise the entry points are cleared and the module freed. A ready library stays as it is.
    bool Load();
    void Unload();

    // The entry points, in the order of kLibjpegNames; each is cast to the library's own type by the
    // caller that uses it.
    union {
        FARPROC entries[18] = {};
        struct {
            FARPROC jpegStdError, jpegCreateDecompress, jpegCreateCompress, jpegStdioSrc, jpegMemSrc, jpegMemDest,
                    jpegReadHeader, jpegStartDecompress, jpegStartCompress, jpegReadScanlines, jpegWriteScanlines,
                    jpegFinishDecompress, jpegFinishCompress, jpegDestroyDecompress, jpegDestroyCompress,
                    jpegSetDefaults, jpegSetQuality, jpegFreeLarge;
        };
    };
    bool ready = false;
    HMODULE module = nullptr;
};

extern const char* const kLibjpegNames[18];
