// The decoders of image data that run outside code: libjpeg, the JPEG 2000 component, the CCITT fax
// component and the JBIG2 tool.
#include "pdf/filters/PdfStreamFilter.h"

#include "codecs/jpeg2000/JasperLibrary.h"
#include "codecs/libraries/ComponentLookup.h"
#include "codecs/libraries/ComponentModule.h"
#include "codecs/libraries/LibjpegLibrary.h"
#include "foundation/files/TempNames.h"
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfStream.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

#if __has_include(<jpeglib.h>)
#include <jerror.h>
#include <jpeglib.h>
#define QUORVEL_PDF_HAS_JPEGLIB 1
#endif

namespace {

#ifdef QUORVEL_PDF_HAS_JPEGLIB
// The error manager of one decompression: the library's message text, and the jump back into the
// decoder (libjpeg's error exit must not return).
struct PdfJpegErrors {
    jpeg_error_mgr manager;
    void* jump[5];
    char message[JMSG_LENGTH_MAX];
};

void PdfJpegErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<PdfJpegErrors*>(info->err);
    errors->manager.format_message(info, errors->message);
    __builtin_longjmp(errors->jump, 1);
}

void PdfJpegSilentMessage(j_common_ptr)
{}
#endif

// Writes bytes to a new file; false when it cannot be created or written whole.
bool WriteWholeFile(const wchar_t* path, const void* bytes, size_t length)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    for (int tries = 0; file == INVALID_HANDLE_VALUE && tries < 25; ++tries) {
        Sleep(100); // a scanner may hold a fresh temporary file for a moment
        file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = true;
    const auto* at = static_cast<const uint8_t*>(bytes);
    while (ok && length > 0) {
        const DWORD chunk = length > 0x40000000u ? 0x40000000u : DWORD(length);
        DWORD written = 0;
        ok = WriteFile(file, at, chunk, &written, nullptr) && written == chunk;
        at += chunk;
        length -= chunk;
    }
    CloseHandle(file);
    return ok;
}

bool ReadWholeFile(const wchar_t* path, std::string& out)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) && uint64_t(size.QuadPart) <= kPdfMaxDecodedBytes;
    if (ok) {
        try {
            out.resize(size_t(size.QuadPart));
        } catch (const std::bad_alloc&) {
            ok = false;
        }
    }
    DWORD read = 0;
    if (ok && !out.empty())
        ok = ReadFile(file, &out[0], DWORD(out.size()), &read, nullptr) && read == out.size();
    CloseHandle(file);
    return ok;
}

// The bitmap of a P4 PBM file, inverted (PBM's 1 is black, PDF's image data has 0 for black); false
// when the file is not a P4 PBM whose rows are all present.
bool ReadPbmBitmap(const std::string& file, std::string& out)
{
    size_t pos = 0;
    auto skipSpace = [&]() {
        while (pos < file.size()) {
            if (file[pos] == '#') {
                while (pos < file.size() && file[pos] != '\n')
                    ++pos;
            } else if (std::strchr(" \t\r\n", file[pos]) && file[pos]) {
                ++pos;
            } else {
                break;
            }
        }
    };
    auto readNumber = [&](uint64_t& value) {
        skipSpace();
        value = 0;
        const size_t start = pos;
        while (pos < file.size() && file[pos] >= '0' && file[pos] <= '9' && value < 0x7FFFFFFF)
            value = value * 10 + uint64_t(file[pos++] - '0');
        return pos > start;
    };
    if (file.size() < 2 || file[0] != 'P' || file[1] != '4')
        return false;
    pos = 2;
    uint64_t width = 0;
    uint64_t height = 0;
    if (!readNumber(width) || !readNumber(height) || width == 0 || height == 0 || pos >= file.size())
        return false;
    ++pos; // the single white-space byte before the bitmap
    const uint64_t size = (width + 7) / 8 * height;
    if (size > kPdfMaxDecodedBytes || file.size() - pos < size)
        return false;
    out.assign(file, pos, size_t(size));
    for (char& byte : out)
        byte = static_cast<char>(~byte);
    return true;
}

// The component's callbacks: the write function appends (or asks for a stop), the error function
// keeps the text.
int __cdecl CcittWrite(void* context, const uint8_t* bytes, uint32_t count)
{
    auto* filter = static_cast<PdfCcittFaxFilter*>(context);
    if (filter->task && filter->task->IsStopRequested()) {
        filter->stopped = true;
        return -1;
    }
    if (filter->sink->size() + count > kPdfMaxDecodedBytes) {
        filter->overflow = true;
        return -1;
    }
    filter->sink->append(reinterpret_cast<const char*>(bytes), count);
    return 0;
}

