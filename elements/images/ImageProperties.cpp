#include "elements/images/ImageProperties.h"

#include "document/bases/Element.h"
#include "elements/images/TracedPathDeletion.h"
#include "imaging/PixelFormat.h"

#include <cmath>
#include <new>

namespace {

constexpr double kDegreesToRadians = 0.01745329251;

} // namespace

TracedPathList* TracedPathList::New()
{
    return new (std::nothrow) TracedPathList();
}

void TracedPathList::DeleteChain(Element* head)
{
    while (head) {
        Element* next = head->next;
        head->next = nullptr;
        delete head;
        head = next;
    }
}

void TracedPathList::DropReference(TracedPathList*& holder)
{
    TracedPathList* list = holder;
    holder = nullptr;
    if (!list)
        return;
    if (InterlockedDecrement(&list->references) == 0) {
        // The elements go to the deletion thread: deleting an element waits for a busy layer render,
        // and that render may be waiting for the lock of the image whose holder dropped the list.
        ReleaseTracedPathList(list->head);
        delete list;
    }
}

TracedPathLock* TracedPathLock::New()
{
    return new (std::nothrow) TracedPathLock();
}

void TracedPathLock::DropReference(TracedPathLock*& holder)
{
    TracedPathLock* lock = holder;
    holder = nullptr;
    if (lock && InterlockedDecrement(&lock->references) == 0)
        delete lock;
}

ImageProperties::ImageProperties() : paths(TracedPathList::New()), pathLock(TracedPathLock::New())
{}

ImageProperties::ImageProperties(const ImageProperties& other) : EraseMaskList()
{
    *this = other;
}

ImageProperties& ImageProperties::operator=(const ImageProperties& other)
{
    if (&other == this)
        return *this;
    EraseMaskList::CopyFrom(other);
    if (other.blendMode != kImageRefusedBlendMode)
        blendMode = other.blendMode;
    vectorised = other.vectorised;
    sketchEffect = other.sketchEffect;
    sketchLock = other.sketchLock;
    effectsImage = other.effectsImage;
    imageWanted = other.imageWanted;
    flipHorizontal = other.flipHorizontal;
    flipVertical = other.flipVertical;
    vectorDetail = other.vectorDetail;
    sketchStrength = other.sketchStrength;
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    rotation = other.rotation;
    pathFit = other.pathFit;
    framePicture = other.framePicture;
    framePictureIndex = other.framePictureIndex;
    watermark = other.watermark;
    alignment = other.alignment;
    opacity = other.opacity;
    scale = other.scale;
    manualPositioning = other.manualPositioning;
    canvasWidth = other.canvasWidth;
    canvasHeight = other.canvasHeight;
    SharePathsFrom(other);
    return *this;
}

ImageProperties::~ImageProperties()
{
    if (paths && paths->references == 1) {
        ReleaseTracedPathList(paths->head);
        paths->head = nullptr;
    }
    TracedPathLock::DropReference(pathLock);
    TracedPathList::DropReference(paths);
}

void ImageProperties::SharePathsFrom(const ImageProperties& source)
{
    // Take the new references before releasing the old ones: source may share them already.
    TracedPathList* list = source.paths;
    TracedPathLock* lock = source.pathLock;
    if (list)
        InterlockedIncrement(&list->references);
    if (lock)
        InterlockedIncrement(&lock->references);
    TracedPathList::DropReference(paths);
    TracedPathLock::DropReference(pathLock);
    paths = list;
    pathLock = lock;
}

void ImageProperties::SetRect(const LRectF& rect)
{
    x = rect.left;
    y = rect.top;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
}

LRectF ImageProperties::GetRotatedBounds() const
{
    if (rotation == 0.0f)
        return GetRect();
    const double a = rotation * kDegreesToRadians;
    const double c = std::fabs(std::cos(a)), s = std::fabs(std::sin(a));
    const float w = static_cast<float>(width * c + height * s);
    const float h = static_cast<float>(width * s + height * c);
    const float cx = x + width / 2.0f, cy = y + height / 2.0f;
    return LRectF{cx - w / 2.0f, cy - h / 2.0f, cx + w / 2.0f, cy + h / 2.0f};
}

