// Writing small PDF files in tests and reading them back: the objects found through the
// cross-reference table (every entry must point at its own "n 0 obj" line), the trailer and the
// content of a page.
#pragma once

#include "targets/pdf/PdfWriter.h"

#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct PdfFile {
    std::string bytes;
    std::map<int, std::string> objects; // number -> everything between "n 0 obj" and "endobj"
    std::vector<int> order;             // object numbers in file order
    int size = 0;                       // the trailer's /Size
    bool xrefValid = false;
    bool finished = false; // Finish's answer

    bool Has(const std::string& text) const { return bytes.find(text) != std::string::npos; }
    // Numbers of the objects whose bodies contain the text, in file order.
    std::vector<int> Find(const std::string& text) const
    {
        std::vector<int> found;
        for (int number : order)
            if (objects.at(number).find(text) != std::string::npos)
                found.push_back(number);
        return found;
    }
    int Count(const std::string& text) const { return static_cast<int>(Find(text).size()); }
    // The content streams of the page objects, joined in /Contents order.
    std::string PageContent(int pageIndex = 0) const
    {
        std::vector<int> pages = Find("/Type/Page ");
        if (pageIndex >= static_cast<int>(pages.size()))
            return {};
        const std::string& page = objects.at(pages[pageIndex]);
        const size_t open = page.find("/Contents [");
        if (open == std::string::npos)
            return {};
        std::string joined;
        const char* at = page.c_str() + open + 11;
        while (*at && *at != ']') {
            char* end = nullptr;
            const long number = std::strtol(at, &end, 10);
            if (end == at)
                break;
            joined += StreamData(static_cast<int>(number));
            at = end;
            while (*at == ' ' || *at == '0' || *at == 'R')
                ++at;
        }
        return joined;
    }
    // The bytes between "stream\r\n" and "\r\nendstream" of a stream object.
    std::string StreamData(int number) const
    {
        auto it = objects.find(number);
        if (it == objects.end())
            return {};
        const size_t start = it->second.find("stream\r\n");
        const size_t end = it->second.rfind("endstream");
        if (start == std::string::npos || end == std::string::npos || end < start + 8)
            return {};
        std::string data = it->second.substr(start + 8, end - start - 8);
        if (data.size() >= 2 && data.compare(data.size() - 2, 2, "\r\n") == 0)
            data.resize(data.size() - 2);
        return data;
    }
};

// Parses the file through its cross-reference table.
inline PdfFile ReadPdf(const std::string& bytes)
{
    PdfFile file;
    file.bytes = bytes;
    const size_t startxref = bytes.rfind("startxref\r\n");
    if (startxref == std::string::npos)
        return file;
    const size_t xref = std::strtoull(bytes.c_str() + startxref + 11, nullptr, 10);
    if (xref >= bytes.size() || bytes.compare(xref, 6, "xref\r\n") != 0)
        return file;
    char* end = nullptr;
    const char* at = bytes.c_str() + xref + 6;
    if (std::strtol(at, &end, 10) != 0)
        return file;
    const long count = std::strtol(end, &end, 10);
    at = end + 2; // CR LF
    bool valid = count > 0;
    std::map<size_t, int> byOffset;
    for (long i = 0; i < count && valid; ++i, at += 20) {
        const std::string line(at, 20);
        if (line.substr(18) != "\r\n") {
            valid = false;
            break;
        }
        if (i == 0 || line[17] == 'f')
            continue;
        const size_t offset = std::strtoull(line.c_str(), nullptr, 10);
        const std::string head = std::to_string(i) + " 0 obj";
        if (offset >= bytes.size() || bytes.compare(offset, head.size(), head) != 0) {
            valid = false;
            break;
        }
        const size_t bodyStart = offset + head.size();
        const size_t bodyEnd = bytes.find("\r\nendobj\r\n", bodyStart);
        file.objects[static_cast<int>(i)] = bytes.substr(bodyStart, bodyEnd - bodyStart);
        byOffset[offset] = static_cast<int>(i);
    }
    for (const auto& entry : byOffset)
        file.order.push_back(entry.second);
    const size_t size = bytes.find("/Size ", startxref > 200 ? startxref - 200 : 0);
    if (size != std::string::npos)
        file.size = std::atoi(bytes.c_str() + size + 6);
    file.xrefValid = valid && file.size == count;
    return file;
}

// Writes one document at the dpi (with the page size set when given) and reads it back.
inline PdfFile WritePdf(const std::function<void(PdfWriter&)>& draw, unsigned dpi = 72, int width = 200,
                        int height = 100)
{
    TempFilePath path;
    bool finished = false;
    {
        PdfWriter writer(path.c_str(), dpi);
        writer.SetPageSize(width, height);
        draw(writer);
        finished = writer.Finish();
    }
    PdfFile file = ReadPdf(path.Read());
    file.finished = finished;
    return file;
}

// One page of drawing.
inline PdfFile WritePage(const std::function<void(PdfWriter&)>& draw, unsigned dpi = 72, int width = 200,
                         int height = 100)
{
    return WritePdf(
            [&](PdfWriter& writer) {
                writer.BeginPage();
                draw(writer);
                writer.EndPage();
            },
            dpi, width, height);
}
