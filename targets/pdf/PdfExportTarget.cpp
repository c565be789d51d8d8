// The PDF export target's document: construction, the atomic write, groups, clips, the background, effect
// groups drawn as page pictures, and the erase clip.
#include "targets/pdf/PdfExportTarget.h"

#include "document/drawing/PdfTargetMaker.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/files/FileRetry.h"
#include "foundation/files/TempNames.h"
#include "foundation/geometry/LMatrix4.h"
#include "graphics/LGdipPath.h"
#include "targets/pdf/PdfWriter.h"
#include "targets/raster/RasterTarget.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr uint32_t kMoveRetryMs = 3000;
constexpr uint32_t kTransparentWhite = 0x00FFFFFF;

DrawTarget* MakePdfTarget(int32_t width, int32_t height, int32_t dpi, const wchar_t* folder)
{
    auto* target = new PdfExportTarget(width, height, dpi, folder);
    if (target && !target->IsValid()) {
        delete target;
        return nullptr;
    }
    return target;
}

} // namespace

void InstallPdfExportTargets()
{
    PdfTargetMaker maker;
    maker.create = MakePdfTarget;
    InstallPdfTargetMaker(maker);
}

PdfExportTarget::PdfExportTarget(int width, int height, int dpi, const wchar_t* tempFolder)
        : m_width(width), m_height(height), m_dpi(dpi > 0 ? dpi : 72)
{
    if (tempFolder && tempFolder[0])
        MakeUniqueFilePath(m_tempPath, tempFolder, L".pdf");
    else
        MakeUniqueTempFilePath(m_tempPath, L".pdf");
    if (!m_tempPath[0] || GetFileAttributesW(m_tempPath) != INVALID_FILE_ATTRIBUTES)
        return;
    m_writer = new PdfWriter(m_tempPath, static_cast<unsigned>(m_dpi));
    if (!m_writer)
        return;
    if (!m_writer->IsGood()) {
        delete m_writer;
        m_writer = nullptr;
        DeleteFileW(m_tempPath);
        return;
    }
    m_writer->SetPageSize(width, height);
    m_writer->BeginPage();
}

PdfExportTarget::~PdfExportTarget()
{
    delete m_effect;
    delete m_writer;
    // Never moved into place: the half-written document goes.
    if (!m_moved && m_tempPath[0])
        DeleteFileW(m_tempPath);
}

bool PdfExportTarget::WriteFile(const wchar_t* path)
{
    if (!m_writer || !path || !path[0])
        return false;
    m_writer->EndPage();
    const bool finished = m_writer->Finish();
    delete m_writer;
    m_writer = nullptr;
    // The destination is replaced only by a whole document.
    if (!finished || !MoveFileWithRetry(m_tempPath, path, kMoveRetryMs)) {
        DeleteFileW(m_tempPath);
        m_tempPath[0] = 0;
        return false;
    }
    m_moved = true;
    return true;
}

uint32_t PdfExportTarget::EstimateSizeKB()
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!m_tempPath[0] || !GetFileAttributesExW(m_tempPath, GetFileExInfoStandard, &data))
        return 1;
    const uint64_t bytes = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return static_cast<uint32_t>(bytes / 1024 + 1);
}

// --- Groups and clips ---

DrawTarget* PdfExportTarget::BeginRotateGroup(float angleDegrees, float centreX, float centreY)
{
    if (m_writer) {
        LMatrix4 matrix;
        matrix.SetIdentity();
        // Applied to a point: moved to the centre's frame, turned, moved back.
        matrix.Translate(centreX, centreY);
        matrix.Rotate(angleDegrees * 0.017453292f);
        matrix.Translate(-centreX, -centreY);
        m_writer->PushState();
        m_writer->ConcatMatrix(matrix);
    }
    return this;
}

void PdfExportTarget::EndRotateGroup()
{
    if (m_writer)
        m_writer->PopState();
}

DrawTarget* PdfExportTarget::BeginScaleGroup(float scaleX, float scaleY)
{
    if (m_writer) {
        LMatrix4 matrix;
        matrix.SetIdentity();
        matrix.m[0] = scaleX;
        matrix.m[5] = scaleY;
        m_writer->PushState();
        m_writer->ConcatMatrix(matrix);
    }
    return this;
}

void PdfExportTarget::EndScaleGroup()
{
    EndRotateGroup();
}

DrawTarget* PdfExportTarget::BeginTranslateGroup(float dx, float dy)
{
    if (m_writer) {
        LMatrix4 matrix;
        matrix.SetIdentity();
        matrix.m[12] = dx;
        matrix.m[13] = dy;
        m_writer->PushState();
        m_writer->ConcatMatrix(matrix);
    }
    return this;
}

void PdfExportTarget::EndTranslateGroup()
{
    EndRotateGroup();
}

