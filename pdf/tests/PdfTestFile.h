// Builds small PDF files in memory, object by object, with a correct classic cross-reference table
// (or none), so that each test shows the one construct it is about.
#pragma once

#include <cstdio>
#include <map>
#include <string>

class PdfTestFile {
public:
    explicit PdfTestFile(const char* version = "1.4", const std::string& junk = std::string())
    {
        text = junk;
        headerOffset = text.size();
        text += "%PDF-";
        text += version;
        text += "\n%\xE2\xE3\xCF\xD3\n";
    }

    // "n g obj" body "endobj", remembering its offset relative to the header.
    void Object(int number, const std::string& body, int generation = 0)
    {
        offsets[number] = {text.size() - headerOffset, generation};
        text += std::to_string(number) + " " + std::to_string(generation) + " obj\n" + body + "\nendobj\n";
    }

    // A classic table over objects 0..max and the trailer (Size and Root 1 0 R are added unless the
    // extra entries give them), then startxref.
    void Finish(const std::string& trailerEntries = std::string(), const std::string& root = "/Root 1 0 R")
    {
        const size_t xref = text.size() - headerOffset;
        const int size = offsets.empty() ? 1 : offsets.rbegin()->first + 1;
        text += "xref\n0 " + std::to_string(size) + "\n0000000000 65535 f \n";
        for (int n = 1; n < size; ++n) {
            char line[32];
            auto it = offsets.find(n);
            if (it == offsets.end())
                std::snprintf(line, sizeof(line), "%010d %05d f \n", 0, 0);
            else
                std::snprintf(line, sizeof(line), "%010zu %05d n \n", it->second.first, it->second.second);
            text += line;
        }
        text += "trailer\n<< /Size " + std::to_string(size) + " " + root + " " + trailerEntries + " >>\n";
        text += "startxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }

    // A page tree of one Pages node with the given kids entries (objects 3.. are the pages).
    static PdfTestFile Pages(int pageCount, const std::string& count, const std::string& pageEntries,
                             const char* version = "1.4")
    {
        PdfTestFile file(version);
        file.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        std::string kids;
        for (int i = 0; i < pageCount; ++i)
            kids += std::to_string(3 + i) + " 0 R ";
        file.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + count + " >>");
        for (int i = 0; i < pageCount; ++i)
            file.Object(3 + i, "<< /Type /Page /Parent 2 0 R " + pageEntries + " >>");
        file.Finish();
        return file;
    }

    std::string text;
    size_t headerOffset = 0;
    std::map<int, std::pair<size_t, int>> offsets;
};
