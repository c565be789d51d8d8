#include "docconvert/ConversionHelpers.h"

#include "codecs/ImageCodecs.h"
#include "foundation/files/FileQueries.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/text/FormatEngine.h"
#include "foundation/text/FormatSinks.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/TextEscapes.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/web/UrlEncoding.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "imaging/LImageSaveOptions.h"

#include <cstring>
#include <cwchar>

int DecodeImageBytes(LTaskContext* task, int32_t code, const uint8_t* bytes, uint32_t count, LImage& image)
{
    LNullTaskContext fallback;
    if (!task)
        task = &fallback;
    LMemoryReadStream* stream = new LMemoryReadStream;
    stream->SetMemory(bytes, count);
    ImageDecodeRequest request;
    request.InitMemory(stream, code, &image);
    const int result = DecodeImageStream(task, request);
    stream->Release();
    return result;
}

int EncodeImageBytes(LTaskContext* task, LImage& image, int32_t code, LBuffer& out)
{
    LNullTaskContext fallback;
    if (!task)
        task = &fallback;
    LImageSaveOptions options;
    options.SetDefaults();
    LMemoryWriteStream* stream = new LMemoryWriteStream;
    stream->Attach(out);
    ImageEncodeRequest request;
    request.InitMemory(&image, code, &options, stream);
    const int result = EncodeImageStream(task, request);
    stream->Release();
    return result;
}

int TranscodeImageToPng(LTaskContext* task, int32_t code, const uint8_t* bytes, uint32_t count, LImageFormat* formatOut,
                        LBuffer& png)
{
    if (!bytes || !count || code == kImageFilePng)
        return 2;
    LNullTaskContext fallback;
    if (!task)
        task = &fallback;
    LImage image;
    // Decoding reports on the first half of the task's range, encoding on the second.
    LProgressRange decodeRange(task, 0.0, 0.5);
    const int result = DecodeImageBytes(&decodeRange, code, bytes, count, image);
    if (result != 0)
        return result;
    if (formatOut)
        *formatOut = image.format;
    LProgressRange encodeRange(task, 0.5, 0.5);
    return EncodeImageBytes(&encodeRange, image, kImageFilePng, png);
}

int ConvertPictureToPng(LTaskContext* task, int32_t code, const uint8_t* bytes, uint32_t count, LImageFormat* formatOut,
                        LBuffer& png)
{
    return TranscodeImageToPng(task, code, bytes, count, formatOut, png);
}

int ConvertPictureToPngBytes(LTaskContext* task, int32_t code, const uint8_t* bytes, uint32_t count, LBuffer& png)
{
    LImageFormat format;
    return TranscodeImageToPng(task, code, bytes, count, &format, png);
}

int ReadWholeFile(const wchar_t* path, LTaskContext* task, LBuffer& out)
{
    const uint64_t size = GetFileSizeOfPath(path);
    if (size == 0 || size > 0x7FFFFFFFu)
        return 2;
    HANDLE file = OpenFileWithRetry(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 1000);
    if (file == INVALID_HANDLE_VALUE)
        return 2;
    int result = 2;
    if (task && task->IsStopRequested()) {
        result = 1;
    } else if (out.Allocate(uint32_t(size))) {
        DWORD read = 0;
        if (task && task->IsStopRequested())
            result = 1;
        else if (ReadFile(file, out.data, DWORD(size), &read, nullptr) && read == size)
            result = 0;
    }
    CloseHandle(file);
    return result;
}

int DecodePictureRecord(const PicturePayload& picture, LTaskContext* task, LImage& image)
{
    int32_t code;
    if (_wcsicmp(picture.fileType, L"jpg") == 0)
        code = kImageFileJpeg;
    else if (_wcsicmp(picture.fileType, L"png") == 0)
        code = kImageFilePng;
    else if (_wcsicmp(picture.fileType, L"bmp") == 0)
        code = kImageFileBmp;
    else
        return 2;
    if (!picture.bytes || !picture.byteCount)
        return 2;
    return DecodeImageBytes(task, code, picture.bytes, picture.byteCount, image);
}

std::string ReadUntilText(const char*& cursor, const char* delimiter)
{
    const char* found = std::strstr(cursor, delimiter);
    if (!found) {
        std::string text(cursor);
        cursor += text.size();
        return text;
    }
    std::string text(cursor, size_t(found - cursor));
    cursor = found + std::strlen(delimiter);
    return text;
}

std::string ReadUntilAnyText(const char*& cursor, const char* const* delimiters, int count, int& found)
{
    const char* earliest = nullptr;
    found = -1;
    for (int i = 0; i < count; ++i) {
        const char* at = delimiters[i] && *delimiters[i] ? std::strstr(cursor, delimiters[i]) : nullptr;
        if (at && (!earliest || at < earliest)) {
            earliest = at;
            found = i;
        }
    }
    if (!earliest) {
        std::string text(cursor);
        cursor += text.size();
        return text;
    }
    std::string text(cursor, size_t(earliest - cursor));
    cursor = earliest;
    return text;
}

