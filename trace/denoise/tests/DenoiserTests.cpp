// The denoiser through its entry points, with models written by NeuralNet::SaveToFile into a scratch
// component folder that a test component look-up hands out.
#include "trace/denoise/Denoiser.h"

#include "codecs/libraries/ComponentLookup.h"
#include "foundation/streams/FileChunkWriter.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "trace/denoise/NeuralNet.h"

#include "testsupport/GpuTestSupport.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

const wchar_t* g_modelFolder = nullptr;

bool EnsureTestComponent(LTaskContext*, const wchar_t* name, wchar_t* outPath)
{
    if (!g_modelFolder || std::wcscmp(name, L"mldenoiser_float") != 0)
        return false;
    std::wcscpy(outPath, g_modelFolder);
    return true;
}

const ComponentLookup kTestLookup = {nullptr, EnsureTestComponent, nullptr, nullptr};

// A network of the standard layers, all weights 0 and the statistics at their start values.
void MakeZeroNet(NeuralNet& net)
{
    ASSERT_TRUE(net.SetTileSize(30, 30));
    ASSERT_TRUE(net.AddStandardLayers());
}

// Channel 0 carries the input through every layer (centre taps of 1); the output layer reads it one
// column to the right, so the network's output at (x, y) is in(x + 1, y).
void MakeShiftNet(NeuralNet& net)
{
    MakeZeroNet(net);
    for (int32_t i = 0; i < net.LayerCount() - 1; ++i)
        net.Layer(i).filters[0].weights[4] = 1.0f;
    net.Layer(net.LayerCount() - 1).filters[0].weights[5] = 1.0f; // kernel row 1, column 2
}

// Seeded small weights and statistics, so that every layer matters.
void MakeSeededNet(NeuralNet& net, uint32_t seed)
{
    MakeZeroNet(net);
    uint32_t state = seed;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24) - 0.5f; // -0.5 .. 0.5
    };
    for (int32_t i = 0; i < net.LayerCount(); ++i) {
        ConvLayer& layer = net.Layer(i);
        const float spread = i == 0 ? 1.0f : 0.12f;
        for (int32_t f = 0; f < layer.filterCount; ++f) {
            BatchNormConvFilter& filter = layer.filters[f];
            for (uint32_t w = 0; w < filter.weightCount; ++w)
                filter.weights[w] = next() * spread;
            filter.bias = next() * 0.1f;
            if (layer.kind == ConvLayerKind::Hidden) {
                filter.mean = next() * 0.1f;
                filter.variance = 0.5f + next() + 0.5f;
                filter.scale = 1.0f + next() * 0.5f;
                filter.shift = next() * 0.1f;
            }
        }
    }
}

class DenoiserFixture : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_previous = InstallComponentLookup(&kTestLookup);
        g_modelFolder = m_folder;
    }
    void TearDown() override
    {
        g_modelFolder = nullptr;
        InstallComponentLookup(m_previous);
        ScratchFolderTest::TearDown();
    }

    void SaveModel(NeuralNet& net)
    {
        LNullTaskContext task;
        ASSERT_EQ(net.SaveToFile(task, PathOf(L"mldenoiser_float.nn").c_str()), kTaskDone);
    }

    // A format-8 picture with luminance varying across both directions.
    static void MakePlanar(LImage& image, int32_t width, int32_t height)
    {
        LImageFormat format;
        format.Init(kPixelFormatI420, width, height);
        image.CreateWithFormat(format);
        ASSERT_TRUE(image.IsValid());
        for (int32_t y = 0; y < height; ++y)
            for (int32_t x = 0; x < width; ++x)
                image.GetPixels()[y * image.rowStride0 + x] = uint8_t(40 + (x * 7 + y * 3 + (x * y) % 23) % 200);
        std::memset(image.GetPlane1(), 128, size_t(image.rowStride1) * format.GetPlaneHeight());
        std::memset(image.GetPlane2(), 128, size_t(image.rowStride2) * format.GetPlaneHeight());
    }

    static int Luma(LImage& image, int32_t x, int32_t y) { return image.GetPixels()[y * image.rowStride0 + x]; }

    const ComponentLookup* m_previous = nullptr;
};

