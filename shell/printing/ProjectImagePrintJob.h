// The page of a print job: the rendered project at its physical size (its pixels over its resolution
// in inches), shrunk to the printable page when it is larger, centred on a white page.
#pragma once

#include "graphics/PrintPages.h"
#include "imaging/LImage.h"

#include <cstdint>

class ProjectImagePrintJob : public ProjectPrintJob {
public:
    // The rendered project and its resolution in dots per inch (72 when not above 0).
    ProjectImagePrintJob(LImage& rendered, int32_t resolution);

    LImage& Image() { return m_image; }
    // Draws the page on the document's device context; nothing without a valid image.
    void RenderPage(PrintDocument& document) override;
    // Where the last page put the picture, in device pixels.
    const RECT& LastPlacement() const { return m_placement; }

private:
    LImage m_image;
    int32_t m_resolution;
    RECT m_placement = {0, 0, 0, 0};
};
