// HEIF saving (format code 3) through the "libheif" component: the image is written as a PNG into a
// temporary folder, heif-enc turns it into a ".heic" file there, and that file is copied into the
// request's sink (a file or a memory write stream). Results: 0 done, 1 stopped, 2 failed.
#pragma once

#include <objidl.h>

#include <cstdint>

class LString;
class LTaskContext;
struct ImageEncodeRequest;

struct HeifEncodeOptions {
    int32_t mode = 0;     // 1 lossless, any other value lossy
    int32_t quality = 90; // 1 to 100, checked in either mode
};

// The codec table's entry: the options come from the request's heifMode and heifQuality.
int EncodeHeif(LTaskContext* task, ImageEncodeRequest& request);

// heif-enc's command line: the tool, the output and the input part (each existing input quoted and
// followed by a blank). Lossless: "<tool>" -L -p chroma=444 --matrix_coefficients=0 -o "<out>" <in>;
// otherwise "<tool>" -q <quality> -o "<out>" <in>.
void BuildHeifEncCommandLine(LString& commandLine, const wchar_t* toolPath, const wchar_t* outputPath,
                             const wchar_t* inputPart, const HeifEncodeOptions& options);

// Runs heif-enc of the installed component on the inputs that exist and waits for it (hidden). 0 once
// it has ended (its exit code is not looked at), 2 without the component, without an existing input
// or when it could not be started.
int RunHeifEnc(LTaskContext* task, const wchar_t* const* inputPaths, uint32_t inputCount, const wchar_t* outputPath,
               const HeifEncodeOptions& options);

// Copies the whole file into the sink in blocks of 4,096 bytes, reporting 0.2 x the fraction copied.
// The file is opened for reading, waiting up to 3,000 ms while another program holds it. 0 done (an
// empty file copies nothing), 1 stopped, 2 failed (not opened, short read or short write).
int CopyFileToStream(LTaskContext* task, const wchar_t* path, IStream* sink);

// Puts the encoder into the codec table.
void RegisterHeifEncoder();