using DenoiserModelTable = DenoiserFixture;

// Each row: a model and the luminance expected at (x, y) of a written pixel, from the input's.
struct DenoiseCase {
    const char* name;
    std::function<void(NeuralNet&)> makeModel;
    std::function<int(LImage&, int32_t, int32_t)> expected;
};

TEST_F(DenoiserModelTable, ModelsGiveTheirLuminanceOverTileSeams)
{
    const DenoiseCase cases[] = {
            {"zero weights keep luminance", MakeZeroNet,
             [](LImage& in, int32_t x, int32_t y) { return Luma(in, x, y); }},
            {"output bias 0.2 lowers by 51",
             [](NeuralNet& net) {
                 MakeZeroNet(net);
                 net.Layer(net.LayerCount() - 1).filters[0].bias = 0.2f;
             },
             [](LImage& in, int32_t x, int32_t y) { return std::max(Luma(in, x, y) - 51, 0); }},
            {"one off-centre tap gives in(x, y) - in(x + 1, y)", MakeShiftNet,
             [](LImage& in, int32_t x, int32_t y) {
                 return std::max(Luma(in, x, y) - (x + 1 < in.format.width ? Luma(in, x + 1, y) : 0), 0);
             }},
    };
    // 61 x 57 spans three tiles each way: seams at 26 and 52 in both directions.
    for (const DenoiseCase& row : cases) {
        SCOPED_TRACE(row.name);
        NeuralNet net;
        row.makeModel(net);
        SaveModel(net);
        LImage input, image;
        MakePlanar(input, 61, 57);
        MakePlanar(image, 61, 57);
        Denoiser* denoiser = CreateDenoiser();
        LNullTaskContext task;
        ASSERT_EQ(RunDenoiser(*denoiser, task, image), kTaskDone);
        // On the test display the GPU runs it; without one, the processor.
        const bool gpu = DenoiserRunsOnGpu(*denoiser);
        EXPECT_EQ(gpu, !ExpectNoGpu() && FloatPassesAvailable());
        DeleteDenoiser(denoiser);
        ASSERT_EQ(image.format.format, kPixelFormatI420);
        int wrong = 0;
        for (int32_t y = 0; y < 57; ++y)
            for (int32_t x = 0; x < 61; ++x) {
                // The processor path leaves the last two columns and rows alone.
                const int want = !gpu && (x >= 59 || y >= 55) ? Luma(input, x, y) : row.expected(input, x, y);
                wrong += std::abs(Luma(image, x, y) - want) > 0;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(DenoiserModelTable, AlphaKeptAndSecondRunCached)
{
    NeuralNet net;
    MakeZeroNet(net);
    net.Layer(net.LayerCount() - 1).filters[0].bias = 0.2f;
    SaveModel(net);
    LImage image;
    image.Create(kPixelFormatBGRA32, 40, 33);
    for (int32_t y = 0; y < 33; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            uint8_t* p = image.GetPixels() + y * image.rowStride0 + 4 * x;
            p[0] = uint8_t(x * 5);
            p[1] = uint8_t(120 + y);
            p[2] = uint8_t(200 - x);
            p[3] = uint8_t(x * 6 + y);
        }
    LImage original;
    ASSERT_TRUE(original.CopyFrom(image));
    Denoiser* denoiser = CreateDenoiser();
    LNullTaskContext task;
    ASSERT_EQ(RunDenoiser(*denoiser, task, image), kTaskDone);
    ASSERT_EQ(image.format.format, kPixelFormatBGRA32);
    int darker = 0;
    for (int32_t y = 0; y < 33; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            const uint8_t* p = image.GetPixels() + y * image.rowStride0 + 4 * x;
            const uint8_t* o = original.GetPixels() + y * original.rowStride0 + 4 * x;
            ASSERT_EQ(p[3], o[3]) << x << "," << y;
            darker += p[1] + 20 < o[1];
        }
    EXPECT_GT(darker, 30 * 28);

    // Unchanged pixels: the cached result comes back without running the network, so a stop request,
    // which every tile would honour, is never asked.
    LImage again;
    ASSERT_TRUE(again.CopyFrom(original));
    StoppedContext stopped;
    ASSERT_EQ(RunDenoiser(*denoiser, stopped, again), kTaskDone);
    EXPECT_TRUE(LImage::PixelsEqual(again, image));
    // Other pixels run the network, which stops and leaves the image as it was.
    LImage other;
    ASSERT_TRUE(other.CopyFrom(original));
    other.GetPixels()[0] ^= 0x40;
    LImage otherBefore;
    ASSERT_TRUE(otherBefore.CopyFrom(other));
    EXPECT_EQ(RunDenoiser(*denoiser, stopped, other), kTaskStopped);
    EXPECT_TRUE(LImage::PixelsEqual(other, otherBefore));
    DeleteDenoiser(denoiser);
}

TEST_F(DenoiserModelTable, MissingModelOrEmptyImageFails)
{
    LNullTaskContext task;
    Denoiser* denoiser = CreateDenoiser();
    LImage image;
    MakePlanar(image, 8, 8);
    EXPECT_EQ(RunDenoiser(*denoiser, task, image), kTaskFailed); // no model file in the folder
    g_modelFolder = nullptr;
    EXPECT_EQ(LoadDenoiserModel(*denoiser, task), kTaskFailed); // no component
    LImage empty;
    EXPECT_EQ(RunDenoiser(*denoiser, task, empty), kTaskFailed);
    DeleteDenoiser(denoiser);
}

// The GPU network gives the processor's values where its tiles lie as the processor's do (tiles of 30
// stepping by 26: three each way over 80 x 70), and writes the last two columns and rows too.
TEST_F(DenoiserModelTable, GpuTilesMatchTheProcessor)
{
    REQUIRE_GPU();
    ASSERT_TRUE(FloatPassesAvailable());
    NeuralNet net;
    MakeSeededNet(net, 4242);
    SaveModel(net);
    LImage onGpu, onProcessor;
    MakePlanar(onGpu, 80, 70);
    MakePlanar(onProcessor, 80, 70);
    LNullTaskContext task;
    Denoiser* gpu = CreateDenoiser();
    Denoiser* processor = CreateDenoiser();
    SetDenoiserProcessorOnlyForTesting(*processor, true);
    SetDenoiserGpuTileSideForTesting(*gpu, 30);
    ASSERT_EQ(RunDenoiser(*gpu, task, onGpu), kTaskDone);
    ASSERT_TRUE(DenoiserRunsOnGpu(*gpu));
    ASSERT_EQ(RunDenoiser(*processor, task, onProcessor), kTaskDone);
    EXPECT_FALSE(DenoiserRunsOnGpu(*processor));
    DeleteDenoiser(gpu);
    DeleteDenoiser(processor);
    int worst = 0, changed = 0, edgeChanged = 0;
    LImage input;
    MakePlanar(input, 80, 70);
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < 80; ++x) {
            if (x >= 78 || y >= 68) {
                edgeChanged += Luma(onGpu, x, y) != Luma(input, x, y);
                continue;
            }
            worst = std::max(worst, std::abs(Luma(onGpu, x, y) - Luma(onProcessor, x, y)));
            changed += Luma(onGpu, x, y) != Luma(input, x, y);
        }
    EXPECT_LE(worst, 1);
    EXPECT_GT(changed, 1000);
    EXPECT_GT(edgeChanged, 0);
}

// --- the model file ---

// Writes layers chunks with FileChunkWriter: layers 2000 chunks each of filters 2001 chunks.
void WriteLayerChunks(const std::wstring& path, int32_t layers,
                      const std::function<void(FileChunkWriter&, int32_t)>& filterBody)
{
    FileChunkWriter writer;
    ASSERT_TRUE(writer.Begin(path.c_str()));
    for (int32_t i = 0; i < layers; ++i) {
        writer.BeginChunk(kModelTagLayer, kChunkContainer);
        const int32_t filters = i == 9 ? 1 : 32;
        for (int32_t f = 0; f < filters; ++f) {
            writer.BeginChunk(kModelTagFilter, kChunkContainer);
            filterBody(writer, i);
            writer.EndChunk();
        }
        writer.EndChunk();
    }
    ASSERT_TRUE(writer.Finish());
}

TEST_F(DenoiserModelTable, FilesOfDifferentShapes)
{
    const std::wstring path = PathOf(L"model.nn");
    LNullTaskContext task;
    auto bias = [](FileChunkWriter& writer, int32_t) { writer.WriteFloat(kModelTagBias, 0.5f); };

    // 11 layer chunks: more than the network has.
    WriteLayerChunks(path, 11, bias);
    NeuralNet eleven;
    MakeZeroNet(eleven);
    EXPECT_EQ(eleven.LoadFromFile(task, path.c_str()), kTaskFailed);

    // 9 layer chunks: the output layer keeps its initial values.
    WriteLayerChunks(path, 9, bias);
    NeuralNet nine;
    MakeZeroNet(nine);
    EXPECT_EQ(nine.LoadFromFile(task, path.c_str()), kTaskDone);
    EXPECT_EQ(nine.Layer(8).filters[31].bias, 0.5f);
    EXPECT_EQ(nine.Layer(9).filters[0].bias, 0.0f);

    // A weight block longer than the filter needs fills the weights and leaves the rest; a later tag of
    // another kind is skipped and the bias after it is still read.
    WriteLayerChunks(path, 10, [](FileChunkWriter& writer, int32_t layer) {
        const int32_t count = layer == 0 ? 9 : 288;
        writer.BeginWeightBlock();
        for (int32_t w = 0; w < count + 7; ++w) {
            const float value = w < count ? float(w) : -99.0f;
            writer.WriteBytes(&value, 4);
        }
        writer.EndChunk();
        writer.WriteFloat(4321, 7.0f);
        writer.WriteFloat(kModelTagBias, 0.25f);
    });
    NeuralNet longBlocks;
    MakeZeroNet(longBlocks);
    ASSERT_EQ(longBlocks.LoadFromFile(task, path.c_str()), kTaskDone);
    EXPECT_EQ(longBlocks.Layer(0).filters[3].weights[8], 8.0f);
    EXPECT_EQ(longBlocks.Layer(4).filters[3].weights[287], 287.0f);
    EXPECT_EQ(longBlocks.Layer(4).filters[4].weights[0], 0.0f); // the next filter's own block
    EXPECT_EQ(longBlocks.Layer(9).filters[0].bias, 0.25f);

    // Not a model: another stream kind, a missing file.
    ScratchFolderTest::WriteScratchFile(L"text.nn", "lsdf\x01\x00\x15\x00\x00\x00\x00\x00");
    NeuralNet other;
    MakeZeroNet(other);
    EXPECT_EQ(other.LoadFromFile(task, PathOf(L"text.nn").c_str()), kTaskFailed);
    EXPECT_EQ(other.LoadFromFile(task, PathOf(L"none.nn").c_str()), kTaskFailed);
    StoppedContext stopped;
    EXPECT_EQ(nine.LoadFromFile(stopped, path.c_str()), kTaskStopped);
}

TEST_F(DenoiserModelTable, RoundTripIsIdentical)
{
    NeuralNet written;
    MakeSeededNet(written, 7);
    const std::wstring path = PathOf(L"seeded.nn");
    LNullTaskContext task;
    ASSERT_EQ(written.SaveToFile(task, path.c_str()), kTaskDone);
    NeuralNet read;
    MakeZeroNet(read);
    ASSERT_EQ(read.LoadFromFile(task, path.c_str()), kTaskDone);
    for (int32_t i = 0; i < written.LayerCount(); ++i) {
        const ConvLayer& a = written.Layer(i);
        const ConvLayer& b = read.Layer(i);
        ASSERT_EQ(a.filterCount, b.filterCount);
        for (int32_t f = 0; f < a.filterCount; ++f) {
            EXPECT_EQ(std::memcmp(a.filters[f].weights, b.filters[f].weights, a.filters[f].weightCount * 4), 0);
            EXPECT_EQ(a.filters[f].bias, b.filters[f].bias);
            EXPECT_EQ(a.filters[f].mean, b.filters[f].mean);
            EXPECT_EQ(a.filters[f].variance, b.filters[f].variance);
            EXPECT_EQ(a.filters[f].scale, b.filters[f].scale);
            EXPECT_EQ(a.filters[f].shift, b.filters[f].shift);
        }
    }
    // Writing the read network again gives the same bytes.
    ASSERT_EQ(read.SaveToFile(task, PathOf(L"again.nn").c_str()), kTaskDone);
    EXPECT_EQ(ReadWholeFile(path), ReadWholeFile(PathOf(L"again.nn")));
    const std::string bytes = ReadWholeFile(path);
    ASSERT_GT(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 4), "lsdf");
    EXPECT_EQ(uint8_t(bytes[6]), 45); // stream kind
    EXPECT_EQ(uint8_t(bytes[10]), 1); // revision
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "lsdf");

    // The mutation run's seeds (mutation/seeds/denoiser-model) are written here when asked for: networks
    // of the input and output layers, with and without one hidden layer, small enough to mutate.
    if (const char* seeds = std::getenv("QUORVEL_DENOISER_SEED_OUT")) {
        for (int32_t hidden : {0, 1}) {
            NeuralNet small;
            ASSERT_TRUE(small.SetTileSize(30, 30));
            ASSERT_TRUE(small.AddInputLayer());
            if (hidden) {
                ASSERT_TRUE(small.AddHiddenLayer());
            }
            ASSERT_TRUE(small.AddOutputLayer());
            for (int32_t i = 0; i < small.LayerCount(); ++i)
                for (int32_t f = 0; f < small.Layer(i).filterCount; ++f) {
                    small.Layer(i).filters[f].bias = 0.01f * f;
                    small.Layer(i).filters[f].weights[f % 9] = 0.5f;
                }
            std::wstring path;
            for (const char* c = seeds; *c; ++c)
                path += wchar_t(static_cast<unsigned char>(*c));
            path += hidden ? L"\\hidden.nn" : L"\\small.nn";
            ASSERT_EQ(small.SaveToFile(task, path.c_str()), kTaskDone);
        }
    }
}

