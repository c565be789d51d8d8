// SvgReader: the image element. A picture comes from a data: URI or, for documents read from a file,
// from a relative path below the document's folder; anything else (drives, UNC names, schemes, "..")
// is not opened.
#include "codecs/svg/SvgReader.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/Base64.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"

#include <cstring>
#include <cwchar>
#include <new>

namespace {

// A relative path that stays below its folder: no drive, root, UNC name, scheme or ".." step.
bool IsSafeRelativePath(const wchar_t* path)
{
    if (!path[0] || path[0] == L'\\' || path[0] == L'/')
        return false;
    if (std::wcschr(path, L':'))
        return false;
    const wchar_t* segment = path;
    for (const wchar_t* walk = path;; ++walk) {
        if (*walk == 0 || *walk == L'\\' || *walk == L'/') {
            if (walk - segment == 2 && segment[0] == L'.' && segment[1] == L'.')
                return false;
            if (*walk == 0)
                break;
            segment = walk + 1;
        }
    }
    return true;
}

} // namespace

bool SvgReader::LoadPicture(const wchar_t* reference)
{
    imageBuffer.Free();
    SvgStyle& s = *top;
    if (s.embeddedPicture) {
        LBuffer bytes;
        if (!DecodeBase64Text(bytes, reference) || bytes.size == 0)
            return false;
        return LImage::LoadFromMemory(imageBuffer, bytes.data, bytes.size, ImageTypeFromFormatCode(s.pictureFormat)) !=
                       0 &&
               imageBuffer.IsValid();
    }
    if (memoryBuild || folder.IsEmpty() || !IsSafeRelativePath(reference))
        return false;
    LString path(folder);
    path.Append(reference);
    LNullTaskContext silent;
    return LImage::Load(&silent, imageBuffer, path.Text(), 3000) != 0 && imageBuffer.IsValid();
}

void SvgReader::ReadImageElement(const LXmlNode& element)
{
    ApplyAttributes(element, false);
    SvgStyle& s = *top;
    if (s.clipActive) {
        s.transform.TransformPoint(s.x.value, s.y.value);
        s.transform.SetIdentity();
    }
    if (s.mode == kSvgModeDefinitions)
        return;
    ResolvePercentages();
    if (unitScale != 1.0f)
        s.transform.PreScale(unitScale, unitScale);
    float x = s.x.value, y = s.y.value, w = s.width.value, h = s.height.value;
    ExtendExtent(x, y);
    ExtendExtent(x + w, y + h);
    if (s.reference.IsEmpty() || !LoadPicture(s.reference.Text()))
        return;
    if (s.serverKind == kSvgServerPattern)
        return; // the picture stays in the buffer as the pattern tile
    const int32_t iw = imageBuffer.format.width;
    const int32_t ih = imageBuffer.format.height;
    LImage resized; // the picture cut down to the box of a slice
    LImage* picture = &imageBuffer;
    if (s.alignment != 0 && iw > 0 && ih > 0) {
        if (s.meet) {
            const float kx = w / static_cast<float>(iw);
            const float ky = h / static_cast<float>(ih);
            const float k = kx < ky ? kx : ky;
            w = k * static_cast<float>(iw);
            h = k * static_cast<float>(ih);
        } else if (static_cast<float>(iw) > w || static_cast<float>(ih) > h) {
            const int32_t tw = static_cast<int32_t>(w);
            const int32_t th = static_cast<int32_t>(h);
            if (tw > 0 && th > 0 && LImage::ResizeTo(imageBuffer, resized, tw, th, false, 0) == 0 && resized.IsValid())
                picture = &resized;
        } else {
            w = static_cast<float>(iw);
            h = static_cast<float>(ih);
        }
    }
    LBuffer png;
    if (LImage::EncodeToMemory(*picture, png, kMemoryImagePng) != 0 || png.size == 0)
        return;
    SvgImageItem* item = new (std::nothrow) SvgImageItem;
    if (!item) {
        Fail();
        return;
    }
    item->png = new (std::nothrow) uint8_t[png.size];
    if (!item->png) {
        delete item;
        Fail();
        return;
    }
    std::memcpy(item->png, png.data, png.size);
    item->pngSize = png.size;
    item->x.value = x;
    item->y.value = y;
    item->width.value = w;
    item->height.value = h;
    item->SetBox(x, y, x + w, y + h);
    CopyStyleToItem(*item);
    AppendItem(item);
}
