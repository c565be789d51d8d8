// What the package writers (.docx, .odt) share: formatted appends to a part's text, payload values,
// XML escaping of document text, and writing a part's file.
#pragma once

#include <cstddef>
#include <string>

class DocPayload;

// Appends printf-style text (at most 1,023 bytes per call).
void AppendPartText(std::string& out, const char* format, ...);
// The text of a text or name payload; "" for any other payload or none.
const wchar_t* PackagePayloadText(const DocPayload* payload);
// The value of an integer payload; fallback for any other payload or none.
int PackagePayloadInt(const DocPayload* payload, int fallback = 0);

// Which characters of old code pages the escaping maps besides the markup characters.
enum class XmlTextFlavour { Docx, Odt };
// Appends the text as UTF-8 XML character data: "<", ">", "&", "'" and the double quote as entities; 11
// and 12 as a line feed, 131 as a bullet; for .docx 1 and 2 as a blank; for .odt 132 as a trade mark
// sign, 28 and 29 as a double quote, 19 and 150 as "-". Other characters that XML 1.0 forbids are
// dropped; every other character is kept.
void AppendXmlText(std::string& out, const wchar_t* text, size_t count, XmlTextFlavour flavour);

// Creates or replaces the file with the bytes (sharing violations retried for up to 5 seconds).
bool WritePartFile(const wchar_t* path, const void* bytes, size_t count);

// A part file written in pieces, for parts too large to be put together in memory first. The first
// failed call leaves it failed: later writes do nothing and Close answers false.
class PartFileWriter {
public:
    PartFileWriter() = default;
    PartFileWriter(const PartFileWriter&) = delete;
    PartFileWriter& operator=(const PartFileWriter&) = delete;
    ~PartFileWriter() { Close(); }

    // Creates or replaces the file (sharing violations retried for up to 5 seconds).
    bool Open(const wchar_t* path);
    bool Write(const void* bytes, size_t count);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Writes the text and empties it, keeping its capacity for the next piece.
    bool Drain(std::string& text);
    // Closes the file; true when it was opened and every write succeeded.
    bool Close();

private:
    void* m_file = nullptr; // HANDLE; null when not open
    bool m_failed = false;
};
