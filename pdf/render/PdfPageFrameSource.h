// The pages of a PDF file as the frames of a picture: the image-format dispatch makes this source for
// ".pdf" files, lists the pages (each at the size it renders to) and asks for one page at a time.
#pragma once

#include "foundation/text/LString.h"
#include "imaging/FrameSource.h"
#include "pdf/PdfDocument.h"
#include "pdf/render/PdfResources.h"

#include <memory>

// What the opener of a PDF file gives its frame source: the resolutions to render at (dots per inch)
// and the password (empty for none).
class PdfDocumentContext {
public:
    double xResolution = 72;
    double yResolution = 72;
    wchar_t password[260] = {};
};

class PdfPageFrameSource : public FrameSource {
public:
    PdfPageFrameSource(const wchar_t* path, double xResolution, double yResolution, const wchar_t* password);
    ~PdfPageFrameSource() override;

    // Makes sure zlib is present, opens the document and lists its pages.
    int Open(LTaskContext* task) override;
    // Renders page index (1-based) into destination (32-bit, white ground).
    int ReadFrame(LTaskContext* task, uint32_t index, LImage& destination) override;
    void Close() override {}

    const LString& ErrorText() const { return m_errorText; }
    LPDFDocument& Document() { return m_document; }

private:
    wchar_t m_path[260] = {};
    double m_xResolution;
    double m_yResolution;
    wchar_t m_password[260] = {};
    LPDFDocument m_document;
    std::unique_ptr<PdfResourceCache> m_cache;
    LString m_errorText;
};

// Registers the source for the PDF format code with the image-format dispatch (at start-up).
void RegisterPdfPageFrameSource();
