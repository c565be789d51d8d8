// Operations several document readers and writers share: re-encoding an embedded picture as PNG,
// decoding a picture payload, reading a whole file with stop checks, cutting text at delimiters, the
// optional-cell setters of the format records, and the output commit that keeps a user's file whole.
#pragma once

#include "docconvert/DocumentModel.h"
#include "foundation/threads/LTaskContext.h"

#include <cstdarg>
#include <cstdint>
#include <string>

class LBuffer;
class LByteString;
class LImage;
struct LImageFormat;

// A null task context works as one that never stops.
// Decodes bytes of an image file-format code into the image; 0 done, 1 stopped, 2 failed.
int DecodeImageBytes(LTaskContext* task, int32_t code, const uint8_t* bytes, uint32_t count, LImage& image);
// Encodes the image in a file format (default options) into out; 0 done, 1 stopped, 2 failed.
int EncodeImageBytes(LTaskContext* task, LImage& image, int32_t code, LBuffer& out);
// Decodes bytes of an image file-format code and encodes the image as PNG into png. 2 for empty input,
// input already PNG (code 11) or any failure, 1 when stopped, 0 done; formatOut (may be null) receives
// the decoded image's format.
int TranscodeImageToPng(LTaskContext* task, int32_t code, const uint8_t* bytes, uint32_t count, LImageFormat* formatOut,
                        LBuffer& png);
// The same; the form the picture readers and writers call.
int ConvertPictureToPng(LTaskContext* task, int32_t code, const uint8_t* bytes, uint32_t count, LImageFormat* formatOut,
                        LBuffer& png);
int ConvertPictureToPngBytes(LTaskContext* task, int32_t code, const uint8_t* bytes, uint32_t count, LBuffer& png);

// 0 with the file's bytes, 1 when a stop was requested, 2 on every other failure (an empty file too).
int ReadWholeFile(const wchar_t* path, LTaskContext* task, LBuffer& out);

// Decodes the payload's bytes by its file type ("jpg", "png" or "bmp"); 2 for any other type.
int DecodePictureRecord(const PicturePayload& picture, LTaskContext* task, LImage& image);

// The text before the delimiter; the cursor moves past it, or to the end when it is absent.
std::string ReadUntilText(const char*& cursor, const char* delimiter);
// The text before the earliest of the delimiters (count of them) and its index, -1 when none (the cursor
// then moves to the end); the cursor stops on the delimiter found.
std::string ReadUntilAnyText(const char*& cursor, const char* const* delimiters, int count, int& found);

// Appends printf-style text to the byte string and returns its length. Besides the C conversions:
// %H a narrow text HTML-escaped, %J JSON-escaped, %U percent-encoded byte by byte; a null text of
// %s, %H, %J or %U writes nothing. Pointer and 64-bit sizes ("%I64d", "%lld") read 64-bit arguments.
uint32_t FormatToByteString(LByteString& out, const char* format, ...);
uint32_t FormatToByteStringV(LByteString& out, const char* format, va_list arguments);
// Appends formatted text to the narrow text already in a 260-byte buffer (at most 259 bytes in all),
// always terminated; returns the count.
uint32_t FormatNarrow259(char* buffer, const char* format, ...);
// Appends the text with entities for " & ' < >; a line break (CR, LF, CR LF or LF CR) as "<br>", an
// empty line as "<p>" (each further break of the same kind one more "<br>").
void EscapeHtmlNarrow(LByteString& out, const char* text);
// Appends the text as the content of a JSON string: \b \t \n \f \r, other bytes below 32 as \u00XX,
// a backslash before " and \.
void EscapeJsonNarrow(LByteString& out, const char* text);
// Resolves a picture's src text against the folder into output (260 units): first percent-decoded,
// then as written. True when the file exists; false too when any of the texts is empty.
bool ResolveRelativeFilePath(const wchar_t* src, wchar_t* output, const wchar_t* folder);

void SetFormatText(OptionalText& cell, const wchar_t* text);
void SetFormatSpacing(OptionalLength& cell, int32_t unit, float value);

// Writes bytes into a temporary file beside path and moves it over path when whole, so that a failed
// write leaves an existing file as it was. False on any failure (the temporary file is then removed).
bool CommitOutputFile(const wchar_t* path, const void* bytes, size_t count);

// A temporary file beside an output path that becomes the output only on Commit; dropped otherwise.
class PendingOutputFile {
public:
    explicit PendingOutputFile(const wchar_t* outputPath);
    PendingOutputFile(const PendingOutputFile&) = delete;
    PendingOutputFile& operator=(const PendingOutputFile&) = delete;
    ~PendingOutputFile();

    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    // False once any write has failed (the later writes are skipped).
    bool Write(const void* bytes, size_t count);
    // Closes the file and moves it over the output; false (the output untouched) after a failed write.
    bool Commit();

private:
    wchar_t m_output[260];
    wchar_t m_temp[260];
    HANDLE m_file;
    bool m_failed = false;
};

// True when the task context (which may be null) asks the work to stop.
inline bool IsTaskStopping(LTaskContext* task)
{
    return task && task->IsStopRequested();
}
