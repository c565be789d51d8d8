// Times the XML and JSON readers on documents of several megabytes, in MB/s of input.
//   markup_bench [file.xml file.json]
// Without arguments it writes a generated document pair, "markup_bench.xml" and "markup_bench.json",
// into the current folder and reads those, so that `xmllint --noout` and `jq -c .` can be timed on the
// very same files.
#include <cstdio>
#include <string>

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

} // namespace

int main(int argc, char** argv)
{
    const char* xmlPath = "markup_bench.xml";
    const char* jsonPath = "markup_bench.json";
    if (argc >= 3) {
        xmlPath = argv[1];
        jsonPath = argv[2];
    } else if (!WriteFileBytes(xmlPath, MakeXml(12000)) || !WriteFileBytes(jsonPath, MakeJson(40000))) {
        std::printf("cannot write the documents\n");
        return 1;
    }
    std::string xml = ReadFileBytes(xmlPath);
    std::string json = ReadFileBytes(jsonPath);
    std::printf("XML %s: %.1f MB, JSON %s: %.1f MB\n\n", xmlPath, xml.size() / 1e6, jsonPath, json.size() / 1e6);

    wchar_t widePath[260];
    Utf8ToWidePath(xmlPath, widePath);
    bench::Report("LXmlNode::LoadFromFile", 7, double(xml.size()), [&] {
        LXmlNode doc;
        wchar_t error[260];
        doc.LoadFromFile(widePath, error);
        bench::KeepAlive(doc.firstChild);
    });
    LString wide;
    wide.AssignUtf8(xml.c_str());
    bench::Report("LXmlNode::Parse (text in memory)", 7, double(xml.size()), [&] {
        LXmlNode doc;
        wchar_t error[260];
        doc.Parse(wide.Text(), error);
        bench::KeepAlive(doc.firstChild);
    });
    bench::Report("LJsonValue::ParseUtf8", 7, double(json.size()), [&] {
        LJsonValue value;
        value.ParseUtf8(nullptr, json.c_str(), false);
        bench::KeepAlive(value.members);
    });
    bench::Report("LJsonValueA::ParseUtf8", 7, double(json.size()), [&] {
        LJsonValueA value;
        value.ParseUtf8(nullptr, json.c_str());
        bench::KeepAlive(value.members);
    });
    return 0;
}
