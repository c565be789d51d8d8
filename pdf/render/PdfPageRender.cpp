#include "pdf/render/PdfPageRender.h"

#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "graphics/LImageGraphics.h"
#include "imaging/LImage.h"
#include "pdf/render/PdfContentInterpreter.h"
#include "pdf/render/PdfGdipDevice.h"

#include <cmath>
#include <cstring>
#include <new>

PageTransform ComputePageTransform(int32_t rotation, bool flip, double& left, double& bottom, double& width,
                                   double& height, double& sx, double& sy)
{
    const int q = (((rotation / 90) % 4) + 4) % 4;
    const double right = left + width;
    const double top = bottom + height;
    static const double kCos[4] = {1, 0, -1, 0};
    static const double kSin[4] = {0, -1, 0, 1};
    const double tx[4] = {-left, -bottom, right, top};
    const double ty[4] = {-bottom, right, top, -left};
    const LMatrix4D r = PdfMatrix(kCos[q], kSin[q], -kSin[q], kCos[q], tx[q], ty[q]);
    if (q == 1 || q == 3) {
        std::swap(width, height);
        std::swap(left, bottom);
    }
    if (std::fabs(width) * sx > kPdfPageMaxWidth) {
        const double f = kPdfPageMaxWidth / (std::fabs(width) * sx);
        sx *= f;
        sy *= f;
    }
    if (std::fabs(height) * sy > kPdfPageMaxHeight) {
        const double f = kPdfPageMaxHeight / (std::fabs(height) * sy);
        sx *= f;
        sy *= f;
    }
    width *= sx;
    height *= sy;
    left *= sx;
    bottom *= sy;
    const LMatrix4D s = flip ? PdfMatrix(sx, 0, 0, -sy, 0, std::fabs(height)) : PdfMatrix(sx, 0, 0, sy, 0, 0);
    const LMatrix4D m = PdfMultiply(r, s);
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

namespace {

bool PixelSize(const PdfPageGeometry& geometry, double xResolution, double yResolution, PageTransform& transform,
               int32_t& width, int32_t& height)
{
    const PdfRect& box = geometry.VisibleBox();
    double left = std::min(box.left, box.right);
    double bottom = std::min(box.bottom, box.top);
    double w = std::fabs(box.right - box.left);
    double h = std::fabs(box.top - box.bottom);
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return false;
    double sx = geometry.userUnit * xResolution / 72.0;
    double sy = geometry.userUnit * yResolution / 72.0;
    if (!(sx > 0) || !(sy > 0))
        return false;
    transform = ComputePageTransform(geometry.rotation, true, left, bottom, w, h, sx, sy);
    width = static_cast<int32_t>(std::fabs(w) + 0.5);
    height = static_cast<int32_t>(std::fabs(h) + 0.5);
    return width > 0 && height > 0;
}

} // namespace

bool PdfPagePixelSize(PdfObject* page, double xResolution, double yResolution, int32_t& width, int32_t& height)
{
    PdfPageGeometry geometry;
    if (AsDictionary(page))
        ReadPageGeometry(geometry, page);
    PageTransform transform{};
    return PixelSize(geometry, xResolution, yResolution, transform, width, height);
}

int LoadPdfPage(LPDFDocument& document, int32_t pageNumber, LTaskContext& task, PdfLoadedPage& out)
{
    if (pageNumber < 1 || pageNumber > document.PageCount())
        return 2;
    PdfDictionary* page = AsDictionary(document.Page(pageNumber - 1));
    if (!page)
        return 2;
    out.page = page;
    ReadPageGeometry(out.geometry, page);
    if (task.IsStopRequested())
        return 1;
    out.resources.Read(page);
    if (task.IsStopRequested())
        return 1;
    out.content = std::make_unique<PdfPageContent>(page);
    return out.content->CollectContents(task);
}

int RenderPdfPage(LTaskContext& task, PdfPageRenderRequest& request)
{
    task.SetProgress(0);
    if (task.IsStopRequested())
        return 1;
    if (!request.document)
        return 2;
    LPDFDocument& document = *request.document;
    const int32_t count = document.PageCount();
    if (count == 0)
        return 0;
    const int32_t first = std::max(1, request.firstPage);
    const int32_t last = request.lastPage < 0 || request.lastPage > count ? count : request.lastPage;
    if (first > last)
        return 0;
    const double step = 1.0 / (last - first + 1);
    for (int32_t number = first; number <= last; ++number) {
        if (task.IsStopRequested())
            return 1;
        PdfLoadedPage page(request.cache);
        int result = LoadPdfPage(document, number, task, page);
        if (result != 0) {
            if (result == 2 && request.errorText.IsEmpty() && document.File())
                request.errorText.Assign(document.ErrorText());
            return result;
        }
        task.SetStatusTextF(0, L"Rendering page %d/%d ...", number, count);
        const PdfRect& box = page.geometry.VisibleBox();
        double left = std::min(box.left, box.right);
        double bottom = std::min(box.bottom, box.top);
        double width = std::fabs(box.right - box.left);
        double height = std::fabs(box.top - box.bottom);
        double sx = page.geometry.userUnit * request.xResolution / 72.0;
        double sy = page.geometry.userUnit * request.yResolution / 72.0;
        if (!(width > 0) || !(height > 0) || !(sx > 0) || !(sy > 0))
            return 2;
        const PageTransform t =
                ComputePageTransform(page.geometry.rotation, request.flip, left, bottom, width, height, sx, sy);
        const int32_t pixelsWide = static_cast<int32_t>(std::fabs(width) + 0.5);
        const int32_t pixelsHigh = static_cast<int32_t>(std::fabs(height) + 0.5);
        if (pixelsWide < 1 || pixelsHigh < 1)
            return 2;
        auto image = std::unique_ptr<LImage>(new (std::nothrow) LImage);
        if (!image)
            return 2;
        image->Create(0, pixelsWide, pixelsHigh);
        uint8_t* pixels = image->IsValid() ? image->GetPixels() : nullptr;
        if (!pixels)
            return 2;
        image->format.xResolution = static_cast<int32_t>(std::lround(request.xResolution * 1000 * 0.03937007874015748));
        image->format.yResolution = static_cast<int32_t>(std::lround(request.yResolution * 1000 * 0.03937007874015748));
        std::memset(pixels, 0xFF, static_cast<size_t>(image->GetByteSize()));
        {
            LImageGraphics graphics(*image);
            if (!graphics.HasGdip())
                return 2;
            graphics.SetAntiAlias(true);
            PdfGdipDevice device(graphics);
            device.SetPixelSurface(*image);
            const LMatrix4D base = PdfMatrix(t.a, t.b, t.c, t.d, t.e, t.f);
            device.baseMatrix = base;
            device.State().ctm = base;
            device.Synchronise();
            PdfContentInterpreter interpreter(device, &page.resources);
            std::string content;
            result = page.content->JoinedContents(content);
            if (result == 2) {
                request.errorText.Assign(page.content->ErrorText());
                return 2;
            }
            LProgressRange range(&task, (number - first) * step, step);
            result = interpreter.Run(reinterpret_cast<const uint8_t*>(content.data()), content.size(), &range);
            if (result == 2)
                request.errorText.Assign(interpreter.ErrorMessage());
            if (result != 0)
                return result;
        }
        request.pages.push_back(std::move(image));
        task.SetProgress((number - first + 1) * step);
    }
    return 0;
}
