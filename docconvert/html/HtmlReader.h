// The HTML reader: a tolerant tag scanner that turns an .htm, .html or .xhtml file into document tokens.
// Comments and scripts are filtered out, the text is decoded in its declared character set and cut into
// tag and text pieces, and each piece becomes tokens in file order, with a stack of open formats so that
// an end tag restores the format in force before its start tag. Style elements, linked style sheets and
// style attributes go through the style-sheet engine; pictures come from data: URIs, from files in the
// document's folder or, when the caller allows it, over HTTP through an installed fetch function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class LTaskContext;
struct ConvertedDocument;

struct HtmlReadOptions {
    // Pictures named by http or https addresses are fetched only when this is set.
    bool fetchRemotePictures = false;
};

// Limits of remote pictures: bytes of one answer, the wait for it, and fetches per document.
constexpr uint32_t kHtmlPictureMaxBytes = 20u * 1024 * 1024;
constexpr uint32_t kHtmlPictureTimeoutMs = 10000;
constexpr int kHtmlPictureMaxFetches = 100;

// One GET of an http or https address within timeoutMs; answer receives the raw reply (status line,
// headers, an empty line, the body as it came). A body over maxBytes fails. 0 when a reply came.
using HtmlPictureFetch = int (*)(LTaskContext* task, const char* url, uint32_t maxBytes, uint32_t timeoutMs,
                                 std::string& answer);
// Installs the fetch (null: nothing is fetched); returns the one installed before. The shell installs one
// over the network client; until then remote pictures are left out.
HtmlPictureFetch SetHtmlPictureFetch(HtmlPictureFetch fetch);

// Replaces the document's tokens by the file's. False when the file cannot be read (the conversion entry
// then reports "Invalid HTML File"); a stop request ends the reading with the tokens made so far.
bool ReadHtmlDocument(const wchar_t* path, ConvertedDocument& document, LTaskContext* task,
                      const HtmlReadOptions& options = HtmlReadOptions());
// The same over bytes in memory; folder (may be empty) is where local pictures and style sheets must
// lie, extension (".html", ".xhtml") decides the default character set.
bool ReadHtmlBytes(const uint8_t* bytes, size_t size, const wchar_t* folder, const wchar_t* extension,
                   ConvertedDocument& document, LTaskContext* task, const HtmlReadOptions& options = HtmlReadOptions());
