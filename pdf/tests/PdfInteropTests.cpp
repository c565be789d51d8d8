// Lists what the reader finds in the files of other producers, for the pdf_structure_interop script to
// compare with pdfinfo and qpdf: pages with boxes and rotation, and the objects 1 to 60.
#include "codecs/libraries/ZlibLibrary.h"
#include "foundation/text/StringConvert.h"
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfStream.h"
#include "testsupport/BuiltZlibLookup.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

void PutNumber(std::string& out, double value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.6g", value);
    out += text;
}

void PutHex(std::string& out, const std::string& bytes)
{
    static const char kDigits[] = "0123456789abcdef";
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
}

// The object as JSON: names {"n": hex}, strings {"s": hex}, references {"r": [n, g]}, streams
// {"stream": dictionary}, dictionaries {"d": {hex key: value}}, arrays, numbers, booleans and null.
void PutObject(std::string& out, PdfObject* object, int depth)
{
    if (!object || depth > 40) {
        out += "null";
        return;
    }
    switch (object->Kind()) {
    case kPdfInteger:
        out += std::to_string(static_cast<PdfInteger*>(object)->value);
        break;
    case kPdfReal:
        PutNumber(out, static_cast<PdfReal*>(object)->value);
        break;
    case kPdfBoolean:
        out += static_cast<PdfBoolean*>(object)->value ? "true" : "false";
        break;
    case kPdfName:
    case kPdfString:
        out += object->Kind() == kPdfName ? "{\"n\":\"" : "{\"s\":\"";
        PutHex(out, static_cast<PdfString*>(object)->Bytes());
        out += "\"}";
        break;
    case kPdfReference:
        out += "{\"r\":[" + std::to_string(object->number) + "," + std::to_string(object->generation) + "]}";
        break;
    case kPdfArray: {
        auto* array = static_cast<PdfArray*>(object);
        out += "[";
        for (int32_t i = 0; i < array->Count(); ++i) {
            if (i)
                out += ",";
            PutObject(out, array->Peek(i), depth + 1);
        }
        out += "]";
        break;
    }
    case kPdfStream:
        out += "{\"stream\":";
        PutObject(out, static_cast<PdfStream*>(object)->dictionary.Get(), depth + 1);
        out += "}";
        break;
    case kPdfDictionary: {
        out += "{\"d\":{";
        bool first = true;
        for (const auto& entry : static_cast<PdfDictionary*>(object)->Entries()) {
            if (!first)
                out += ",";
            first = false;
            out += "\"";
            PutHex(out, entry.first);
            out += "\":";
            PutObject(out, entry.second.value.Get(), depth + 1);
        }
        out += "}}";
        break;
    }
    default:
        out += "null";
        break;
    }
}

void PutBox(std::string& out, const char* name, const PdfPageGeometry& geometry)
{
    const PdfRect* box = geometry.GetBox(name);
    out += std::string("\"") + name + "\":";
    if (!box) {
        out += "null,";
        return;
    }
    out += "[";
    const double values[4] = {box->left, box->bottom, box->right, box->top};
    for (int i = 0; i < 4; ++i) {
        if (i)
            out += ",";
        PutNumber(out, values[i]);
    }
    out += "],";
}

std::wstring Widen(const std::string& text)
{
    LString wide;
    wide.AssignUtf8(text.c_str());
    return wide.Text();
}

} // namespace

TEST(PdfInterop, ListsFilesForPeers)
{
    const char* folder = std::getenv("QUORVEL_PDF_INTEROP_DIR");
    if (!folder || !folder[0])
        GTEST_SKIP() << "QUORVEL_PDF_INTEROP_DIR is not set";
    InstallBuiltZlibLookup();
    ASSERT_NE(nullptr, PdfZlib());
    // manifest.txt: one file a line, "name<TAB>password<TAB>required permissions".
    std::ifstream manifest(std::string(folder) + "\\manifest.txt");
    ASSERT_TRUE(manifest.good());
    std::string line;
    int index = 0;
    while (std::getline(manifest, line)) {
        ++index;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream fields(line);
        std::string name, password, permissions;
        std::getline(fields, name, '\t');
        std::getline(fields, password, '\t');
        std::getline(fields, permissions, '\t');
        if (name.empty())
            continue;
        if (password == "-")
            password.clear();
        LNullTaskContext task;
        LPDFDocument document;
        const int result =
                document.Open(task, Widen(std::string(folder) + "\\" + name).c_str(),
                              static_cast<uint32_t>(std::atoi(permissions.c_str())), Widen(password).c_str());
        std::string out = "{\"result\":" + std::to_string(result) +
                          ",\"owner\":" + (document.File() && document.File()->IsOwner() ? "true" : "false") +
                          ",\"error\":\"";
        PutHex(out, LUtf8Text(document.ErrorText()).text);
        out += "\",\"pages\":[";
        for (int32_t i = 0; result == 0 && i < document.PageCount(); ++i) {
            PdfPageGeometry geometry;
            ReadPageGeometry(geometry, document.Page(i));
            out += i ? ",{" : "{";
            for (const char* box : {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"})
                PutBox(out, box, geometry);
            out += "\"Rotate\":" + std::to_string(geometry.rotation) + "}";
        }
        out += "],\"objects\":{";
        for (int32_t number = 1; result == 0 && number <= 60; ++number) {
            PdfObjectPtr object = document.File()->ResolveAny(number, 0);
            if (!object)
                continue;
            out += number > 1 && out.back() != '{' ? ",\"" : "\"";
            out += std::to_string(number) + "\":";
            PutObject(out, object.Get(), 0);
        }
        out += "}}\n";
        // One answer a line of the manifest, as a file may be opened with several passwords.
        std::ofstream(std::string(folder) + "\\" + std::to_string(index) + ".json", std::ios::binary) << out;
    }
}
