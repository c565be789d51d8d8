// Times the XML and JSON readers on documents of several megabytes, in MB/s of input, and measures the
// peak working set of loading the XML document in a fresh process, per input byte.
//   markup_bench [--xml-peer-ms T] [--xml-peer-peak B] [--xml-tree-peer-ms T] [--json-peer-ms T]
//                [file.xml file.json]
// Without files it writes a generated document pair, "markup_bench.xml" and "markup_bench.json", into
// the current folder and reads those, so that a native reader can be timed on the very same files:
//   xmllint --stream --noout markup_bench.xml (its time in ms goes to --xml-peer-ms), and
//   python3 -c "import json,sys,time; d=open('markup_bench.json','rb').read(); t=time.perf_counter();
//               json.loads(d); print((time.perf_counter()-t)*1e3)" (its time goes to --json-peer-ms).
//   The peer's peak (B, bytes per input byte) is xmllint building the tree: the maximum resident size of
//   `/usr/bin/time -f %M xmllint --noout markup_bench.xml` less that of a one-element document, in KB,
//   times 1024 divided by the file's size. The process's first document is printed beside xmllint building
//   the tree in a fresh process (--xml-tree-peer-ms, the milliseconds of `xmllint --noout markup_bench.xml`
//   less those of a one-element document).
// A peer's time is printed as MB/s beside each line with the ratio of ours to it. The XML document is
// parsed the same way from memory and from the file: keeping all whitespace, as loading a file does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <string>

#include <windows.h>
#include <psapi.h>

#include "BenchHarness.h"
#include "foundation/markup/LJsonValue.h"
#include "foundation/markup/LXmlNode.h"
#include "foundation/text/StringConvert.h"
#include "foundation/files/TextFile.h"

namespace {

// An SVG-like drawing: groups of shapes with attributes, some text and entities.
std::string MakeXml(int groups)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg width=\"800\" height=\"600\">\n";
    char line[512];
    for (int g = 0; g < groups; ++g) {
        std::snprintf(line, sizeof(line), "  <g id=\"group%d\" transform=\"translate(%d,%d)\">\n", g, g % 97, g % 89);
        xml += line;
        for (int i = 0; i < 8; ++i) {
            std::snprintf(line, sizeof(line),
                          "    <path d=\"M %d %d L %d %d C 1.5 2.5 3.5 4.5 %d %d Z\" fill=\"#%06x\" "
                          "stroke-width=\"%d.25\"/>\n",
                          i, g, i * 3, g * 2, i + g, i * g % 1000, (g * 2654435761u + i) & 0xFFFFFF, i);
            xml += line;
        }
        std::snprintf(line, sizeof(line), "    <text x=\"%d\">Caf\xC3\xA9 &amp; label %d &lt;%d&gt;</text>\n  </g>\n",
                      g, g, g);
        xml += line;
    }
    return xml + "</svg>\n";
}

// A web-service answer: an array of records with strings, numbers, booleans and nested objects.
std::string MakeJson(int records)
{
    std::string json = "{\"cursor\": \"AAAB\", \"has_more\": false, \"entries\": [\n";
    char line[512];
    for (int r = 0; r < records; ++r) {
        std::snprintf(line, sizeof(line),
                      "  {\"name\": \"m_photo%d.jpg\", \"id\": \"id:%08x\", \"size\": %d, \"ratio\": %d.%03d, "
                      "\"shared\": %s, \"path\": \"/Pictures/Caf\\u00e9/m_photo%d.jpg\", "
                      "\"meta\": {\"w\": %d, \"h\": %d, \"tags\": [\"a\", \"b\\n\", null]}}%s\n",
                      r, r * 2654435761u, r * 37, r % 10, r % 1000, r % 3 ? "true" : "false", r, r % 4000, r % 3000,
                      r + 1 < records ? "," : "");
        json += line;
    }
    return json + "]}\n";
}