void SetFormatText(OptionalText& cell, const wchar_t* text)
{
    if ((cell.flags & kOptionalSet) && CompareWideStrings(cell.value, text ? text : L"") == 0)
        return;
    CopyToBufferW(cell.value, text, kDocNameChars);
    cell.flags |= kOptionalSet | kOptionalChanged;
}

void SetFormatSpacing(OptionalLength& cell, int32_t unit, float value)
{
    if ((cell.flags & kOptionalSet) && cell.unit == unit && cell.value == value)
        return;
    cell.unit = unit;
    cell.value = value;
    cell.flags |= kOptionalSet | kOptionalChanged;
}

PendingOutputFile::PendingOutputFile(const wchar_t* outputPath) : m_file(INVALID_HANDLE_VALUE)
{
    CopyToBufferW(m_output, outputPath, 260);
    m_temp[0] = 0;
    wchar_t folder[kPathChars];
    ExtractFolderPath(folder, outputPath);
    if (!folder[0])
        return;
    MakeUniqueFilePath(m_temp, folder, L".part");
    m_file = CreateFileW(m_temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (m_file == INVALID_HANDLE_VALUE)
        m_temp[0] = 0;
}

PendingOutputFile::~PendingOutputFile()
{
    if (m_file != INVALID_HANDLE_VALUE)
        CloseHandle(m_file);
    if (m_temp[0])
        DeleteFileW(m_temp);
}

bool PendingOutputFile::Write(const void* bytes, size_t count)
{
    if (m_failed || m_file == INVALID_HANDLE_VALUE) {
        m_failed = true;
        return false;
    }
    const auto* at = static_cast<const uint8_t*>(bytes);
    while (count) {
        const DWORD chunk = count > 0x40000000u ? 0x40000000u : DWORD(count);
        DWORD written = 0;
        if (!WriteFile(m_file, at, chunk, &written, nullptr) || written != chunk) {
            m_failed = true;
            return false;
        }
        at += chunk;
        count -= chunk;
    }
    return true;
}

bool PendingOutputFile::Commit()
{
    if (m_file == INVALID_HANDLE_VALUE || m_failed)
        return false;
    const bool closed = CloseHandle(m_file) != 0;
    m_file = INVALID_HANDLE_VALUE;
    if (!closed || !MoveFileWithRetry(m_temp, m_output, 1000))
        return false;
    m_temp[0] = 0;
    return true;
}

bool CommitOutputFile(const wchar_t* path, const void* bytes, size_t count)
{
    PendingOutputFile output(path);
    return output.Write(bytes, count) && output.Commit();
}

uint32_t FormatToByteStringV(LByteString& out, const char* format, va_list arguments)
{
    formatengine::ByteStringSink sink{out};
    formatengine::Run(sink, format, arguments);
    return formatengine::Terminate(out);
}

uint32_t FormatToByteString(LByteString& out, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const uint32_t length = FormatToByteStringV(out, format, args);
    va_end(args);
    return length;
}

uint32_t FormatNarrow259(char* buffer, const char* format, ...)
{
    constexpr uint32_t kCapacity = 259;
    uint32_t count = 0;
    while (count < kCapacity && buffer[count] != 0)
        ++count;
    formatengine::FixedSink<char> sink{buffer, count, kCapacity};
    va_list args;
    va_start(args, format);
    formatengine::Run(sink, format, args);
    va_end(args);
    buffer[sink.count] = 0;
    return sink.count;
}

void EscapeHtmlNarrow(LByteString& out, const char* text)
{
    if (!text)
        return;
    formatengine::ByteStringSink sink{out};
    textescape::WriteHtml(sink, text);
    formatengine::Terminate(out);
}

void EscapeJsonNarrow(LByteString& out, const char* text)
{
    if (!text)
        return;
    formatengine::ByteStringSink sink{out};
    textescape::WriteJson(sink, text);
    formatengine::Terminate(out);
}

bool ResolveRelativeFilePath(const wchar_t* src, wchar_t* output, const wchar_t* folder)
{
    if (!src || !src[0] || !output || !folder || !folder[0])
        return false;
    // A page names its files percent-encoded ("My%20Picture.png"); a file whose name really holds
    // the escape is found by the text as written.
    wchar_t decoded[260];
    UrlDecodeToPath(decoded, src);
    ResolveRelativePath(output, decoded, folder);
    if (PathExists(output))
        return true;
    ResolveRelativePath(output, src, folder);
    return PathExists(output);
}
