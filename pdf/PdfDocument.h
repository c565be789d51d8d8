// LPDFDocument: an open PDF document (its file, catalog, page-tree root and the flat page list), the
// page geometry (boxes, user unit, rotation) and the gathering of a page's content streams.
#pragma once

#include "foundation/text/LString.h"
#include "pdf/PdfFile.h"
#include "pdf/PdfObjects.h"
#include "pdf/PdfStream.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class LTaskContext;

class LPDFDocument {
public:
    LPDFDocument() = default;
    LPDFDocument(const LPDFDocument&) = delete;
    LPDFDocument& operator=(const LPDFDocument&) = delete;

    // 0 opened, 1 cancelled, 2 failed with ErrorText set. requiredPermissions are permission bits the
    // user password must grant when the owner password is not known (0: none).
    int Open(LTaskContext& task, const wchar_t* path, uint32_t requiredPermissions, const wchar_t* password);

    int32_t PageCount() const { return static_cast<int32_t>(m_pages.size()); }
    // The page dictionary, or a PdfNull where the page node could not be read; null outside the list.
    PdfObject* Page(int32_t index) const;
    const LString& ErrorText() const { return m_errorText; }
    PdfFile* File() const { return m_file.get(); }
    PdfDictionary* Catalog() const { return m_catalog.Get(); }
    int VersionMajor() const { return m_major; }
    int VersionMinor() const { return m_minor; }

private:
    int Fail(const wchar_t* text);
    int ReadPageTree(LTaskContext& task);
    int WalkNode(LTaskContext& task, PdfDictionary& node, int depth);

    std::unique_ptr<PdfFile> m_file;
    PdfPtr<PdfDictionary> m_catalog;
    PdfPtr<PdfDictionary> m_root;
    std::vector<PdfObjectPtr> m_pages;
    size_t m_capacity = 0;
    std::vector<int32_t> m_openNodes; // the Pages nodes being walked, for cycle detection
    LString m_errorText;
    int m_major = 0;
    int m_minor = 0;
};

class PdfPageGeometry {
public:
    PdfPageGeometry();
    // The named box, or null.
    const PdfRect* GetBox(const char* name) const;
    void SetBox(const char* name, const PdfRect& rect);
    // "CropBox" when set, else "MediaBox".
    const PdfRect& VisibleBox() const;

    double userUnit = 1.0;
    int32_t rotation = 0;

private:
    std::vector<std::pair<std::string, PdfRect>> m_boxes;
};

// Reads the boxes (with inheritance), the user unit and the rotation; false when the page is not a
// dictionary.
bool ReadPageGeometry(PdfPageGeometry& geometry, PdfObject* page);

// The content streams of one page, gathered for the interpreter.
class PdfPageContent {
public:
    explicit PdfPageContent(PdfDictionary* page) : m_page(page) {}
    // 0 gathered (none for an empty page), 1 cancelled, 2 failed.
    int CollectContents(LTaskContext& task);
    // The decoded streams joined into one buffer: a space goes between two streams only where both
    // sides are regular characters. 2 with ErrorText when a stream could not be decoded.
    int JoinedContents(std::string& out);
    const std::vector<PdfPtr<PdfStream>>& Streams() const { return m_streams; }
    const LString& ErrorText() const { return m_errorText; }

private:
    PdfPtr<PdfDictionary> m_page;
    std::vector<PdfPtr<PdfStream>> m_streams;
    LString m_errorText;
};