void __cdecl CcittError(void* context, const char* text)
{
    static_cast<PdfCcittFaxFilter*>(context)->errorText.AssignUtf8(text ? text : "");
}

using CcittFaxDecodeFunction = BOOL(__cdecl*)(void* context, const uint8_t* input, uint32_t* inputLength,
                                              int(__cdecl* write)(void*, const uint8_t*, uint32_t),
                                              void(__cdecl* error)(void*, const char*), int k, int endOfLine,
                                              int encodedByteAlign, int columns, int rows, int endOfBlock, int blackIs1,
                                              int damagedRowsBeforeError);

} // namespace

int EnsureCcittComponent(LTaskContext& task)
{
    wchar_t path[MAX_PATH] = {};
    const bool found = EnsureComponentPath(&task, kCcittComponent, path);
    if (task.IsStopRequested())
        return 1;
    return found ? 0 : 2;
}

void PdfDctFilter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                          PdfDictionary*, PdfFile*)
{
    output.clear();
    result = 2;
#ifdef QUORVEL_PDF_HAS_JPEGLIB
    LibjpegLibrary library;
    if (!library.Load()) {
        errorText.Assign(L"libjpeg component is not available");
        return;
    }
    if (length > 0xFFFFFFFFu)
        return;
    using StdError = jpeg_error_mgr*(__cdecl*)(jpeg_error_mgr*);
    using CreateDecompress = void(__cdecl*)(j_decompress_ptr, int, size_t);
    using MemSrc = void(__cdecl*)(j_decompress_ptr, const unsigned char*, unsigned long);
    using ReadHeader = int(__cdecl*)(j_decompress_ptr, boolean);
    using StartDecompress = boolean(__cdecl*)(j_decompress_ptr);
    using ReadScanlines = JDIMENSION(__cdecl*)(j_decompress_ptr, JSAMPARRAY, JDIMENSION);
    using FinishDecompress = boolean(__cdecl*)(j_decompress_ptr);
    using DestroyDecompress = void(__cdecl*)(j_decompress_ptr);

    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof(info));
    PdfJpegErrors errors;
    std::memset(&errors, 0, sizeof(errors));
    info.err = EntryAs<StdError>(library.jpegStdError)(&errors.manager);
    errors.manager.error_exit = PdfJpegErrorExit;
    errors.manager.output_message = PdfJpegSilentMessage;
    bool created = false;
    bool finished = false;
    if (__builtin_setjmp(errors.jump) == 0) {
        // The version and record size of the header this is compiled with (the library checks both).
        EntryAs<CreateDecompress>(library.jpegCreateDecompress)(&info, JPEG_LIB_VERSION, sizeof(info));
        created = true;
        EntryAs<MemSrc>(library.jpegMemSrc)(&info, input, static_cast<unsigned long>(length));
        EntryAs<ReadHeader>(library.jpegReadHeader)(&info, TRUE);
        if (scaleDenominator == 2 || scaleDenominator == 4 || scaleDenominator == 8) {
            info.scale_num = 1;
            info.scale_denom = static_cast<unsigned int>(scaleDenominator);
        }
        EntryAs<StartDecompress>(library.jpegStartDecompress)(&info);
        outputWidth = info.output_width;
        outputHeight = info.output_height;
        const uint64_t rowBytes = uint64_t(info.output_width) * uint64_t(info.output_components);
        const uint64_t total = rowBytes * info.output_height;
        if (rowBytes == 0 || total > kPdfMaxDecodedBytes) {
            errorText.Assign(L"The JPEG image is too large");
        } else {
            output.resize(size_t(total));
            while (info.output_scanline < info.output_height) {
                JSAMPROW row = reinterpret_cast<JSAMPROW>(&output[0] + size_t(rowBytes) * info.output_scanline);
                if (EntryAs<ReadScanlines>(library.jpegReadScanlines)(&info, &row, 1) != 1)
                    break;
            }
            if (task.IsStopRequested()) {
                result = 1;
            } else if (info.output_scanline == info.output_height) {
                finished = EntryAs<FinishDecompress>(library.jpegFinishDecompress)(&info) != 0;
            }
        }
    } else {
        errorText.AssignUtf8(errors.message);
        if (errorText.Text()[0] == 0)
            errorText.Assign(L"The JPEG data are damaged");
    }
    if (created) {
        if (info.src)
            consumed = length - info.src->bytes_in_buffer;
        EntryAs<DestroyDecompress>(library.jpegDestroyDecompress)(&info);
    }
    if (result == 1) {
        output.clear();
        return;
    }
    if (finished && errorText.Text()[0] == 0)
        result = 0;
    else
        output.clear();
