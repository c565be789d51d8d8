// PDF files of a few pages built in memory for the renderer's tests, the rendering of their pages
// through the page renderer, and a device that records what the interpreter asks of it.
#pragma once

#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "pdf/render/PdfOutputDevice.h"
#include "pdf/render/PdfPageRender.h"
#include "pdf/tests/PdfTestFile.h"
#include "testsupport/TempFilePath.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Objects 1 (catalog) and 2 (pages) are fixed; pages and their streams are added in order.
class PdfPagesFixture {
public:
    // An object of its own; its number.
    int Add(const std::string& body)
    {
        m_objects.push_back(body);
        return static_cast<int>(m_objects.size()) + 2;
    }
    static std::string Stream(const std::string& data, const std::string& entries = std::string())
    {
        return "<< /Length " + std::to_string(data.size()) + " " + entries + " >>\nstream\n" + data + "\nendstream";
    }
    // A page with that content and resources (the inside of the Resources dictionary).
    void Page(const std::string& content, const std::string& resources = std::string(),
              const std::string& entries = "/MediaBox [0 0 100 100]")
    {
        const int contents = Add(Stream(content));
        m_pages.push_back(Add("<< /Type /Page /Parent 2 0 R " + entries + " /Resources << " + resources +
                              " >> /Contents " + std::to_string(contents) + " 0 R >>"));
    }
    std::string Text() const
    {
        PdfTestFile file;
        file.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
        std::string kids;
        for (int page : m_pages)
            kids += std::to_string(page) + " 0 R ";
        file.Object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(m_pages.size()) + " >>");
        for (size_t i = 0; i < m_objects.size(); ++i)
            file.Object(static_cast<int>(i) + 3, m_objects[i]);
        file.Finish();
        return file.text;
    }

private:
    std::vector<std::string> m_objects;
    std::vector<int> m_pages;
};

// The pages of a file rendered at a resolution.
struct RenderedPages {
    RenderedPages(const std::string& bytes, double dpi = 72, int first = 1, int last = 1)
    {
        path.Write(bytes);
        LNullTaskContext task;
        opened = document.Open(task, path.c_str(), 0, L"");
        cache = std::make_unique<PdfResourceCache>(document.File());
        request.document = &document;
        request.cache = cache.get();
        request.firstPage = first;
        request.lastPage = last;
        request.xResolution = request.yResolution = dpi;
        if (opened == 0)
            result = RenderPdfPage(task, request);
    }
    LImage& Image(size_t index = 0) { return *request.pages.at(index); }
    // 0xRRGGBB of a pixel of the first page.
    uint32_t Rgb(int x, int y, size_t index = 0)
    {
        LImage& image = Image(index);
        uint32_t value = 0;
        std::memcpy(&value, image.GetPixels() + size_t(y) * image.rowStride0 + size_t(x) * 4, 4);
        return value & 0xFFFFFF;
    }

    TempFilePath path;
    LPDFDocument document;
    std::unique_ptr<PdfResourceCache> cache;
    PdfPageRenderRequest request;
    int opened = -1;
    int result = -1;
};

// Logs each device call as a word: "save", "restore", "fill-colour", "paint f nz", "clip nz", ...
class RecordingDevice : public PdfOutputDevice {
public:
    std::vector<std::string> calls;

    bool PaintPath(PdfPath* path, bool stroke, bool fill, bool nonZero) override
    {
        calls.push_back(std::string("paint") + (fill ? " f" : "") + (stroke ? " s" : "") + (nonZero ? " nz" : " eo") +
                        (path && path->closed ? " closed" : ""));
        return true;
    }
    void FillColourChanged() override { Note("fill-colour"); }
    void StrokeColourChanged() override { Note("stroke-colour"); }
    void FillSourceChanged() override { Note("fill-source"); }
    void StrokeSourceChanged() override { Note("stroke-source"); }
    void FillShadingChanged() override { Note("shading"); }
    void LineWidthChanged() override { Note("line-width"); }
    void StrokeAlphaChanged() override { Note("stroke-alpha"); }
    void FillAlphaChanged() override { Note("fill-alpha"); }
    void CtmChanged() override { Note("ctm"); }
    void ClipChanged(bool rebuild) override { Note(rebuild ? "clip-rebuild" : "clip"); }
    void Save() override { Note("save"); }
    void Restore() override { Note("restore"); }
    int DrawImage(LTaskContext&, PdfImage&) override
    {
        Note("image");
        return 0;
    }

    // The calls joined by commas.
    std::string Joined() const
    {
        std::string out;
        for (const std::string& call : calls)
            out += (out.empty() ? "" : ",") + call;
        return out;
    }

private:
    void Note(const char* word) { calls.push_back(word); }
};
