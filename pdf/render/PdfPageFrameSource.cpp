#include "pdf/render/PdfPageFrameSource.h"

#include "codecs/FrameSources.h"
#include "codecs/libraries/ComponentLookup.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/LProgressRange.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"
#include "pdf/PdfStream.h"
#include "pdf/render/PdfPageRender.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <new>

namespace {

constexpr double kPixelsPerMetrePerDpi = 39.37007874015748;

FrameSource* MakePdfPageFrameSource(ImageFrameSourceHolder& holder, const wchar_t* path, PdfDocumentContext* context)
{
    if (context)
        return new (std::nothrow)
                PdfPageFrameSource(path, context->xResolution, context->yResolution, context->password);
    return new (std::nothrow) PdfPageFrameSource(path, holder.xResolution, holder.yResolution, L"");
}

} // namespace

PdfPageFrameSource::PdfPageFrameSource(const wchar_t* path, double xResolution, double yResolution,
                                       const wchar_t* password)
        : FrameSource(kImageFilePdf), m_xResolution(xResolution), m_yResolution(yResolution)
{
    if (path)
        wcsncpy(m_path, path, 259);
    if (password)
        wcsncpy(m_password, password, 259);
}

PdfPageFrameSource::~PdfPageFrameSource() = default;

int PdfPageFrameSource::Open(LTaskContext* given)
{
    LNullTaskContext quiet;
    LTaskContext& task = given ? *given : quiet;
    {
        LProgressRange range(&task, 0.0, 0.1);
        wchar_t component[260] = {};
        const bool found = EnsureComponentPath(&range, L"zlib1v3", component);
        if (task.IsStopRequested())
            return 1;
        if (!found || !PdfZlib()) {
            m_errorText.Assign(L"The zlib component is not available.");
            return 2;
        }
    }
    const uint32_t permissions = std::max(m_xResolution, m_yResolution) > 150 ? 2048 : 4;
    LProgressRange opening(&task, 0.1, 0.9);
    const int result = m_document.Open(opening, m_path, permissions, m_password);
    if (result != 0) {
        m_errorText.Assign(m_document.ErrorText());
        return result;
    }
    m_cache = std::make_unique<PdfResourceCache>(m_document.File());
    for (int32_t page = 1; page <= m_document.PageCount(); ++page) {
        int32_t width = 0, height = 0;
        // A page without a usable box is listed at a token size; rendering it fails.
        if (!PdfPagePixelSize(m_document.Page(page - 1), m_xResolution, m_yResolution, width, height))
            width = height = 1;
        LImageFormat format;
        format.Init(1, width, height);
        format.xResolution = static_cast<int32_t>(m_xResolution * kPixelsPerMetrePerDpi + 0.5);
        format.yResolution = static_cast<int32_t>(m_yResolution * kPixelsPerMetrePerDpi + 0.5);
        if (!AppendFrame(format, 24))
            return 2;
    }
    return 0;
}

int PdfPageFrameSource::ReadFrame(LTaskContext* given, uint32_t index, LImage& destination)
{
    LNullTaskContext quiet;
    LTaskContext& task = given ? *given : quiet;
    if (!m_cache || index < 1 || index > static_cast<uint32_t>(m_document.PageCount()))
        return 2;
    PdfPageRenderRequest request;
    request.document = &m_document;
    request.cache = m_cache.get();
    request.firstPage = request.lastPage = static_cast<int32_t>(index);
    request.xResolution = m_xResolution;
    request.yResolution = m_yResolution;
    request.flip = true;
    int result = RenderPdfPage(task, request);
    if (result == 0 && !request.pages.empty())
        destination.TakeFrom(*request.pages.front());
    else if (result == 0)
        result = 2;
    if (result == 2 && !request.errorText.IsEmpty())
        m_errorText.Assign(request.errorText);
    if (task.IsStopRequested())
        result = 1;
    return result;
}

void RegisterPdfPageFrameSource()
{
    RegisterFrameSourceFactory(kImageFilePdf, &MakePdfPageFrameSource);
}
