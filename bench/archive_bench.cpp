// Times the zlib binding's inflate loop and the ZIP archive tools on inputs that bench/archive-bench.sh
// makes, beside the native peers' figures that the script measures on the same inputs and passes on:
//   archive_bench.exe <folder> <python zlib.decompress ms> <zip -7 ms> <unzip ms>
// <folder> holds data.zlib (100 MB inflated) and files/ (the files to archive).
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "codecs/archives/ZipArchives.h"
#include "codecs/libraries/ZlibLibrary.h"
#include "foundation/files/FolderTree.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/BuiltComponents.h"

namespace {

std::string ReadAll(const std::wstring& path)
{
    std::string bytes;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    LARGE_INTEGER size;
    GetFileSizeEx(file, &size);
    bytes.resize(size_t(size.QuadPart));
    DWORD read = 0;
    ReadFile(file, bytes.data(), DWORD(bytes.size()), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

void PrintPair(const char* name, double ours, double peer, const char* peerName)
{
    std::printf("%-28s ours %9.1f ms   %-22s %9.1f ms   ratio %.2f\n", name, ours, peerName, peer,
                peer > 0 ? ours / peer : 0.0);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5) {
        std::printf("usage: archive_bench <folder> <python ms> <zip ms> <unzip ms> (run bench/archive-bench.sh)\n");
        return 2;
    }
    std::wstring folder(argv[1], argv[1] + strlen(argv[1]));
    const double pythonMs = atof(argv[2]);
    const double zipMs = atof(argv[3]);
    const double unzipMs = atof(argv[4]);
    if (!RegisterBuiltComponent(kZlibComponent, QUORVEL_ZLIB_FILE) ||
        !RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE)) {
        std::printf("cannot register the components\n");
        return 1;
    }

    ZlibLibrary library;
    const std::string input = ReadAll(folder + L"\\data.zlib");
    if (!library.Load() || input.empty()) {
        std::printf("no zlib component or no data.zlib\n");
        return 1;
    }
    // python's figure is its best of five runs, each into a new output; ours the same, first into a new
    // buffer per call, then into one buffer kept from call to call (as a reader inflating stream after
    // stream does), whose block is written again instead of fresh pages.
    uint32_t outputSize = 0;
    const double inflateMs = bench::BestMs(5, [&] {
        LBuffer out;
        LNullTaskContext task;
        uint32_t length = uint32_t(input.size());
        int result = -1;
        InflateToBuffer(out, library, result, task, reinterpret_cast<const uint8_t*>(input.data()), length, false);
        outputSize = result == 0 ? out.size : 0;
    });
    std::printf("inflated %u bytes from %zu\n", outputSize, input.size());
    PrintPair("inflate (new buffer)", inflateMs, pythonMs, "python3 zlib.decompress");
    LBuffer kept;
    const double reusedMs = bench::BestMs(5, [&] {
        LNullTaskContext task;
        uint32_t length = uint32_t(input.size());
        int result = -1;
        InflateToBuffer(kept, library, result, task, reinterpret_cast<const uint8_t*>(input.data()), length, false);
        outputSize = result == 0 ? kept.size : 0;
    });
    std::printf("inflated %u bytes from %zu\n", outputSize, input.size());
    PrintPair("inflate (buffer kept)", reusedMs, pythonMs, "python3 zlib.decompress");

    // The same files the script archives with zip -7, added one call each as the program does.
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\files\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files.push_back(folder + L"\\files\\" + data.cFileName);
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    const std::wstring archive = folder + L"\\ours.zip";
    const std::wstring root = folder + L"\\files";
    bool added = true;
    const double ourZipMs = bench::BestMs(
            3, [&] { DeleteFileW(archive.c_str()); },
            [&] {
                for (const std::wstring& file : files) {
                    int code = -1;
                    added = AddFileToZip(archive.c_str(), root.c_str(), file.c_str(), code, nullptr) && added;
                }
            });
    std::printf("%zu files added: %s\n", files.size(), added ? "yes" : "FAILED");
    PrintPair("zip (level 7)", ourZipMs, zipMs, "zip -7");

    const std::wstring target = folder + L"\\ours-out";
    bool extracted = true;
    const double ourUnzipMs = bench::BestMs(
            3, [&] { DeleteFolderRecursive(target.c_str()); },
            [&] { extracted = ExtractAllZipEntries(archive.c_str(), target.c_str()) && extracted; });
    std::printf("extracted: %s\n", extracted ? "yes" : "FAILED");
    PrintPair("unzip", ourUnzipMs, unzipMs, "unzip");
    RemoveComponent(kZlibComponent);
    RemoveComponent(kInfozipComponent);
    return 0;
}
