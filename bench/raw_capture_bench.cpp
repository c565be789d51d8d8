// Times the capture of a RAW converter's standard output (CaptureChildOutput, which polls so that a stop
// request is seen) against the fastest capture possible, blocking reads of 64 KB until the end of the
// pipe, on the same child: the codecs tests' stand-in converter writing a 4000 x 3000 P6 picture
// (36 MB) as fast as it can.
//   scripts/build.sh x64 raw_capture_bench && scripts/wine-exec.sh build/x64/bench/raw_capture_bench.exe
#include "BenchHarness.h"

#include "codecs/raw/CameraRawDecoder.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/TempNames.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/streams/LMemoryWriteStream.h"
#include "foundation/system/ChildProcessPipes.h"
#include "foundation/threads/LNullTaskContext.h"

#include <windows.h>

#include <string>
#include <vector>

// Set by the build when the codecs tests (and with them the stand-in) are built.
#ifndef QUORVEL_TOOL_STANDIN
#define QUORVEL_TOOL_STANDIN ""
#endif

namespace {

std::wstring WinePath(const char* path)
{
    std::wstring out = L"Z:";
    for (const char* c = path; *c; ++c)
        out += *c == '/' ? L'\\' : wchar_t(static_cast<unsigned char>(*c));
    return out;
}

} // namespace

int main()
{
    wchar_t folder[MAX_PATH];
    if (!CreateUniqueTempFolder(folder))
        return 1;
    const std::wstring converter = std::wstring(folder) + L"\\converter.exe";
    const std::wstring input = std::wstring(folder) + L"\\input.raw";
    if (!CopyFileW(WinePath(QUORVEL_TOOL_STANDIN).c_str(), converter.c_str(), FALSE)) {
        std::printf("the stand-in converter %s is missing: build codecs_tests first\n", QUORVEL_TOOL_STANDIN);
        return 1;
    }
    HANDLE file = CreateFileW(input.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, "BIG", 3, &written, nullptr);
    CloseHandle(file);
    const std::wstring commandLine = L"\"" + converter + L"\" -c -w \"" + input + L"\"";
    const double bytes = 4000.0 * 3000 * 3;

    const double peer = bench::Report("blocking 64 KB reads (peer)", 5, bytes, [&] {
        ChildProcessPipes child;
        if (!StartProcessWithOutputPipe(child, commandLine.c_str()))
            return;
        std::vector<char> out;
        out.reserve(size_t(bytes) + 64);
        std::vector<char> block(65536);
        DWORD read = 0;
        while (ReadFile(child.output, block.data(), DWORD(block.size()), &read, nullptr) && read > 0)
            out.insert(out.end(), block.data(), block.data() + read);
        bench::KeepAlive(out.size());
        WaitForSingleObject(child.process, INFINITE);
        child.Close();
    });
    const double ours = bench::Report("CaptureChildOutput", 5, bytes, [&] {
        ChildProcessPipes child;
        if (!StartProcessWithOutputPipe(child, commandLine.c_str()))
            return;
        LBuffer out;
        LMemoryWriteStream* sink = new LMemoryWriteStream;
        sink->Attach(out);
        LNullTaskContext task;
        CaptureChildOutput(&task, child.process, child.output, *sink);
        sink->Release();
        bench::KeepAlive(out.size);
        WaitForSingleObject(child.process, INFINITE);
        child.Close();
    });
    std::printf("ours / peer: %.2f\n", ours / peer);
    DeleteFolderRecursive(folder);
    return 0;
}