#else
    (void)task;
    (void)input;
    (void)length;
    errorText.Assign(L"libjpeg component is not available");
#endif
}

void PdfJpxFilter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                          PdfDictionary*, PdfFile*)
{
    output.clear();
    result = 2;
    JasperLibrary library;
    LNullTaskContext quiet;
    if (!library.Load(&quiet) || length == 0)
        return;
    // The memory stream reads the caller's block in place; it gets a copy so the input stays untouched.
    std::string copy(reinterpret_cast<const char*>(input), length);
    JasperLibrary::EnterLargeOperation();
    JasStream* stream = library.streamMemopen(&copy[0], copy.size());
    JasImage* image = nullptr;
    if (stream) {
        const bool codestream =
                length >= 4 && input[0] == 0xFF && input[1] == 0x4F && input[2] == 0xFF && input[3] == 0x51;
        image = library.imageDecode(stream, library.imageLookupFormat(codestream ? "jpc" : "jp2"), "");
    }
    JasperLibrary::LeaveLargeOperation();
    if (!image) {
        if (stream)
            library.streamClose(stream);
        return;
    }
    consumed = length;
    const int64_t width = image->brx - image->tlx;
    const int64_t height = image->bry - image->tly;
    std::vector<JasImageComponent*> taken;
    for (int32_t i = 0; i < image->numcmpts; ++i) {
        JasImageComponent* component = image->cmpts[i];
        if (component && component->type != kJasComponentOpacity && component->width == width &&
            component->height == height)
            taken.push_back(component);
    }
    const int family = image->clrspc >> 8;
    size_t channels = 0;
    if (family == 3 && !taken.empty())
        channels = 1;
    else if ((family == 4 || family == 5) && taken.size() >= 3)
        channels = 3;
    else if (family == 6 && (taken.size() == 1 || taken.size() == 3 || taken.size() == 4))
        channels = taken.size();
    const uint64_t total = uint64_t(width > 0 ? width : 0) * uint64_t(height > 0 ? height : 0) * channels;
    if (channels && width > 0 && height > 0 && total <= kPdfMaxDecodedBytes) {
        output.resize(size_t(total));
        std::vector<uint8_t> row(static_cast<size_t>(width));
        for (size_t c = 0; c < channels; ++c)
            library.streamRewind(taken[c]->stream);
        result = 0;
        for (int64_t y = 0; y < height && result == 0; ++y) {
            for (size_t c = 0; c < channels; ++c) {
                if (library.streamRead(taken[c]->stream, row.data(), int(width)) != int(width)) {
                    result = 2;
                    break;
                }
                char* at = &output[0] + size_t(y) * size_t(width) * channels + c;
                for (int64_t x = 0; x < width; ++x, at += channels)
                    *at = static_cast<char>(row[size_t(x)]);
            }
            if (result == 0 && task.IsStopRequested())
                result = 1;
        }
        if (result != 0)
            output.clear();
    }
    library.imageDestroy(image);
    library.streamClose(stream);
}

void PdfCcittFaxFilter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length,
                               std::string& output, PdfDictionary* parameters, PdfFile*)
{
    output.clear();
    result = 2;
    int32_t k = 0;
    int32_t columns = 1728;
    int32_t rows = 0;
    int32_t damaged = 0;
    uint8_t endOfLine = 0;
    uint8_t byteAlign = 0;
    uint8_t endOfBlock = 1;
    uint8_t blackIs1 = 0;
    if (parameters) {
        parameters->GetIntegerValue("K", k);
        parameters->GetBooleanValue("EndOfLine", endOfLine);
        parameters->GetBooleanValue("EncodedByteAlign", byteAlign);
        parameters->GetIntegerValue("Columns", columns);
        parameters->GetIntegerValue("Rows", rows);
        parameters->GetBooleanValue("EndOfBlock", endOfBlock);
        parameters->GetBooleanValue("BlackIs1", blackIs1);
        parameters->GetIntegerValue("DamagedRowsBeforeError", damaged);
    }
    if (columns < 1 || columns > (1 << 20) || length > 0xFFFFFFFFu)
        return;
    // Only a component that is already there: decoding never prompts for an install.
    wchar_t path[MAX_PATH] = {};
    if (!FindComponentPath(kCcittComponent, path)) {
        errorText.Assign(L"The CCITT fax component is not available");
        return;
    }
    HMODULE module = LoadComponentModule(kCcittComponent);
    auto decode = module ? reinterpret_cast<CcittFaxDecodeFunction>(
                                   reinterpret_cast<void*>(GetProcAddress(module, "CCITTFaxDecode")))
                         : nullptr;
    if (!decode) {
        if (module)
            FreeLibrary(module);
        errorText.Assign(L"The CCITT fax component is not available");
        return;
    }
    this->task = &task;
    sink = &output;
    stopped = false;
    overflow = false;
    uint32_t used = uint32_t(length);
    const BOOL ok = decode(this, input, &used, CcittWrite, CcittError, k, endOfLine, byteAlign, columns, rows,
                           endOfBlock, blackIs1, damaged);
    FreeLibrary(module);
    sink = nullptr;
    if (stopped) {
        output.clear();
        result = 1;
        return;
    }
    if (!ok || overflow) {
        output.clear();
        return;
    }
    consumed = used <= length ? used : length;
    result = 0;
}

