// Rendering PDF pages into images: the page-to-pixel transform (visible box, rotation, resolution and
// the size cap), the loading of one page and the render of a range of pages through the content
// interpreter and the GDI+ device. Results: 0 done, 1 stopped, 2 failed.
#pragma once

#include "foundation/text/LString.h"
#include "pdf/PdfDocument.h"
#include "pdf/render/PdfResources.h"

#include <cstdint>
#include <memory>
#include <vector>

class LImage;
class LTaskContext;

// Rendered pages are at most this large; larger ones are scaled down with their aspect kept.
constexpr double kPdfPageMaxWidth = 15360;
constexpr double kPdfPageMaxHeight = 8640;

// Page space to image pixels: x' = a x + c y + e, y' = b x + d y + f.
struct PageTransform {
    double a, b, c, d, e, f;
};

// rotation in degrees (multiples of 90; -90 counts as 270); left, bottom, width and height of the
// visible box and the scales come back as the image sees them: rotated, capped and scaled.
PageTransform ComputePageTransform(int32_t rotation, bool flip, double& left, double& bottom, double& width,
                                   double& height, double& sx, double& sy);
// The pixel size a page renders to at the resolutions (dots per inch); false for a page without a box.
bool PdfPagePixelSize(PdfObject* page, double xResolution, double yResolution, int32_t& width, int32_t& height);

// One loaded page: its dictionary, geometry, resources and content streams.
struct PdfLoadedPage {
    explicit PdfLoadedPage(PdfResourceCache* cache) : resources(cache) {}
    PdfPtr<PdfDictionary> page;
    PdfPageGeometry geometry;
    PdfResources resources;
    std::unique_ptr<PdfPageContent> content;
};

// pageNumber is 1-based.
int LoadPdfPage(LPDFDocument& document, int32_t pageNumber, LTaskContext& task, PdfLoadedPage& out);

struct PdfPageRenderRequest {
    LPDFDocument* document = nullptr;
    PdfResourceCache* cache = nullptr;
    int32_t firstPage = 1; // values below 1 count as 1
    int32_t lastPage = -1; // -1: the last page; beyond the page count: cut to it
    double xResolution = 72;
    double yResolution = 72;
    bool flip = true; // the first row is the top of the page
    std::vector<std::unique_ptr<LImage>> pages;
    LString errorText; // why a page failed, when known
};

int RenderPdfPage(LTaskContext& task, PdfPageRenderRequest& request);