bool ImageProperties::TakeImageFrom(ImageProperties& source)
{
    if (&source == this || !source.picture.IsValid() || !(source.imageSupplied || imageWanted))
        return false;
    const bool copied = CopyImageFrom(source);
    source.imageSupplied = 0;
    return copied;
}

bool ImageProperties::CopyImageFrom(const ImageProperties& source)
{
    if (&source == this || !source.picture.IsValid() || !(source.imageSupplied || imageWanted))
        return false;
    imageSupplied = 0;
    imageWanted = 0;
    const int32_t w = source.picture.format.width, h = source.picture.format.height;
    picture.Create(kPixelFormatBGRA32, w, h);
    if (!picture.IsValid())
        return false;
    // CopyRect only reads its source.
    if (LImage::CopyRect(const_cast<LImage&>(source.picture), picture, 0, 0, 0, 0, w, h) != 0) {
        picture.Free();
        return false;
    }
    return true;
}

void ImageProperties::AlignWatermark(int32_t code)
{
    if (!watermark || canvasWidth == 0 || canvasHeight == 0)
        return;
    if (code < kAlignTopLeft || code > kAlignManual)
        return;
    alignment = code;
    if (code == kAlignManual)
        return;
    const int32_t index = code - kAlignTopLeft;
    const float cw = static_cast<float>(canvasWidth), ch = static_cast<float>(canvasHeight);
    const float column[3] = {0.0f, cw / 2.0f - width / 2.0f, cw - width};
    const float row[3] = {0.0f, ch / 2.0f - height / 2.0f, ch - height};
    x = column[index % 3];
    y = row[index / 3];
}

void ImageProperties::SetWatermarkScale(float percent)
{
    if (!watermark || canvasWidth == 0 || canvasHeight == 0 || width <= 0.0f || height <= 0.0f)
        return;
    scale = percent;
    const float fit = std::fmin(static_cast<float>(canvasWidth) / width, static_cast<float>(canvasHeight) / height);
    const float oldWidth = width, oldHeight = height;
    width = percent * 0.01f * fit * width;
    height = percent * 0.01f * fit * height;
    if (manualPositioning) {
        x += (oldWidth - width) / 2.0f;
        y += (oldHeight - height) / 2.0f;
    } else if (alignment != kNoAlignment) {
        AlignWatermark(alignment);
    }
}

void ImageProperties::WatermarkScaleFromSize()
{
    if (canvasWidth == 0 || canvasHeight == 0)
        return;
    scale = 100.0f * std::fmax(width / static_cast<float>(canvasWidth), height / static_cast<float>(canvasHeight));
}

uint32_t ImageProperties::CountPaths() const
{
    if (!paths || !pathLock)
        return 0;
    EnterCriticalSection(&pathLock->section);
    uint32_t count = 0;
    for (const Element* path = paths->head; path; path = path->next)
        ++count;
    LeaveCriticalSection(&pathLock->section);
    return count;
}

bool ImageProperties::DetachPathList()
{
    if (!paths || !pathLock)
        return false;
    TracedPathList* own = TracedPathList::New();
    TracedPathLock* ownLock = TracedPathLock::New();
    if (!own || !ownLock) {
        delete own;
        delete ownLock;
        return false;
    }
    bool complete = true;
    EnterCriticalSection(&pathLock->section);
    Element** tail = &own->head;
    for (const Element* path = paths->head; path; path = path->next) {
        Element* copy = path->Clone();
        if (!copy) {
            complete = false;
            break;
        }
        *tail = copy;
        tail = &copy->next;
    }
    LeaveCriticalSection(&pathLock->section);
    if (!complete) {
        TracedPathList::DropReference(own);
        TracedPathLock::DropReference(ownLock);
        return false;
    }
    TracedPathList::DropReference(paths);
    TracedPathLock::DropReference(pathLock);
    paths = own;
    pathLock = ownLock;
    return true;
}

bool ImageProperties::SetPathList(Element* chain)
{
    TracedPathList* own = TracedPathList::New();
    TracedPathLock* ownLock = TracedPathLock::New();
    if (!own || !ownLock) {
        delete own;
        delete ownLock;
        TracedPathList::DeleteChain(chain);
        return false;
    }
    own->head = chain;
    TracedPathList::DropReference(paths);
    TracedPathLock::DropReference(pathLock);
    paths = own;
    pathLock = ownLock;
    pathFit = LRectF{0.0f, 0.0f, width, height};
    return true;
}