bool WriteFileBytes(const char* path, const std::string& bytes)
{
    FILE* file = std::fopen(path, "wb");
    if (!file)
        return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

std::string ReadFileBytes(const char* path)
{
    std::string bytes;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return bytes;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.append(chunk, n);
    std::fclose(file);
    return bytes;
}

// Prints the peer's throughput on the same input and the ratio of ours to it, when a peer time is known.
void ReportPeer(const char* peer, double peerMs, double ourMs, double bytes)
{
    if (peerMs <= 0)
        return;
    std::printf("%-40s %10.3f ms  %9.1f MB/s  (ours / peer: %.2f)\n", peer, peerMs, bytes / (peerMs * 1000.0),
                peerMs / ourMs);
    std::fflush(stdout);
}

// Medians of repetitions runs of a and of b taken in turns (a, b, a, b...), after one untimed run of each.
void AlternateMedians(int repetitions, const std::function<void()>& a, const std::function<void()>& b, double& aMs,
                      double& bMs)
{
    a();
    b();
    std::vector<double> aTimes, bTimes;
    for (int i = 0; i < repetitions; ++i) {
        for (int which = 0; which < 2; ++which) {
            auto start = std::chrono::steady_clock::now();
            (which ? b : a)();
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            (which ? bTimes : aTimes).push_back(ms);
        }
    }
    std::sort(aTimes.begin(), aTimes.end());
    std::sort(bTimes.begin(), bTimes.end());
    aMs = aTimes[aTimes.size() / 2];
    bMs = bTimes[bTimes.size() / 2];
}

void PrintLine(const char* name, double ms, double bytes)
{
    std::printf("%-40s %10.3f ms  %9.1f MB/s\n", name, ms, bytes / (ms * 1000.0));
    std::fflush(stdout);
}

// The child's part of the peak measure: loads the document once in this fresh process and prints the
// growth of its peak working set over the working set before the load, per input byte.
int MeasurePeak(const char* path)
{
    wchar_t widePath[260];
    Utf8ToWidePath(path, widePath);
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    if (!GetFileAttributesExW(widePath, GetFileExInfoStandard, &data))
        return 1;
    PROCESS_MEMORY_COUNTERS before = {};
    PROCESS_MEMORY_COUNTERS after = {};
    before.cb = after.cb = sizeof(PROCESS_MEMORY_COUNTERS);
    GetProcessMemoryInfo(GetCurrentProcess(), &before, sizeof(before));
    LXmlNode doc;
    wchar_t error[260];
    doc.LoadFromFile(widePath, error);
    bench::KeepAlive(doc.firstChild);
    GetProcessMemoryInfo(GetCurrentProcess(), &after, sizeof(after));
    double grown = double(after.PeakWorkingSetSize) - double(before.WorkingSetSize);
    std::printf("%-40s %10.2f bytes per input byte (%.1f MB)\n", "LXmlNode::LoadFromFile, peak working set",
                grown / double(data.nFileSizeLow), grown / 1e6);
    std::fflush(stdout);
    return 0;
}

// Runs this program again to measure the peak of one load in a process of its own.
void RunPeakChild(const char* path)
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    wchar_t widePath[260];
    Utf8ToWidePath(path, widePath);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --peak \"" + widePath + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process))
        return;
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--peak") == 0)
        return MeasurePeak(argv[2]);
    const char* xmlPath = "markup_bench.xml";
    const char* jsonPath = "markup_bench.json";
    double xmlPeerMs = 0, jsonPeerMs = 0, xmlPeerPeak = 0, xmlTreePeerMs = 0;
    const char* files[2] = {};
    int fileCount = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--xml-peer-ms") == 0 && i + 1 < argc)
            xmlPeerMs = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--xml-peer-peak") == 0 && i + 1 < argc)
            xmlPeerPeak = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--xml-tree-peer-ms") == 0 && i + 1 < argc)
            xmlTreePeerMs = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "--json-peer-ms") == 0 && i + 1 < argc)
            jsonPeerMs = std::atof(argv[++i]);
        else if (fileCount < 2)
            files[fileCount++] = argv[i];
    }
    if (fileCount == 2) {
        xmlPath = files[0];
        jsonPath = files[1];
    } else if (!WriteFileBytes(xmlPath, MakeXml(12000)) || !WriteFileBytes(jsonPath, MakeJson(40000))) {
        std::printf("cannot write the documents\n");
        return 1;
    }
    RunPeakChild(xmlPath);
    if (xmlPeerPeak > 0)
        std::printf("%-40s %10.2f bytes per input byte\n", "  peer (xmllint building the tree)", xmlPeerPeak);
    std::string xml = ReadFileBytes(xmlPath);
    std::string json = ReadFileBytes(jsonPath);
    std::printf("XML %s: %.1f MB, JSON %s: %.1f MB\n\n", xmlPath, xml.size() / 1e6, jsonPath, json.size() / 1e6);

    wchar_t widePath[260];
    Utf8ToWidePath(xmlPath, widePath);
    LString wide;
    wide.AssignUtf8(xml.c_str());
    {
        // The process's first document also pays for first touching the memory of its tree.
        auto start = std::chrono::steady_clock::now();
        LXmlNode doc;
        wchar_t error[260];
        doc.LoadFromFile(widePath, error);
        bench::KeepAlive(doc.firstChild);
        const double firstMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        PrintLine("LXmlNode::LoadFromFile, first document", firstMs, double(xml.size()));
        ReportPeer("  peer (xmllint building the tree)", xmlTreePeerMs, firstMs, double(xml.size()));
    }
    // File and memory runs alternate, so that a change of the machine's load touches both alike.
    double fileMs = 0, memoryMs = 0, utf8Ms = 0;
    AlternateMedians(
            9,
            [&] {
                LXmlNode doc;
                wchar_t error[260];
                doc.LoadFromFile(widePath, error);
                bench::KeepAlive(doc.firstChild);
            },
            [&] {
                LXmlNode doc;
                doc.keepWhitespace = 1;
                wchar_t error[260];
                doc.Parse(wide.Text(), error);
                bench::KeepAlive(doc.firstChild);
            },
            fileMs, memoryMs);
    utf8Ms = bench::Report("LXmlNode::ParseUtf8 (bytes in memory)", 9, double(xml.size()), [&] {
        LXmlNode doc;
        doc.keepWhitespace = 1;
        wchar_t error[260];
        doc.ParseUtf8(xml.c_str(), error);
        bench::KeepAlive(doc.firstChild);
    });
    ReportPeer("  peer (xmllint)", xmlPeerMs, utf8Ms, double(xml.size()));
    PrintLine("LXmlNode::LoadFromFile", fileMs, double(xml.size()));
    ReportPeer("  peer (xmllint)", xmlPeerMs, fileMs, double(xml.size()));
    PrintLine("LXmlNode::Parse (text in memory)", memoryMs, double(xml.size()));
    ReportPeer("  peer (xmllint)", xmlPeerMs, memoryMs, double(xml.size()));
    std::printf("%-40s %10.2f\n", "  file time / memory time", fileMs / memoryMs);
    double ms = 0;
    ms = bench::Report("LJsonValue::ParseUtf8", 7, double(json.size()), [&] {
        LJsonValue value;
        value.ParseUtf8(nullptr, json.c_str(), false);
        bench::KeepAlive(value.members);
    });
    ReportPeer("  peer (json.loads)", jsonPeerMs, ms, double(json.size()));
    ms = bench::Report("LJsonValueA::ParseUtf8", 7, double(json.size()), [&] {
        LJsonValueA value;
        value.ParseUtf8(nullptr, json.c_str());
        bench::KeepAlive(value.members);
    });
    ReportPeer("  peer (json.loads)", jsonPeerMs, ms, double(json.size()));
    return 0;
}
