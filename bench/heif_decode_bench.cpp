// Decodes a 12-megapixel HEIF file (4000 x 3000) with the program's own path (boxes, FFmpeg's HEVC
// decoder, conversion to 32-bit B,G,R,A) beside libheif's heif-convert on the same file:
//   scripts/build.sh x64 heif_decode_bench
//   scripts/wine-exec.sh build/x64/bench/heif_decode_bench.exe [--peer-ms=T]
// The program writes heif_bench.y4m, makes heif_bench.heic from it with the built heif-enc.exe
// (-q 90) and times the built heif-convert.exe (writing Y4M, the cheapest output it has) under Wine,
// process start included. --peer-ms=T replaces that figure, e.g. with Debian's tool timed natively:
//   time heif-convert heif_bench.heic /tmp/peer.y4m
// Ratio printed: ours / peer (below 1.2 is the goal).
#include "BenchHarness.h"

#include "codecs/ImageCodecs.h"
#include "codecs/ImageFileCodecs.h"
#include "codecs/heif/HeifDecoder.h"
#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/streams/LMemoryReadStream.h"
#include "foundation/system/CommandLineQuoting.h"
#include "foundation/system/ProcessRunner.h"
#include "foundation/threads/LNullTaskContext.h"
#include "imaging/ImageFileTypes.h"
#include "imaging/LImage.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

std::wstring WindowsPath(const char* unixPath)
{
    std::wstring path = L"Z:";
    for (const char* c = unixPath; *c; ++c)
        path += *c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c));
    return path;
}

bool RegisterComponent(const wchar_t* name, const std::wstring& folder)
{
    const std::wstring key = std::wstring(L"Software\\Qib Software\\Components\\") + name;
    return WriteRegistryString(HKEY_CURRENT_USER, key.c_str(), L"Path", folder.c_str());
}

// A photo-like 4:2:0 picture: smooth gradients, edges and grain.
bool WriteY4m(const char* path)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "YUV4MPEG2 W%d H%d F25:1 Ip A1:1 C420jpeg\nFRAME\n", kWidth, kHeight);
    std::vector<uint8_t> plane(size_t(kWidth) * kHeight);
    uint32_t noise = 12345;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            noise = noise * 1103515245u + 12345u;
            const double wave = std::sin(x / 97.0) * std::cos(y / 71.0);
            const int block = ((x / 250 + y / 250) & 1) ? 30 : 0;
            int v = int(110 + 70 * wave + block + ((noise >> 16) & 15));
            plane[size_t(y) * kWidth + x] = uint8_t(v < 0 ? 0 : v > 255 ? 255 : v);
        }
    std::fwrite(plane.data(), 1, plane.size(), file);
    const int32_t cw = kWidth / 2, ch = kHeight / 2;
    std::vector<uint8_t> chroma(size_t(cw) * ch);
    for (int pass = 0; pass < 2; ++pass) {
        for (int32_t y = 0; y < ch; ++y)
            for (int32_t x = 0; x < cw; ++x)
                chroma[size_t(y) * cw + x] = uint8_t(128 + (pass ? 40 : -30) * std::sin((x + y) / 150.0));
        std::fwrite(chroma.data(), 1, chroma.size(), file);
    }
    return std::fclose(file) == 0;
}

bool ReadFile(const char* path, std::string& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    char block[65536];
    size_t count = 0;
    while ((count = std::fread(block, 1, sizeof(block), file)) > 0)
        bytes.append(block, count);
    std::fclose(file);
    return !bytes.empty();
}

bool RunTool(const std::wstring& tool, const std::vector<std::wstring>& arguments)
{
    ProcessRequest request;
    request.showWindow = SW_HIDE;
    if (!AppendQuotedArgument(request.commandLine, tool.c_str()))
        return false;
    for (const std::wstring& argument : arguments) {
        if (argument[0] == L'-')
            request.commandLine.Append((L" " + argument).c_str());
        else if (!AppendQuotedArgument(request.commandLine, argument.c_str()))
            return false;
    }
    LNullTaskContext task;
    return RunProcessAndWait(task, request) == kTaskDone && request.exitCode == 0;
}

std::wstring CurrentFolderFile(const wchar_t* name)
{
    wchar_t folder[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, folder);
    return std::wstring(folder) + L"\\" + name;
}

} // namespace

int main(int argc, char** argv)
{
    double peerMs = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--peer-ms=", 10) == 0)
            peerMs = std::atof(argv[i] + 10);
    const std::wstring tools = WindowsPath(QUORVEL_LIBHEIF_BIN_DIR);
    if (!RegisterComponent(L"libheif", tools) || !RegisterComponent(L"ffmpeg23", WindowsPath(QUORVEL_FFMPEG_DLL_DIR))) {
        std::printf("cannot register the components\n");
        return 1;
    }
    InstallImageFileCodecs();

    std::string bytes;
    if (!ReadFile("heif_bench.heic", bytes)) {
        if (!WriteY4m("heif_bench.y4m")) {
            std::printf("cannot write heif_bench.y4m\n");
            return 1;
        }
        std::printf("encoding heif_bench.heic with heif-enc.exe -q 90 ...\n");
        std::fflush(stdout);
        if (!RunTool(tools + L"\\heif-enc.exe",
                     {L"-q 90", CurrentFolderFile(L"heif_bench.y4m"), L"-o", CurrentFolderFile(L"heif_bench.heic")}) ||
            !ReadFile("heif_bench.heic", bytes)) {
            std::printf("heif-enc.exe failed\n");
            return 1;
        }
    }
    std::printf("heif_bench.heic: %zu bytes, %d x %d\n", bytes.size(), kWidth, kHeight);

    int32_t width = 0, height = 0;
    const double oursMs = bench::MedianMs(5, [&] {
        LMemoryReadStream* stream = new LMemoryReadStream;
        stream->SetMemory(bytes.data(), bytes.size());
        LImage image;
        ImageDecodeRequest request;
        request.InitMemory(stream, kImageFileHeif, &image);
        LNullTaskContext task;
        if (DecodeHeifWithFfmpeg(&task, request) == kTaskDone) {
            width = image.format.width;
            height = image.format.height;
        }
        stream->Release();
    });
    std::printf("%-44s %10.1f ms  (%d x %d)\n", "ours: own decoding to 32-bit BGRA", oursMs, width, height);
    if (width != kWidth || height != kHeight) {
        std::printf("own decoding failed\n");
        return 1;
    }

    if (peerMs <= 0) {
        const std::wstring output = CurrentFolderFile(L"heif_bench_peer.y4m");
        peerMs = bench::MedianMs(3, [&] {
            RunTool(tools + L"\\heif-convert.exe", {CurrentFolderFile(L"heif_bench.heic"), output});
        });
        std::printf("%-44s %10.1f ms\n", "peer: heif-convert.exe to Y4M under Wine", peerMs);
    } else {
        std::printf("%-44s %10.1f ms\n", "peer: given", peerMs);
    }
    std::printf("ours / peer: %.2f (goal: 1.2 or below)\n", oursMs / peerMs);
    return 0;
}
