// Direct3D 9 presentation: frames, uploads, resizing, lost-device recovery, the creation entries and the
// frame copy to a window. Needs an X display (the test run provides one).
#include <gtest/gtest.h>

#include "testsupport/GpuTestSupport.h"
#include "imaging/brush/D3D9Runtime.h"
#include "imaging/brush/D3D9Surface.h"
#include "imaging/brush/D3D9View.h"

namespace {

class CountingView : public D3D9View {
public:
    void OnDeviceLost() override { ++m_lost; }
    void OnDeviceRestored() override { ++m_restored; }
    int m_lost = 0;
    int m_restored = 0;
};

// A 40 x 30 picture with different bytes everywhere, opaque.
void MakePicture(LImage& image, int32_t width = 40, int32_t height = 30)
{
    image.Create(0, width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x) {
            uint8_t* p = image.GetPixels() + static_cast<size_t>(y) * image.rowStride0 + x * 4;
            p[0] = static_cast<uint8_t>(x * 6);
            p[1] = static_cast<uint8_t>(y * 8);
            p[2] = static_cast<uint8_t>(255 - x * 3);
            p[3] = 255;
        }
}

// Draws the picture over the whole frame with blending off.
void DrawPictureFrame(D3D9View& view, D3D9Surface& surface)
{
    view.SetBlending(false);
    surface.DrawFull(1.0f);
}

int g_extendedCalls = 0;
HRESULT WINAPI FailingExtendedEntry(UINT, IDirect3D9Ex** out)
{
    ++g_extendedCalls;
    *out = nullptr;
    return D3DERR_NOTAVAILABLE;
}
HRESULT WINAPI CrashingExtendedEntry(UINT, IDirect3D9Ex**)
{
    ++g_extendedCalls;
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return S_OK;
}
Direct3DCreate9Entry RealPlainEntry()
{
    HMODULE module = LoadLibraryW(L"D3D9.dll");
    return module ? reinterpret_cast<Direct3DCreate9Entry>(
                            reinterpret_cast<void*>(GetProcAddress(module, "Direct3DCreate9")))
                  : nullptr;
}

class EntryOverride {
public:
    EntryOverride(Direct3DCreate9ExEntry extendedEntry)
    {
        g_extendedCalls = 0;
        SetD3D9EntriesForTesting(extendedEntry, RealPlainEntry());
    }
    ~EntryOverride() { RestoreD3D9EntriesForTesting(); }
};

} // namespace

TEST(D3D9View, FrameIsClearedDrawnAndReadBack)
{
    D3D9View view;
    REQUIRE_DEVICE(view.BeginFrame(40, 30));
    LImage read;
    view.Clear(0xFF336699u);
    ASSERT_TRUE(view.ReadFrame(read));
    ASSERT_EQ(read.format.width, 40);
    ASSERT_EQ(read.format.height, 30);
    const uint8_t* p = PixelAt(read, 5, 5);
    EXPECT_EQ(p[0], 0x99);
    EXPECT_EQ(p[1], 0x66);
    EXPECT_EQ(p[2], 0x33);
    EXPECT_EQ(p[3], 0xFF);

    // A picture uploaded and drawn over the whole frame comes back as it went in, and so does the texture.
    LImage picture;
    MakePicture(picture);
    D3D9Surface surface(&view);
    ASSERT_TRUE(surface.UploadImage(picture));
    int32_t w = 0, h = 0;
    ASSERT_TRUE(surface.GetTextureSize(w, h));
    EXPECT_EQ(w, 40);
    EXPECT_EQ(h, 30);
    LImage texture;
    ASSERT_TRUE(surface.ReadTexture(texture));
    EXPECT_EQ(MaxChannelDifference(texture, picture), 0);

    ASSERT_TRUE(view.BeginFrame(40, 30));
    DrawPictureFrame(view, surface);
    ASSERT_TRUE(view.ReadFrame(read));
    EXPECT_LE(MaxChannelDifference(read, picture), 2);
    view.EndFrame();
}

TEST(D3D9View, OpacityAndTintScaleTheTextureFactor)
{
    D3D9View view;
    REQUIRE_DEVICE(view.BeginFrame(16, 16));
    LImage white;
    white.Create(0, 16, 16);
    white.Fill(0xFFFFFFFFu);
    D3D9Surface surface(&view);
    ASSERT_TRUE(surface.UploadImage(white));
    view.tintColour = RGB(255, 0, 0);
    view.SetBlending(true); // destination INVSRCALPHA over transparent black: colour = source
    surface.DrawFull(0.5f);
    LImage read;
    ASSERT_TRUE(view.ReadFrame(read));
    const uint8_t* p = PixelAt(read, 8, 8);
    EXPECT_EQ(p[0], 0);        // blue taken out by the red tint
    EXPECT_EQ(p[2], 255);      // red kept (source factor ONE)
    EXPECT_NEAR(p[3], 128, 1); // alpha = round(255 x 0.5)
}

TEST(D3D9View, ResizingResetsTheDeviceAndRemakesTheTargets)
{
    D3D9View view;
    REQUIRE_DEVICE(view.BeginFrame(40, 30));
    view.EndFrame();
    IDirect3DDevice9* device = view.GetDevice();
    ASSERT_TRUE(view.BeginFrame(64, 20));
    EXPECT_EQ(view.GetDevice(), device); // reset, not recreated
    EXPECT_EQ(view.GetDeviceWidth(), 64);
    view.Clear(0xFF00FF00u);
    LImage read;
    ASSERT_TRUE(view.ReadFrame(read));
    EXPECT_EQ(read.format.width, 64);
    EXPECT_EQ(read.format.height, 20);
    EXPECT_EQ(PixelAt(read, 63, 19)[1], 255);
}

