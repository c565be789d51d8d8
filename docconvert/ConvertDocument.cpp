#include "docconvert/ConvertDocument.h"

#include "docconvert/ConversionHelpers.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/DocumentPdfWriter.h"
#include "docconvert/PlainText.h"
#include "docconvert/RtfReader.h"
#include "docconvert/RtfWriter.h"
#include "docconvert/word97/WordReader.h"
#include "docconvert/word97/WordWriter.h"
#include "docconvert/wordperfect/WordPerfectReader.h"
#include "docconvert/docx/DocxReader.h"
#include "docconvert/docx/DocxWriter.h"
#include "docconvert/html/HtmlReader.h"
#include "docconvert/html/HtmlWriter.h"
#include "docconvert/xps/XpsReader.h"
#include "docconvert/odt/OdtReader.h"
#include "docconvert/odt/OdtWriter.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/Paths.h"
#include "foundation/memory/LMemory.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/threads/LTaskContext.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

namespace {

constexpr wchar_t kOpenErrorText[] =
        L"File open error. Possible causes are: Password protected. Open in another application. File too large.";

enum class ReaderKind { Txt, Rtf, Docx, Odt, Pdf, Doc, WordPerfect, Html, Xps, Later, None };

// Input extensions by reader, tested in order. Formats whose readers are not built yet are known but
// answered as unsupported.
ReaderKind ReaderFor(const wchar_t* extension)
{
    if (_wcsicmp(extension, L".txt") == 0)
        return ReaderKind::Txt;
    if (_wcsicmp(extension, L".rtf") == 0)
        return ReaderKind::Rtf;
    if (_wcsicmp(extension, L".docx") == 0)
        return ReaderKind::Docx;
    if (_wcsicmp(extension, L".odt") == 0)
        return ReaderKind::Odt;
    if (_wcsicmp(extension, L".html") == 0 || _wcsicmp(extension, L".htm") == 0)
        return ReaderKind::Html;
    if (_wcsicmp(extension, L".xps") == 0)
        return ReaderKind::Xps;
    if (_wcsicmp(extension, L".pdf") == 0)
        return ReaderKind::Pdf;
    if (_wcsicmp(extension, L".doc") == 0)
        return ReaderKind::Doc;
    if (_wcsicmp(extension, L".wpd") == 0 || _wcsicmp(extension, L".wp") == 0)
        return ReaderKind::WordPerfect;
    return ReaderKind::None;
}

enum class WriterKind { Txt, Rtf, Xml, Pdf, Doc, Docx, Odt, Html, None };

WriterKind WriterFor(const wchar_t* extension)
{
    if (_wcsicmp(extension, L".txt") == 0)
        return WriterKind::Txt;
    if (_wcsicmp(extension, L".rtf") == 0)
        return WriterKind::Rtf;
    if (_wcsicmp(extension, L".xml") == 0)
        return WriterKind::Xml;
    if (_wcsicmp(extension, L".pdf") == 0)
        return WriterKind::Pdf;
    if (_wcsicmp(extension, L".doc") == 0)
        return WriterKind::Doc;
    if (_wcsicmp(extension, L".docx") == 0)
        return WriterKind::Docx;
    if (_wcsicmp(extension, L".odt") == 0)
        return WriterKind::Odt;
    // There is no writer for ".htm".
    if (_wcsicmp(extension, L".html") == 0)
        return WriterKind::Html;
    return WriterKind::None;
}

void SetMessage(ConversionRequest& request, const wchar_t* text)
{
    CopyToBufferW(request.message, text, 260);
}

// True when the existing file is held open by another program so that it cannot be written.
bool IsFileLocked(const wchar_t* path)
{
    HANDLE file =
            CreateFileW(path, GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

int Convert(LTaskContext* task, ConversionRequest& request)
{
    SetMessage(request, L"???");
    const wchar_t* input = request.inputPath;
    const wchar_t* output = request.outputPath;
    if (!PathExists(input)) {
        SetMessage(request, L"Missing File");
        request.code = kConversionMissingFile;
        return 2;
    }
    if (GetFileSizeOfPath(input) == 0) {
        SetMessage(request, L"Empty File");
        request.code = kConversionEmptyFile;
        return 2;
    }
    if (!request.proceed || request.cancel) {
        SetMessage(request, L"Conversion aborted");
        request.code = kConversionAborted;
        return 1;
    }
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, output);
    if (!IsFolderWritable(folder)) {
        SetMessage(request, L"Folder Access Error");
        request.code = kConversionFolderAccess;
        return 2;
    }
    wchar_t inputExtension[kPathChars];
    wchar_t outputExtension[kPathChars];
    ExtractFileExtension(inputExtension, input);
    ExtractFileExtension(outputExtension, output);
    if (_wcsicmp(inputExtension, outputExtension) == 0 ||
        (_wcsicmp(inputExtension, L".htm") == 0 && _wcsicmp(outputExtension, L".html") == 0)) {
        SetMessage(request, L"Cannot convert file: Same file format");
        request.code = kConversionSameFormat;
        return 2;
    }

    ConvertedDocument document;
    bool read = false;
    switch (ReaderFor(inputExtension)) {
    case ReaderKind::Txt:
        read = ReadPlainText(input, document, task);
        break;
    case ReaderKind::Rtf:
        read = ReadRtfDocument(document, input, outputExtension, task);
        break;
    case ReaderKind::Doc: {
        wchar_t text[260] = {};
        read = ReadWordDocument(text, input, document, task);
        if (!read && text[0]) {
            SetMessage(request, text);
            request.code = kConversionDocReader;
            return 2;
        }
        break;
    }
    case ReaderKind::WordPerfect:
        read = ReadWordPerfectDocument(input, document);
        break;
    case ReaderKind::Docx:
        read = ReadDocxDocument(input, document, outputExtension, task);
        break;
    case ReaderKind::Odt:
        read = ReadOdtDocument(input, document, outputExtension, task);
        break;
    case ReaderKind::Html: {
        HtmlReadOptions options;
        options.fetchRemotePictures = request.fetchRemotePictures != 0;
        read = ReadHtmlDocument(input, document, task, options);
        if (!read && !IsTaskStopping(task)) {
            SetMessage(request, L"Invalid HTML File");
            request.code = kConversionInvalidHtml;
            return 2;
        }
        break;
    }
    case ReaderKind::Xps:
        read = ReadXpsDocument(input, document, task);
        break;
    case ReaderKind::Pdf:
        SetMessage(request, L"");
        request.code = kConversionPdfInput;
        return 2;
    default: {
        wchar_t text[260];
        _snwprintf(text, 259, L"This file type is not currently supported by %ls.", L"Quorvel Graphic Design Software");
        text[259] = 0;
        SetMessage(request, text);
        request.code = kConversionUnsupported;
        return 2;
    }
    }
    if (IsTaskStopping(task))
        return 1;
    if (!read) {
        if (request.message[0] == L'?')
            SetMessage(request, kOpenErrorText);
        request.code = kConversionOpenError;
        return 2;
    }
    if (PathExists(output)) {
        const DWORD attributes = GetFileAttributesW(output);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
            SetMessage(request, L"Output file is read only");
            request.code = kConversionReadOnly;
            return 2;
        }
        if (IsFileLocked(output)) {
            SetMessage(request, L"Output file is locked");
            request.code = kConversionLocked;
            return 2;
        }
    }

    bool written = false;
    switch (WriterFor(outputExtension)) {
    case WriterKind::Txt:
        written = WritePlainText(output, document, task);
        break;
    case WriterKind::Rtf:
        written = WriteRtfDocument(output, document, task, ReadDocumentSettings().rtfWordPadCompatibility) == 0;
        break;
    case WriterKind::Xml:
        written = WriteContentXml(output, document, task);
        break;
    case WriterKind::Pdf: {
        // The file is finished (and its writes checked) when the layout is done.
        DocumentPdfWriter writer(output);
        const bool laidOut = writer.IsGood() && WriteDocumentPdf(writer, document, task);
        written = writer.Close() && laidOut;
        break;
    }
    case WriterKind::Doc:
        written = WriteWordDocument(output, document, task);
        break;
    case WriterKind::Docx:
        written = WriteDocxDocument(output, document, task);
        break;
    case WriterKind::Odt:
        written = WriteOdtDocument(output, document, task);
        break;
    case WriterKind::Html: {
        HtmlWriterOptions options;
        written = WriteHtmlDocument(options, output, document, task) == 0;
        break;
    }
    case WriterKind::None:
        break;
    }
    if (IsTaskStopping(task)) {
        // Writers leave the old output untouched when they stop; a file completed before the stop was
        // seen is taken back.
        if (written)
            DeleteFileWithRetry(2500, output);
        return 1;
    }
    if (!written) {
        request.code = kConversionWriteFailed;
        return 2;
    }
    wchar_t name[kPathChars];
    ExtractFileName(name, output);
    wchar_t text[260];
    _snwprintf(text, 259, L"Saved to %ls", name);
    text[259] = 0;
    SetMessage(request, text);
    return 0;
}

} // namespace

ConversionRequest* ConversionRequest::Create(const wchar_t* input, const wchar_t* output)
{
    auto* request = static_cast<ConversionRequest*>(LMalloc(sizeof(ConversionRequest)));
    if (!request)
        return nullptr;
    std::memset(request, 0, sizeof(*request));
    InterlockedExchange(&request->counter, 1);
    CopyToBufferW(request->inputPath, input, 260);
    CopyToBufferW(request->outputPath, output, 260);
    request->proceed = 1;
    return request;
}

void ConversionRequest::AddRef()
{
    InterlockedIncrement(&counter);
}

void ConversionRequest::Release()
{
    if (InterlockedDecrement(&counter) == 0)
        LFree(this);
}

int* ConvertDocument(int* result, LTaskContext* task, ConversionRequest* request)
{
    int outcome = 2;
    if (request) {
        outcome = Convert(task, *request);
        request->Release();
    }
    if (result)
        *result = outcome;
    return result;
}
