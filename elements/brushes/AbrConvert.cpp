#include "elements/brushes/AbrImport.h"

#include "foundation/settings/FeatureFlags.h"
#include "foundation/threads/LTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "imaging/brush/CustomBrushStyle.h"

#include <algorithm>

namespace {

// The brush's picture: black pixels with the decoded bytes as their alpha, in order. Only 8-bit brushes
// reach here; a brush with fewer bytes than pixels leaves the rest transparent.
bool MakeBrushPicture(const AbrBrush& brush, LImage& picture)
{
    picture.Create(kPixelFormatBGRA32, brush.Width(), brush.Height());
    uint8_t* pixels = picture.IsValid() ? picture.GetPixels() : nullptr;
    if (!pixels)
        return false;
    const uint64_t width = static_cast<uint64_t>(brush.Width());
    const uint64_t available = std::min<uint64_t>(brush.pixels.Count(), width * brush.Height());
    const uint8_t* bytes = brush.pixels.Get();
    for (int32_t y = 0; y < brush.Height(); ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(pixels + static_cast<size_t>(y) * picture.rowStride0);
        for (uint64_t x = 0; x < width; ++x) {
            const uint64_t i = static_cast<uint64_t>(y) * width + x;
            row[x] = static_cast<uint32_t>(i < available && bytes ? bytes[i] : 0) << 24;
        }
    }
    return true;
}

} // namespace

void ConvertAbrBrushes(AbrReader& reader, LTaskContext* task, CustomBrushStyle*& out)
{
    const bool newDefaults = GetFeatureFlagByKeys(L"QUORVELImportbrushnewdefson", L"QUORVImportbrushnewdefsoff");
    const std::vector<AbrBrush>& brushes = reader.v12Brushes.empty() ? reader.v6Brushes : reader.v12Brushes;
    const size_t n = brushes.size();
    CustomBrushStyle* first = nullptr;
    CustomBrushStyle** tail = &first;
    for (size_t i = 0; i < n; ++i) {
        if (task) {
            task->SetStatusTextF(0, L"Loading brush #%d out of %d", static_cast<int>(i + 1), static_cast<int>(n));
            task->SetProgress(static_cast<double>(i) / static_cast<double>(n));
        }
        const AbrBrush& brush = brushes[i];
        if (brush.depth != 8)
            continue;
        LImage picture;
        if (!MakeBrushPicture(brush, picture))
            continue;
        auto* style = new CustomBrushStyle;
        if (!style)
            continue;
        if (!style->SetStampImage(picture)) {
            delete style;
            continue;
        }
        if (newDefaults) {
            style->SetSize(5.0f);
            style->scatter = 0.5f;
            style->angleJitter = 180.0f;
            style->sizeJitter = 0.5f;
        }
        *tail = style;
        tail = &style->next;
    }
    *tail = out;
    out = first;
}