TEST_F(DenoiserModelTable, SeededNetworkForNumpy)
{
    // The model, a picture and the denoised luminance for denoise-numpy-interop.sh, which recomputes the
    // processor's tiles with numpy; without QUORVEL_DENOISE_NUMPY_OUT only the run itself is checked.
    NeuralNet net;
    MakeSeededNet(net, 12345);
    SaveModel(net);
    LImage image;
    MakePlanar(image, 70, 45);
    Denoiser* denoiser = CreateDenoiser();
    // numpy follows the processor's tiles (GpuTilesMatchTheProcessor holds the GPU to them).
    SetDenoiserProcessorOnlyForTesting(*denoiser, true);
    LNullTaskContext task;
    ASSERT_EQ(RunDenoiser(*denoiser, task, image), kTaskDone);
    DeleteDenoiser(denoiser);
    const char* out = std::getenv("QUORVEL_DENOISE_NUMPY_OUT");
    if (!out)
        return;
    std::wstring folder;
    for (const char* c = out; *c; ++c)
        folder += wchar_t(static_cast<unsigned char>(*c));
    ASSERT_EQ(net.SaveToFile(task, (folder + L"\\model.nn").c_str()), kTaskDone);
    LImage input;
    MakePlanar(input, 70, 45);
    std::string in = "P5\n70 45\n255\n", result = in;
    for (int32_t y = 0; y < 45; ++y)
        for (int32_t x = 0; x < 70; ++x) {
            in += char(Luma(input, x, y));
            result += char(Luma(image, x, y));
        }
    for (auto [name, bytes] :
         {std::pair<const wchar_t*, std::string*>{L"\\input.pgm", &in}, {L"\\denoised.pgm", &result}}) {
        HANDLE file = CreateFileW((folder + name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes->data(), DWORD(bytes->size()), &written, nullptr);
        CloseHandle(file);
    }
}

} // namespace
