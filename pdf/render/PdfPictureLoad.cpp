#include "pdf/render/PdfPictureLoad.h"

#include "codecs/FrameSources.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "pdf/PdfPasswordPrompt.h"
#include "pdf/render/PdfPageFrameSource.h"

bool PreparePdfPicture(HWND owner, const wchar_t* path, PdfDocumentContext& context)
{
    return !OpenPdfWithPasswordPrompt(owner, path, context.password) || context.password[0] != 0;
}

int LoadPdfPicture(LTaskContext* task, const wchar_t* path, PdfDocumentContext& context, LImage& picture)
{
    LNullTaskContext quiet;
    ImageFrameRequest request;
    request.Init(path, &picture, &context);
    request.frameNumber = 1;
    const int result = LoadImageFrame(task ? task : &quiet, request);
    if (result == 0 && !picture.IsValid())
        return 2;
    return result;
}