DrawTarget* PdfExportTarget::SetClipRect(LRectF clip)
{
    if (m_writer) {
        LGdipPath path;
        path.AddRectangle(clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
        m_writer->PushState();
        m_writer->ClipPath(path);
    }
    return this;
}

void PdfExportTarget::ClearClipRect()
{
    EndRotateGroup();
}

int PdfExportTarget::DrawBackground(int* status, uint32_t pixel)
{
    RectRecord record;
    record.Init();
    PaintValue fill =
            PaintValue::FromRgba(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel), uint8_t(pixel >> 24));
    record.fill = &fill;
    record.strokeWidth = 0;
    record.bounds = LRectF{0, 0, float(m_width), float(m_height)};
    FillRect(status, nullptr, &record);
    return *status = kDrawDone;
}

// --- Effect groups: rendered by a raster target of the page's size, placed as one picture ---

RasterTarget* PdfExportTarget::NewPageTarget(uint32_t clearPixel) const
{
    auto* raster = new RasterTarget(m_width, m_height);
    if (!raster)
        return nullptr;
    // A page, not an element tile: what is drawn into its groups keeps its page position.
    raster->SetElementTile(false);
    LImage* image = raster->GetImage();
    if (!image || !image->IsValid() || image->Fill(clearPixel) != 0) {
        delete raster;
        return nullptr;
    }
    return raster;
}

void PdfExportTarget::PlacePageImage(RasterTarget& raster)
{
    raster.ApplyTransform();
    int status = 0;
    if (LImage* image = raster.GetImage())
        DrawImage(&status, nullptr, image, 0, 0, m_width, m_height);
}

DrawTarget* PdfExportTarget::BeginOpacityGroup(uint8_t opacity)
{
    delete m_effect;
    m_effect = NewPageTarget(kTransparentWhite);
    return m_effect ? m_effect->BeginOpacityGroup(opacity) : this;
}

void PdfExportTarget::EndOpacityGroup()
{
    if (!m_effect)
        return;
    m_effect->EndOpacityGroup();
    PlacePageImage(*m_effect);
    delete m_effect;
    m_effect = nullptr;
}

DrawTarget* PdfExportTarget::BeginInnerGlow(GlowStyle glow)
{
    delete m_effect;
    m_effect = NewPageTarget(kTransparentWhite);
    return m_effect ? m_effect->BeginInnerGlow(glow) : this;
}

DrawTarget* PdfExportTarget::BeginOuterGlow(GlowStyle glow)
{
    delete m_effect;
    m_effect = NewPageTarget(kTransparentWhite);
    return m_effect ? m_effect->BeginOuterGlow(glow) : this;
}

int PdfExportTarget::EndGlow(int* status, LTaskContext* task, bool outer)
{
    if (!m_effect)
        return *status = kDrawNotDrawn;
    const int result = outer ? m_effect->EndOuterGlow(status, task) : m_effect->EndInnerGlow(status, task);
    if (result != kDrawDone)
        return *status = result;
    PlacePageImage(*m_effect);
    delete m_effect;
    m_effect = nullptr;
    return *status = kDrawDone;
}

int PdfExportTarget::EndInnerGlow(int* status, LTaskContext* task)
{
    return EndGlow(status, task, false);
}

int PdfExportTarget::EndOuterGlow(int* status, LTaskContext* task)
{
    return EndGlow(status, task, true);
}

// --- Erase strokes: a clip to what they leave ---

void PdfExportTarget::BeginEraseClip(EraseStroke* list)
{
    if (!list || !m_writer)
        return;
    RasterTarget mask(m_width, m_height);
    LImage* image = mask.GetImage();
    if (!image || !image->IsValid() || image->Fill(0xFFFFFFFF) != 0)
        return;
    int status = 0;
    mask.DrawEraseMask(&status, nullptr, list);
    // What stays opaque is kept: red 255 marks it for the tracer.
    LImage marks;
    marks.Create(0, m_width, m_height);
    if (!marks.IsValid())
        return;
    const uint8_t* from = image->GetPixels();
    uint8_t* to = marks.GetPixels();
    if (!from || !to)
        return;
    for (int y = 0; y < m_height; ++y) {
        const auto* source = reinterpret_cast<const uint32_t*>(from + size_t(y) * image->rowStride0);
        auto* target = reinterpret_cast<uint32_t*>(to + size_t(y) * marks.rowStride0);
        for (int x = 0; x < m_width; ++x)
            target[x] = (source[x] >> 24) > 128 ? 0xFFFF0000u : 0xFF000000u;
    }
    LGdipPath outline;
    TraceMaskOutline(marks, m_width, m_height, outline);
    m_writer->PushState();
    m_writer->ClipPath(outline);
}

void PdfExportTarget::EndEraseClip(EraseStroke* list)
{
    if (list && m_writer)
        m_writer->PopState();
}
