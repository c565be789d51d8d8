// Transfer rates of the network client on the loopback fake (testsupport/tls-fake.py): 200 MB down
// over HTTP and over TLS into a file, and 100 MB up from a file, each beside curl's time on the same
// server (bench/net-transfer-bench.sh times curl and passes its figures).
// Usage: bench/net-transfer-bench.sh   (after scripts/build.sh x64 net_transfer_bench)
#include "BenchHarness.h"

#include "net/HttpClient.h"
#include "net/WebRequests.h"

#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/TlsFakeServer.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    TlsFakeServer fake;
    if (!fake.Available()) {
        std::printf("net_transfer_bench: run through bench/net-transfer-bench.sh (no fake server)\n");
        return 1;
    }
    TrustedTestRoot root(fake);
    const double downBytes = 200.0 * 1024 * 1024;
    const double upBytes = 100.0 * 1024 * 1024;
    const std::string plain = "http://127.0.0.1:" + std::to_string(fake.Port("plain"));
    const std::string good = "https://localhost:" + std::to_string(fake.Port("good"));
    const std::string size = "/file?n=" + std::to_string(static_cast<long long>(downBytes));
    const std::string target = fake.PathOf("fake\\download.bin");
    const std::wstring targetWide(target.begin(), target.end());
    const std::string upload = fake.PathOf("upload.bin");
    const std::wstring uploadWide(upload.begin(), upload.end());
    LNullTaskContext task;
    int failures = 0;
    auto run = [&](const char* name, double bytes, double peerMs, const std::function<int()>& body) {
        const double ms = bench::BestMs(3, [&] { failures += body() != kNetDone; });
        std::printf("%-28s %9.1f ms %8.1f MB/s", name, ms, bytes / (1024.0 * 1024.0) / (ms / 1000.0));
        bench::EndLineWithPeer("curl", peerMs, ms);
    };
    run("download 200 MB over HTTP", downBytes, bench::Option(argc, argv, "--curl-http-ms"),
        [&] { return DownloadHttpFile(task, (plain + size).c_str(), targetWide.c_str(), false); });
    run("download 200 MB over TLS", downBytes, bench::Option(argc, argv, "--curl-tls-ms"),
        [&] { return DownloadHttpsFile(task, (good + size).c_str(), targetWide.c_str(), false); });
    run("upload 100 MB over HTTP", upBytes, bench::Option(argc, argv, "--curl-upload-ms"), [&] {
        LByteString answer;
        return HttpsBodyRequest(task, "PUT", (plain + "/upload").c_str(), nullptr, nullptr, uploadWide.c_str(), nullptr,
                                &answer, "application/octet-stream");
    });
    DeleteFileW(targetWide.c_str());
    if (failures)
        std::printf("net_transfer_bench: %d transfers failed\n", failures);
    return failures ? 1 : 0;
}