void PdfJbig2Filter::Decode(int& result, LTaskContext& task, const uint8_t* input, size_t length, std::string& output,
                            PdfDictionary* parameters, PdfFile*)
{
    output.clear();
    result = 2;
    wchar_t globalsPath[MAX_PATH] = {};
    wchar_t inputPath[MAX_PATH] = {};
    wchar_t outputPath[MAX_PATH] = {};
    auto cleanUp = [&]() {
        for (const wchar_t* path : {globalsPath, inputPath, outputPath})
            if (path[0])
                DeleteFileW(path);
    };
    if (parameters) {
        if (PdfReference* reference = AsReference(parameters->Get("JBIG2Globals").Get())) {
            PdfPtr<PdfStream> globals = reference->ResolveStream();
            if (globals && globals->valid) {
                MakeUniqueTempFilePath(globalsPath, L".jb2g");
                if (!WriteWholeFile(globalsPath, globals->decoded.data(), globals->decoded.size())) {
                    cleanUp();
                    return;
                }
            }
        }
    }
    // Without globals the tool gets an empty globals file: given a single file it would look for a JBIG2
    // file header, which a PDF stream does not have.
    if (!globalsPath[0]) {
        MakeUniqueTempFilePath(globalsPath, L".jb2g");
        if (!WriteWholeFile(globalsPath, nullptr, 0)) {
            cleanUp();
            return;
        }
    }
    if (task.IsStopRequested()) {
        cleanUp();
        result = 1;
        return;
    }
    MakeUniqueTempFilePath(inputPath, L".jb2");
    if (!WriteWholeFile(inputPath, input, length)) {
        cleanUp();
        return;
    }
    if (task.IsStopRequested()) {
        cleanUp();
        result = 1;
        return;
    }
    wchar_t tool[MAX_PATH] = {};
    if (!EnsureComponentPath(&task, kJbig2Component, tool)) {
        errorText.Assign(L"The JBIG2 decoder is not available");
        cleanUp();
        return;
    }
    MakeUniqueTempFilePath(outputPath, L".pbm");
    // Every path quoted: temporary folders may hold spaces.
    LString commandLine;
    commandLine.Assign(L"\"");
    commandLine.Append(tool);
    commandLine.Append(L"\" \"");
    commandLine.Append(globalsPath);
    commandLine.Append(L"\" \"");
    commandLine.Append(inputPath);
    commandLine.Append(L"\" -o \"");
    commandLine.Append(outputPath);
    commandLine.Append(L"\"");
    // The tool's own path is the application name, so that no search of the command line's first word
    // can pick another program; it gets 5 seconds.
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process = {};
    LWaitResult waited = LWaitTimedOut;
    DWORD exitCode = 1;
    if (CreateProcessW(tool, commandLine.characters, nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr,
                       &startup, &process)) {
        waited = task.Wait(process.hProcess, 5000);
        if (waited == LWaitDone)
            GetExitCodeProcess(process.hProcess, &exitCode);
        else
            TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 2000);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    std::string file;
    if (waited == LWaitStopped) {
        result = 1;
    } else if (waited == LWaitDone && exitCode == 0 && ReadWholeFile(outputPath, file) && ReadPbmBitmap(file, output)) {
        consumed = length;
        result = 0;
    }
    cleanUp();
    if (result != 0)
        output.clear();
}
