// The raster image of the program: a format descriptor, an owned pixel storage (CPU memory, a
// decoder frame or, later, a GPU texture) and the row strides in use.
#pragma once

#include <cstdint>

#include "foundation/threads/TaskResult.h"
#include "imaging/LImageFormat.h"
#include "imaging/LImageStorage.h"

class LBuffer;
class LGpuDevice;
struct HDC__; // HDC
class LTaskContext;
struct LImageSaveOptions;
struct ImagePixelIterator;

// The colour of fills: bytes B, G, R, A (the little-endian word 0xAARRGGBB).
using LImageColour = uint32_t;
constexpr LImageColour kMissingPixelColour = 0xFFFF00FFu; // opaque magenta marks missing pixels

class LImage {
public:
    LImageFormat format;
    LImageStorage* storage = nullptr; // owned; null when the image has no pixels
    uint32_t rowStride0 = 0;
    uint32_t rowStride1 = 0;
    uint32_t rowStride2 = 0;

    LImage() = default;
    // Constructs, then CreateWithFormat.
    explicit LImage(const LImageFormat& descriptor);
    ~LImage();
    LImage(const LImage&) = delete;
    LImage& operator=(const LImage&) = delete;

    bool IsValid() const { return storage && format.IsValid(); }
    static bool SameSize(const LImage& a, const LImage& b);
    // True when both images are valid with the same format and size and the same pixel bytes in every
    // plane (strides may differ; the pixels are brought to the CPU).
    static bool PixelsEqual(LImage& a, LImage& b);
    void Free();
    // Replaces the owned storage; the old one is deleted unless it is the same object.
    void SetStorage(LImageStorage* newStorage);

    // Allocation. A failed or refused allocation (4 GB or more) leaves the image empty.
    void Create(int32_t pixelFormat, int32_t width, int32_t height);
    void CreateWithFormat(const LImageFormat& descriptor);
    void CreateWithStride(const LImageFormat& descriptor, int32_t stride0);
    void CreateWithStrides(const LImageFormat& descriptor, int32_t stride0, int32_t stride1, int32_t stride2);
    // Each plane's default stride rounded up to a multiple of 16 bytes.
    void CreateAligned16(const LImageFormat& descriptor);
    // Strides of 0 mean the defaults. Keeps the storage when CanReuseStorage allows it (its pixels
    // are then whatever it held).
    void Allocate(const LImageFormat& descriptor, int32_t stride0, int32_t stride1, int32_t stride2);
    bool CanReuseStorage(const LImageFormat& descriptor, int32_t stride0, int32_t stride1, int32_t stride2) const;
    void SetStrides(int32_t stride0, int32_t stride1, int32_t stride2);
    // Gives a described image processor memory for its own descriptor: a GPU-held image drops its
    // texture and gets default strides; a CPU image keeps its strides and, where it fits, its storage.
    void ReallocateInMemory();
    void AttachStorage(const LImageFormat& descriptor, LImageStorage* newStorage);
    void AttachStorageWithStrides(const LImageFormat& descriptor, LImageStorage* newStorage, int32_t stride0,
                                  int32_t stride1, int32_t stride2);

    // Moving and copying.
    // Hands the source's storage over when it is movable, else copies; the source ends empty.
    void TakeFrom(LImage& source);
    bool CopyFrom(LImage& source);
    // Pixels between two images of the same format and size.
    bool CopyPixelsFrom(LImage& source);
    void AdoptLayout(const LImageFormat& source);

    // Pixel memory. GetBuffer makes CPU pixels only when there is no data yet; GetPixels always
    // makes sure they are on the CPU. Both give plane 0; null when no pixels can be had.
    uint8_t* GetBuffer();
    uint8_t* GetPixels();
    uint8_t* GetPlane1();
    uint8_t* GetPlane2();
    uint8_t* GetLastRow();
    // Gives a descriptor without pixels CPU memory (magenta, or zero for a zero storage).
    bool EnsureCpuPixels();
    bool IsGpuHeld() const { return storage && storage->kind == kImageStorageTexture; }
    int64_t GetByteSize() const;
    uint32_t GetByteSize32() const;
    bool FitsInt32Size() const;
    int64_t GetSizeInKilobytes() const;

    // GPU placement on the Direct3D 11 engine's devices (a null device means the calling thread's).
    // Every call answers false when no device exists; the image then stays in CPU memory.
    bool MoveToGpu(LGpuDevice* device);
    bool CreateOnGpuLike(LImage& source, LGpuDevice* device);
    bool UploadFrom(LImage& source, LGpuDevice* device);
    bool DownloadFromGpu();
    bool HasMatchingGpuTexture() const;

    // Conversion: the destination keeps its pixel format and takes the source's pixels (a GPU pass,
    // the conversion table, or a detour through format 0).
    static bool CopyConvert(LImage& destination, LImage& source);
    // Scales the whole source into the whole destination, which keeps its own format and size: the
    // GPU resampler when either image is GPU-held or the destination is format 10, else GDI+ drawing
    // for formats 0 to 6 and the video component for planar formats 8 and 9 (see ImageScalers.h).
    static bool ScaleWithBestMethod(LImage& destination, LImage& source);
    // A rectangle between two RGB-class images, converting by pairs: 0 done, 1 stopped, 2 failed.
    static int CopyRect(LImage& source, LImage& destination, int32_t destinationX, int32_t destinationY,
                        int32_t sourceX, int32_t sourceY, int32_t width, int32_t height);
    static int CopyRectWithProgress(LTaskContext* task, LImage& source, LImage& destination, int32_t destinationX,
                                    int32_t destinationY, int32_t sourceX, int32_t sourceY, int32_t width,
                                    int32_t height);

