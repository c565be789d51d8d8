// EditorWindow::VectorizeImageElement: an image record traced into vector paths, after a size check
// that offers to shrink a large picture or warns that a large picture at a high detail takes long.
#include "shell/EditorWindow.h"

#include "document/project/DocumentPrompts.h"
#include "elements/images/ImageProperties.h"
#include "elements/images/ImageTracer.h"
#include "foundation/geometry/LNumeric.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "shell/documents/EditorPrompts.h"
#include "trace/ImageTracing.h"

namespace {

// The picture resampled to the size (a plain copy at its own size); false when it could not be made.
bool ResampleTo(LImage& source, LImage& out, int width, int height)
{
    if (source.format.width == width && source.format.height == height)
        return out.CopyFrom(source);
    return LImage::ResizeTo(source, out, width, height, false, 0) == 0 && out.IsValid();
}

} // namespace

bool EditorWindow::VectorizeImageElement(ImageProperties& record)
{
    if (!record.picture.IsValid())
        return false;
    // The working picture: the element's pixels, flipped as the element shows them.
    LImage working;
    if (!working.CopyFrom(record.picture))
        return false;
    const int32_t flip = record.MakeFlipMode();
    if (flip != 0 && LImage::TransformInPlace(working, flip) != 0)
        return false;
    int width = static_cast<int>(RoundFloat(record.width));
    int height = static_cast<int>(RoundFloat(record.height));
    if (width < 1 || height < 1)
        return false;
    const double megapixels = static_cast<double>(record.width) * record.height * 0.000001;
    LImage traced;
    if (!ResampleTo(working, traced, width, height))
        return false;

    int32_t suggestedWidth = 0;
    int32_t suggestedHeight = 0;
    if (FitTraceSize(traced, suggestedWidth, suggestedHeight)) {
        const wchar_t* buttons[] = {L"Auto Resize", L"Vectorize Anyways", L"Cancel"};
        const int answer = AskEditorQuestion(Handle(),
                                             L"Using this large of an image may take a long time. You should "
                                             L"consider auto resizing it to a smaller image.",
                                             L"Slow Process", buttons, 3);
        if (answer != 0 && answer != 1)
            return false;
        if (answer == 0) {
            // The element shows and keeps the smaller picture; tracing uses it too.
            LImage smaller;
            if (!ResampleTo(record.picture, smaller, suggestedWidth, suggestedHeight) ||
                !ResampleTo(working, traced, suggestedWidth, suggestedHeight))
                return false;
            record.picture.TakeFrom(smaller);
            record.width = static_cast<float>(suggestedWidth);
            record.height = static_cast<float>(suggestedHeight);
        }
    } else if (megapixels > 1.0 || (record.vectorDetail > 50 && megapixels > 0.75) ||
               (record.vectorDetail > 75 && megapixels > 0.25)) {
        const wchar_t* buttons[] = {L"Vectorize Anyways", L"Cancel Vectorization"};
        const int answer = AskEditorQuestion(Handle(),
                                             L"Using this large of an image at a high detail setting may take a "
                                             L"very long time. You should consider either reducing detail or "
                                             L"using a smaller image.",
                                             L"Slow Process", buttons, 2);
        if (answer != 0)
            return false;
    }

    LImage flat;
    if (!LImage::FlattenToRgb24(traced, flat, 0xFFFFFF))
        return false;
    traced.Free();
    LTaskContext* window = BeginDocumentProgress(Handle(), L"Vectorizing Image");
    LNullTaskContext silent;
    Element* chain = nullptr;
    const int result = TraceImage(window ? window : &silent, flat, record.vectorDetail, chain);
    const bool stopped = window && window->IsStopRequested();
    EndDocumentProgress(window);
    if (result != 0 || stopped || !chain) {
        TracedPathList::DeleteChain(chain);
        return false;
    }
    return record.SetPathList(chain);
}
