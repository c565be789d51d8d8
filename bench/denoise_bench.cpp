// The denoiser per megapixel: RunDenoiser over a grey picture (the PGM given) with a seeded model, on all
// workers and on one, the chosen vector kernels and the portable ones, beside numpy's pass over the same
// tiles (timed natively by bench/denoise-bench.sh and handed over as --numpy-ms-per-mp=T).
// Usage: denoise_bench.exe PICTURE.pgm MODEL_FOLDER [--numpy-ms-per-mp=T]
//   MODEL_FOLDER receives mldenoiser_float.nn and is registered as the component for the run.
#include "BenchHarness.h"

#include "foundation/settings/LSettings.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/threads/ParallelFor.h"
#include "imaging/LImage.h"
#include "imaging/PixelFormat.h"
#include "trace/denoise/ConvKernels.h"
#include "trace/denoise/Denoiser.h"
#include "trace/denoise/NeuralNet.h"

#include <string>

namespace {

std::wstring Wide(const char* text)
{
    std::wstring out;
    for (const char* c = text; *c; ++c)
        out += wchar_t(static_cast<unsigned char>(*c));
    return out;
}

// Small seeded weights: every layer takes part, as a trained model's would.
void SeedNetwork(NeuralNet& net)
{
    uint32_t state = 2024;
    auto next = [&state]() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24) - 0.5f;
    };
    for (int32_t i = 0; i < net.LayerCount(); ++i) {
        ConvLayer& layer = net.Layer(i);
        for (int32_t f = 0; f < layer.filterCount; ++f) {
            for (uint32_t w = 0; w < layer.filters[f].weightCount; ++w)
                layer.filters[f].weights[w] = next() * (i == 0 ? 1.0f : 0.12f);
            layer.filters[f].bias = next() * 0.1f;
        }
    }
}

// A binary PGM (P5, 8 bits) as an opaque grey format-0 picture.
void ReadPgm(const char* path, LImage& picture)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return;
    int width = 0, height = 0, top = 0;
    if (std::fscanf(file, "P5 %d %d %d", &width, &height, &top) == 3 && top == 255 && width > 0 && height > 0 &&
        std::fgetc(file) != EOF) {
        picture.Create(kPixelFormatBGRA32, width, height);
        for (int y = 0; y < height && picture.IsValid(); ++y)
            for (int x = 0; x < width; ++x) {
                const int v = std::fgetc(file);
                uint8_t* p = picture.GetPixels() + size_t(y) * picture.rowStride0 + 4 * x;
                p[0] = p[1] = p[2] = uint8_t(v < 0 ? 0 : v);
                p[3] = 255;
            }
    }
    std::fclose(file);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::printf("usage: denoise_bench PICTURE.pgm MODEL_FOLDER [--numpy-ms-per-mp=T]\n");
        return 2;
    }
    const std::wstring folder = Wide(argv[2]);
    LNullTaskContext task;
    NeuralNet net;
    net.SetTileSize(30, 30);
    net.AddStandardLayers();
    SeedNetwork(net);
    if (net.SaveToFile(task, (folder + L"\\mldenoiser_float.nn").c_str()) != kTaskDone) {
        std::printf("cannot write the model into %s\n", argv[2]);
        return 1;
    }
    if (argc > 3 && std::strcmp(argv[3], "--model-only") == 0)
        return 0;
    WriteRegistryString(HKEY_CURRENT_USER, L"Software\\Qib Software\\Components\\mldenoiser_float", L"Path",
                        folder.c_str());
    LImage picture;
    ReadPgm(argv[1], picture);
    if (!picture.IsValid()) {
        std::printf("cannot read %s\n", argv[1]);
        return 1;
    }
    const double megapixels = double(picture.format.width) * picture.format.height / 1e6;
    const double numpyMsPerMp = bench::Option(argc, argv, "--numpy-ms-per-mp");
    std::printf("denoiser over %d x %d (%.2f Mpixel), kernels %s, %u threads\n", picture.format.width,
                picture.format.height, megapixels, GetConvKernels().name, GetParallelThreadCount());
    Denoiser* denoiser = nullptr;
    LImage image;
    // Each timed run uses a new denoiser with its model loaded, so that its cache never answers.
    auto prepare = [&] {
        DeleteDenoiser(denoiser);
        denoiser = CreateDenoiser();
        LoadDenoiserModel(*denoiser, task);
        image.CopyFrom(picture);
    };
    auto run = [&] { RunDenoiser(*denoiser, task, image); };
    for (uint32_t workers : {0u, 1u}) {
        const uint32_t previous = SetParallelWorkerLimit(workers);
        const double ms = bench::BestMs(workers == 1 ? 1 : 3, prepare, run);
        SetParallelWorkerLimit(previous);
        std::printf("%-32s %9.1f ms per Mpixel", workers == 1 ? "RunDenoiser, one worker" : "RunDenoiser, all workers",
                    ms / megapixels);
        bench::EndLineWithPeer("numpy", numpyMsPerMp, ms / megapixels);
    }
    DeleteDenoiser(denoiser);
    // The kernels alone on one 30 x 30 tile: the chosen ones and the portable ones.
    ConvScratch* scratch = CreateConvScratch();
    net.Prepare();
    float input[900], output[900];
    for (int i = 0; i < 900; ++i)
        input[i] = float(i % 97) / 97.0f;
    const double tileMs = bench::BestMs(20, [&] { net.ForwardTile(input, output, *scratch); });
    std::printf("%-32s %9.3f ms per tile (%s)\n", "network on one tile", tileMs, GetConvKernels().name);
    DeleteConvScratch(scratch);
    bench::KeepAlive(output[0]);
    return 0;
}
