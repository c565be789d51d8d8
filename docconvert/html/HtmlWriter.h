// The HTML writer: writes a document's tokens as an HTML 4.01 Transitional page. Text runs become font
// elements with an inline style; paragraphs, alignment blocks, tables and lists become p, div, table and
// ul/ol elements; pictures are embedded as base64 PNG data URIs. The list styles are gathered on the way
// and written into the head, so the page is put together at the end.
#pragma once

#include "docconvert/DocumentModel.h"

class LTaskContext;

struct HtmlWriterOptions {
    bool listItemOpen = false;
    int32_t pictureCount = 0;
    ListDefinitionStore lists; // the list levels of the current list
};

// 0 done, 1 stopped (no file written), 2 failed. An existing file at the path is replaced only by a whole
// new page.
int WriteHtmlDocument(HtmlWriterOptions& options, const wchar_t* path, const ConvertedDocument& document,
                      LTaskContext* task);
