// The program's side of word-interop.sh: converts LibreOffice's .doc files into text through
// ConvertDocument, and lists the tokens the reader gives for each, one line per token; the .doc with a
// floating picture also becomes .pdf, .odt and .doc.
#include "codecs/archives/ZipArchives.h"
#include "docconvert/ConvertDocument.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/tests/TokenDump.h"
#include "docconvert/word97/WordReader.h"
#include "docconvert/word97/WordWriter.h"
#include "foundation/threads/LNullTaskContext.h"
#include "testsupport/BuiltComponents.h"
#include "testsupport/ImageCodecsSession.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const bool kWordInteropCodecs = RegisterImageCodecsSession();

std::wstring WordInteropPath(const char* folder, const std::string& name)
{
    std::wstring path;
    for (const char* c = folder; *c; ++c)
        path += wchar_t(*c);
    path += L"\\";
    for (char c : name)
        path += wchar_t(c);
    return path;
}

std::string WordInteropLine(const DocToken* t)
{
    switch (t->kind) {
    case DocKind::BoldOn:
        return "BoldOn";
    case DocKind::TableBegin:
        return "TableBegin";
    case DocKind::ListItem:
        return "ListItem";
    case DocKind::HyperlinkText:
        return "HyperlinkText " + std::string(1, '"') +
               docconvert_tests::Narrow(static_cast<const TextPayload*>(t->payload)->Text()) + '"';
    case DocKind::Picture: {
        const auto* p = dynamic_cast<const PicturePayload*>(t->payload);
        std::string type;
        for (const wchar_t* c = p ? p->fileType : L""; *c; ++c)
            type += char(*c);
        char size[64] = {};
        snprintf(size, sizeof size, " %.2f x %.2f in", p ? p->width : 0.0, p ? p->height : 0.0);
        return "Picture " + type + size;
    }
    case DocKind::HyperlinkBegin: {
        const auto* link = dynamic_cast<const LinkPayload*>(t->payload);
        std::string target;
        for (const wchar_t* c = link ? link->target.Text() : L""; *c; ++c)
            target += char(*c);
        return "HyperlinkBegin " + target;
    }
    default:
        return std::to_string(t->kind);
    }
}

// Converts input to output through ConvertDocument, as the program does, and expects it to succeed.
void RunWordInteropConversion(LTaskContext& task, const std::wstring& input, const std::wstring& output)
{
    ConversionRequest* request = ConversionRequest::Create(input.c_str(), output.c_str());
    ASSERT_NE(nullptr, request);
    request->AddRef();
    int result = -1;
    ConvertDocument(&result, &task, request);
    EXPECT_EQ(0, result) << request->code;
    request->Release();
}

} // namespace

TEST(WordInterop, ConvertsForTheInteropCheck)
{
    const char* out = std::getenv("QUORVEL_WORD_INTEROP_OUT");
    if (!out || !*out)
        GTEST_SKIP() << "QUORVEL_WORD_INTEROP_OUT names the folder for word-interop.sh";
    LNullTaskContext task;
    std::string pngBytes; // the picture of LibreOffice's png.doc, written again into ours.doc
    for (const char* name : {"bold", "table", "lists", "png", "jpeg", "link", "float"}) {
        SCOPED_TRACE(name);
        const std::wstring input = WordInteropPath(out, std::string(name) + ".doc");
        const std::wstring output = WordInteropPath(out, std::string(name) + "-ours.txt");
        RunWordInteropConversion(task, input, output);

        ConvertedDocument document;
        wchar_t error[260] = {};
        EXPECT_TRUE(ReadWordDocument(error, input.c_str(), document, &task));
        const std::wstring listing = WordInteropPath(out, std::string(name) + "-tokens.txt");
        FILE* file = _wfopen(listing.c_str(), L"wb");
        ASSERT_NE(nullptr, file);
        for (const DocToken* t = document.tokens; t; t = t->next) {
            fprintf(file, "%s\n", WordInteropLine(t).c_str());
            const auto* picture = dynamic_cast<const PicturePayload*>(t->payload);
            if (picture && std::string(name) == "png" && picture->bytes)
                pngBytes.assign(reinterpret_cast<const char*>(picture->bytes), picture->byteCount);
        }
        fclose(file);
    }

    // LibreOffice's floating picture carried on by the writers that take pictures: converted to .pdf and
    // .odt as a user converts, and written again as .doc (a conversion to the same format is refused).
    ASSERT_TRUE(RegisterBuiltComponent(kInfozipComponent, QUORVEL_INFOZIP_FILE));
    for (const char* extension : {"pdf", "odt"})
        RunWordInteropConversion(task, WordInteropPath(out, "float.doc"),
                                 WordInteropPath(out, std::string("float-ours.") + extension));
    ConvertedDocument floating;
    wchar_t error[260] = {};
    EXPECT_TRUE(ReadWordDocument(error, WordInteropPath(out, "float.doc").c_str(), floating, &task));
    EXPECT_TRUE(WriteWordDocument(WordInteropPath(out, "float-again.doc").c_str(), floating, &task));

    // Our .doc, whose words the script knows: a bold word, a centred paragraph, a numbered list, and
    // LibreOffice's PNG picture, one inch wide, inside the closing paragraph.
    ConvertedDocument ours;
    docconvert_tests::DocBuilder b(ours);
    b.Text(L"Quorvel opening ").Add(DocKind::BoldOn).Text(L"Boldword").Add(DocKind::BoldOff).Text(L" plain");
    b.Add(DocKind::ParagraphEnd).Add(DocKind::AlignCenter).Text(L"Centred words").Add(DocKind::ParagraphEnd);
    b.Add(DocKind::ListBegin).Level(0, kListDecimal, L"%1.").Int(DocKind::ListLevel, 0);
    b.Add(DocKind::ListItem).Text(L"Itemone").Add(DocKind::ListItem).Text(L"Itemtwo").Add(DocKind::ListEnd);
    b.Add(DocKind::AlignLeft).Text(L"Closing ");
    ASSERT_FALSE(pngBytes.empty());
    auto* picture = new PicturePayload;
    wcscpy(picture->fileType, L"png");
    picture->width = picture->height = 1.0;
    ASSERT_TRUE(picture->SetBytes(pngBytes.data(), uint32_t(pngBytes.size())));
    b.Append(DocKind::Picture, picture);
    b.Text(L" words").Add(DocKind::ParagraphEnd);
    EXPECT_TRUE(WriteWordDocument(WordInteropPath(out, "ours.doc").c_str(), ours, &task));

    // The same words as PDF, through the conversion a user runs on that .doc.
    const std::wstring doc = WordInteropPath(out, "ours.doc");
    const std::wstring pdf = WordInteropPath(out, "ours.pdf");
    RunWordInteropConversion(task, doc, pdf);
}