TEST(D3D9View, LostDeviceIsRecoveredOnBothPaths)
{
    for (int plain = 0; plain < 2; ++plain) {
        SCOPED_TRACE(plain ? "plain path" : "default path");
        EntryOverride entries(plain ? FailingExtendedEntry : nullptr);
        if (!plain)
            RestoreD3D9EntriesForTesting();
        CountingView view;
        REQUIRE_DEVICE(view.BeginFrame(32, 24));
        view.EndFrame();
        if (plain) {
            ASSERT_FALSE(view.IsExtended());
        }
        const int restoredBefore = view.m_restored;
        EXPECT_FALSE(view.RecoverFromDeviceState(D3D_OK));
        EXPECT_EQ(view.m_lost, 0);

        const HRESULT loss = view.IsExtended() ? D3DERR_DEVICELOST : D3DERR_DEVICENOTRESET;
        EXPECT_TRUE(view.RecoverFromDeviceState(loss));
        EXPECT_EQ(view.m_lost, 1);
        EXPECT_EQ(view.m_restored, restoredBefore + (view.IsExtended() ? 1 : 0));
        ASSERT_NE(view.GetDevice(), nullptr);
        EXPECT_EQ(view.GetDeviceWidth(), 32);
        EXPECT_EQ(view.GetDeviceHeight(), 24);

        // The next frame draws again at the same size.
        ASSERT_TRUE(view.BeginFrame(32, 24));
        view.Clear(0xFFFF0000u);
        LImage read;
        ASSERT_TRUE(view.ReadFrame(read));
        EXPECT_EQ(PixelAt(read, 31, 23)[2], 255);
        EXPECT_FALSE(view.CheckDeviceLost());
    }
}

TEST(D3D9View, FailingOrCrashingExtendedEntryGivesWayToThePlainOne)
{
    const Direct3DCreate9ExEntry entries[] = {FailingExtendedEntry, CrashingExtendedEntry};
    for (Direct3DCreate9ExEntry entry : entries) {
        EntryOverride override(entry);
        D3D9View first;
        REQUIRE_DEVICE(first.CreateDevice(16, 16));
        EXPECT_FALSE(first.IsExtended());
        EXPECT_TRUE(IsD3D9ExtendedEntryGivenUp());
        D3D9View second;
        ASSERT_TRUE(second.CreateDevice(16, 16));
        EXPECT_EQ(g_extendedCalls, 1); // given up for the whole process
    }
}

TEST(D3D9View, FrameReachesTheWindowAsTheGdiPathDrawsIt)
{
    D3D9View view;
    REQUIRE_DEVICE(view.BeginFrame(40, 30));
    LImage picture;
    MakePicture(picture);
    D3D9Surface surface(&view);
    ASSERT_TRUE(surface.UploadImage(picture));
    DrawPictureFrame(view, surface);

    const RECT source = {0, 0, 40, 30};
    const RECT destination = {0, 0, 60, 45};
    DibTarget fromDevice(60, 45);
    ASSERT_TRUE(view.EndFrameToWindow(source, fromDevice.dc, destination));
    LImage frame;
    ASSERT_TRUE(view.ReadFrame(frame));

    // Without a device the same frame image goes to the window through GDI alone.
    D3D9View noDevice;
    DibTarget fromGdi(60, 45);
    EXPECT_FALSE(noDevice.EndFrameToWindow(source, fromGdi.dc, destination));
    ASSERT_TRUE(DrawFrameImageToWindow(frame, source, fromGdi.dc, destination));
    int worst = 0;
    for (int32_t y = 0; y < 45; ++y)
        for (int32_t x = 0; x < 60; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(fromDevice.Pixel(x, y)[c] - fromGdi.Pixel(x, y)[c]));
    EXPECT_LE(worst, 1);
    // And the frame is the picture.
    EXPECT_LE(MaxChannelDifference(frame, picture), 2);
}

TEST(D3D9View, ViewWithoutDeviceDrawsNothing)
{
    D3D9View view;
    LImage image;
    EXPECT_FALSE(view.ReadFrame(image));
    EXPECT_FALSE(view.CheckDeviceLost());
    D3D9Surface surface(&view);
    LImage picture;
    MakePicture(picture);
    EXPECT_FALSE(surface.UploadImage(picture));
    surface.DrawFull(1.0f); // no device, no texture: nothing happens
}

namespace {

DWORD WINAPI MakeDeviceOnThread(void* parameter)
{
    return static_cast<D3D9View*>(parameter)->BeginFrame(24, 16) ? 0 : 1;
}

} // namespace

TEST(D3D9View, ViewUsedFromAnotherThreadIsRebuiltThere)
{
    D3D9View view;
    HANDLE thread = CreateThread(nullptr, 0, MakeDeviceOnThread, &view, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    WaitForSingleObject(thread, INFINITE);
    DWORD made = 1;
    GetExitCodeThread(thread, &made);
    CloseHandle(thread);
    REQUIRE_DEVICE(made == 0);
    view.EndFrame();
    HWND otherThreadWindow = view.GetWindow();

    // This thread gets its own device and window at the same size.
    ASSERT_TRUE(view.BeginFrame(24, 16));
    EXPECT_NE(view.GetWindow(), otherThreadWindow);
    EXPECT_EQ(GetWindowThreadProcessId(view.GetWindow(), nullptr), GetCurrentThreadId());
    view.Clear(0xFF0000FFu);
    LImage read;
    ASSERT_TRUE(view.ReadFrame(read));
    EXPECT_EQ(PixelAt(read, 0, 0)[0], 255);
}