    // Mirror (1), flip (2), half turn (3) or plain copy (0): 0 done, 2 unsupported or failed. For
    // operations other than 0 the destination must already have the source's format and size.
    static int TransformTo(LImage& destination, LImage& source, int32_t operation);
    static int TransformInPlace(LImage& image, int32_t operation);
    // Turns the source clockwise by a fraction of a full turn into the destination: 0 done, 1 stopped, 2 failed.
    static int Rotate(LImage& source, double turns, LTaskContext* task, LImage& destination);
    static int RotateSilently(LImage& source, double turns, LImage& destination);

    // Resizing into the destination (freed first): with keepAspect the size is fitted inside width x
    // height; method 0 resamples formats 0 to 6, method 1 runs ScaleWithBestMethod, others leave the
    // destination allocated. 0 when the destination is valid afterwards, 1 stopped before starting, 2
    // (the destination freed) also when the resampling could not run, for want of a scaler.
    static int ResizeTo(LImage& source, LImage& destination, int32_t width, int32_t height, bool keepAspect,
                        int32_t method);
    static int ResizeWithProgress(LTaskContext* task, LImage& source, LImage& destination, int32_t width,
                                  int32_t height, bool keepAspect, int32_t method);
    // A 24-bit copy of the source; background is 0x00RRGGBB to lay alpha (formats 0, 3 and 5) over,
    // or -1 for none. True when the destination is valid.
    static bool FlattenToRgb24(LImage& source, LImage& destination, int32_t background);

    // Plain copy of an RGB-class image's pixels to a device context at (x, y).
    static void DrawToDC(LImage& image, HDC__* dc, int32_t x, int32_t y);
    // Draws an image of format 0, 1, 2, 3, 5 or 6 over what the device context shows, blended by each
    // pixel's alpha; a plain DrawToDC when its buffer cannot be had.
    static void BlendToDC(LImage& image, HDC__* dc, int32_t x, int32_t y);

    // Blurs a format-0 image on the GPU into the destination (GPU-held afterwards): row and column
    // passes at the radius, repeated at a quarter of it while that is 4 or more. A radius below 1
    // copies. 0 done, 1 stopped, 2 failed (no GPU included).
    static int BlurOnGpu(LImage& source, LTaskContext* task, LImage& destination, float radius);

    // Filling: results 0 done, 1 stopped, 2 failed.
    int Fill(LImageColour colour);
    int FillWithProgress(LImageColour colour, LTaskContext* task);
    void Clear();

    // Walking pixels with reading and writing (the format's writer).
    bool BeginPixelReadWrite(int32_t orientation, ImagePixelIterator& iterator);
    bool BeginRegionReadWrite(int32_t x, int32_t y, int32_t width, int32_t height, ImagePixelIterator& iterator);

    // Source-over compositing: premultiplied colour of the top-left w x h of the source at (x, y).
    static void DrawOverPremultiplied(LImage& source, LImage& destination, int32_t x, int32_t y, int32_t width,
                                      int32_t height);
    // Straight colour: rows [sourceRow, sourceRow + rows) of the source, columns 0 to width, onto
    // the destination from destinationRow down.
    static void DrawOverStraight(LImage& source, LImage& destination, int32_t destinationRow, int32_t sourceRow,
                                 int32_t width, int32_t rows);
    // One pixel of that straight-colour compositing: the B,G,R,A source laid over the destination;
    // false when the destination stays as it is (a transparent source).
    static bool BlendPixelOverStraight(const uint8_t* source, uint8_t* destination);
    // The destination becomes a format-0 copy of the source with every alpha scaled by opacity.
    static void CopyWithOpacity(LImage& source, int32_t opacity, LImage& destination);

    // The target becomes a 24-bit (format 1) copy of a 32-bit (format 0) source composited over an
    // opaque background colour; false when the source is not format 0 or memory runs out.
    static bool FlattenOntoColour(LImage& source, LImage& target, uint8_t blue, uint8_t green, uint8_t red);

    // Image files, through the codecs installed at start-up (imaging/ImageFileHooks.h). The loaders
    // answer non-zero on success (the source's bits per pixel, or 1 when the codec reports none) and 0
    // on failure; the image is then as the decoder left it, usually not valid. A null task runs without
    // a user interface. Types are MemoryImageType values (imaging/ImageFileTypes.h).
    static int Load(LTaskContext* task, LImage& image, const wchar_t* path, uint32_t openWaitMs);
    static int LoadFile(const wchar_t* path, LImage& image);
    static int LoadFromMemory(LImage& image, const void* bytes, uint64_t count, int32_t type);
    // An RT_RCDATA resource of the program by name (or MAKEINTRESOURCE id); 0 when there is none.
    static int LoadFromResource(LImage& image, const wchar_t* name, int32_t type);
    // Encodes into the buffer, which is emptied first: 0 done, 1 stopped, 2 failed (an unknown type
    // does nothing and gives 2).
    static int EncodeToMemory(LImage& image, LBuffer& buffer, int32_t type);
    static int EncodeToMemoryWithOptions(LImage& image, LBuffer& buffer, int32_t type,
                                         const LImageSaveOptions& options);
    // Saves by the path's extension with the default or the given options; true when written.
    static bool SaveToFile(LImage& image, const wchar_t* path);
    static bool SaveToFileWithOptions(LImage& image, const wchar_t* path, const LImageSaveOptions& options);

private:
    uint8_t* PlaneZero() const;
};

// Destroys every image of an array made with new[] and frees the block.
void DeleteImageArray(LImage* images);
