// The document converter's remote pictures through the network client the shell installs: what a
// loopback server answers becomes a picture only when the answer is whole, within the size and time
// limits, and only when the request allows fetching.
#include "shell/diagnostics/NetworkStartup.h"

#include "docconvert/ConvertDocument.h"
#include "docconvert/DocumentModel.h"
#include "docconvert/html/HtmlReader.h"
#include "foundation/memory/LBuffer.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "net/HttpsRequests.h"
#include "net/NetTransport.h"
#include "net/WebTransfers.h"
#include "testsupport/LoopbackServer.h"
#include "testsupport/NetEnvironmentDouble.h"
#include "testsupport/ScratchFolder.h"
#include "testsupport/StoppedTaskContext.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

// A 2 x 1 PNG (red, blue): its chunk lengths put zero bytes near the start.
const std::string& TwoPixelPng()
{
    static const std::string png(
            "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x02"
            "\x00\x00\x00\x7b\x40\xe8\xdd\x00\x00\x00\x0d\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\x00\x04\xff\x01\x07\x00"
            "\x01\xff\xe2\x23\x9e\x59\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
            70);
    return png;
}

std::string PngHeaders(const char* extra = "")
{
    return std::string("HTTP/1.0 200 OK\r\nContent-Type: image/png\r\n") + extra;
}

// Puts the client behind the converter's fetch for the test, and the stand-ins back afterwards.
class RemotePictureFetchTest : public ScratchFolderTest {
protected:
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        m_get = SetHttpGetFunction(nullptr);
        m_upload = SetDumpUploadFunction(nullptr);
        m_request = SetHttpsRequestFunction(nullptr);
        InstallNetTransport();
        m_fetch = SetHtmlPictureFetch(&FetchRemotePicture);
    }
    void TearDown() override
    {
        SetHtmlPictureFetch(m_fetch);
        SetHttpGetFunction(m_get);
        SetDumpUploadFunction(m_upload);
        SetHttpsRequestFunction(m_request);
        ScratchFolderTest::TearDown();
    }

    static std::string Url(const LoopbackServer& server, const char* path = "/p.png")
    {
        return "http://127.0.0.1:" + std::to_string(server.Port()) + path;
    }
    // The bytes of every picture the reader made of one img naming url.
    static std::vector<std::string> PicturesOf(const std::string& url, bool fetch)
    {
        const std::string html = "<p><img src=\"" + url + "\"></p>";
        ConvertedDocument document;
        LNullTaskContext task;
        HtmlReadOptions options;
        options.fetchRemotePictures = fetch;
        EXPECT_TRUE(ReadHtmlBytes(reinterpret_cast<const uint8_t*>(html.data()), html.size(), L"", L".html", document,
                                  &task, options));
        std::vector<std::string> pictures;
        for (const DocToken* token = document.tokens; token; token = token->next) {
            const auto* picture = dynamic_cast<const PicturePayload*>(token->payload);
            LBuffer bytes;
            if (token->kind == DocKind::Picture && picture && picture->CopyBytes(bytes))
                pictures.emplace_back(reinterpret_cast<const char*>(bytes.data), bytes.size);
        }
        return pictures;
    }

    NetEnvironmentDouble m_names;
    HttpGetFunction m_get = nullptr;
    DumpUploadFunction m_upload = nullptr;
    HttpsRequestFunction m_request = nullptr;
    HtmlPictureFetch m_fetch = nullptr;
};

TEST_F(RemotePictureFetchTest, OnlyWholeAnswersBecomePictures)
{
    const std::string& png = TwoPixelPng();
    struct Case {
        const char* name;
        std::string answer;
        bool picture; // the picture's bytes are exactly the PNG's
    };
    const Case cases[] = {
            {"zero bytes in the body", PngHeaders("Content-Length: 70\r\n\r\n") + png, true},
            {"no length, the body ends at the close", PngHeaders("\r\n") + png, true},
            {"bytes behind the length are not the body", PngHeaders("Content-Length: 70\r\n\r\n") + png + "junk", true},
            {"headers ended by LF alone", "HTTP/1.0 200 OK\nContent-Type: image/png\n\n" + png, true},
            {"length above the body", PngHeaders("Content-Length: 900\r\n\r\n") + png, false},
            {"short body", PngHeaders("\r\n") + png.substr(0, 40), false},
            {"no headers", png, false},
            {"not found", "HTTP/1.0 404 Not Found\r\nContent-Type: image/png\r\n\r\n" + png, false},
            {"not a picture", "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html></html>", false},
    };
    for (const Case& c : cases) {
        LoopbackServer server([&](LoopbackPeer& peer) {
            peer.ReadRequest();
            peer.Send(c.answer);
        });
        const std::vector<std::string> pictures = PicturesOf(Url(server), true);
        if (c.picture) {
            ASSERT_EQ(pictures.size(), 1u) << c.name;
            EXPECT_EQ(pictures[0], png) << c.name;
        } else {
            EXPECT_TRUE(pictures.empty()) << c.name;
        }
        // One GET each, whatever came back.
        ASSERT_EQ(server.Requests().size(), 1u) << c.name;
        EXPECT_EQ(server.Requests()[0].compare(0, 18, "GET /p.png HTTP/1."), 0) << c.name;
    }
    // With the request's field off nothing is asked for.
    LoopbackServer server([&](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send(PngHeaders("\r\n") + png);
    });
    EXPECT_TRUE(PicturesOf(Url(server), false).empty());
    EXPECT_EQ(server.Connections(), 0);
}

TEST_F(RemotePictureFetchTest, BodiesOverTheLimitAreRefused)
{
    const std::string& png = TwoPixelPng();
    // A picture one byte over 20 MB (a PNG padded behind its end) gives nothing.
    const std::string padded = png + std::string(kHtmlPictureMaxBytes + 1 - png.size(), '\0');
    LoopbackServer big([&](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send(PngHeaders("\r\n") + padded);
    });
    EXPECT_TRUE(PicturesOf(Url(big), true).empty());
    EXPECT_EQ(big.Connections(), 1);
    // The limit itself: a body of exactly maxBytes passes, one byte more fails.
    LoopbackServer small([&](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send(PngHeaders("\r\n") + png);
    });
    LNullTaskContext task;
    std::string answer;
    EXPECT_EQ(FetchRemotePicture(&task, Url(small).c_str(), 70, 10000, answer), 0);
    EXPECT_EQ(answer, PngHeaders("\r\n") + png);
    EXPECT_EQ(FetchRemotePicture(&task, Url(small).c_str(), 69, 10000, answer), 2);
    EXPECT_TRUE(answer.empty());
    // Only http and https addresses are asked for.
    EXPECT_EQ(FetchRemotePicture(&task, "ftp://127.0.0.1/p.png", 70, 10000, answer), 2);
    EXPECT_EQ(FetchRemotePicture(&task, "file:///C:/p.png", 70, 10000, answer), 2);
    EXPECT_EQ(small.Connections(), 2);
}

TEST_F(RemotePictureFetchTest, SlowServersAndStopsEndTheFetch)
{
    // The server trickles its answer a byte at a time for as long as the client listens: no single
    // receive ever waits long, so only the fetch's own time limit ends it.
    LoopbackServer slow([](LoopbackPeer& peer) {
        peer.ReadRequest();
        if (!peer.Send(PngHeaders("\r\n")))
            return;
        while (peer.Send(std::string(1, 'x')))
            Sleep(50);
    });
    LNullTaskContext task;
    std::string answer;
    EXPECT_EQ(FetchRemotePicture(&task, Url(slow).c_str(), kHtmlPictureMaxBytes, 700, answer), 2);
    EXPECT_TRUE(answer.empty());
    // A stop of the caller's task is a stop, not a failure.
    StoppedContext stopped;
    EXPECT_EQ(FetchRemotePicture(&stopped, Url(slow).c_str(), kHtmlPictureMaxBytes, 10000, answer), 1);
}

TEST_F(RemotePictureFetchTest, ConversionCarriesARemotePictureWhenTheRequestAllowsIt)
{
    const std::string& png = TwoPixelPng();
    LoopbackServer server([&](LoopbackPeer& peer) {
        peer.ReadRequest();
        peer.Send(PngHeaders("Content-Length: 70\r\n\r\n") + png);
    });
    const std::wstring input = WriteScratchFile(L"remote.html", "<html><body><p>Before <img src=\"" + Url(server) +
                                                                        "\"> after</p></body></html>\n");
    auto convert = [&](const wchar_t* name, bool fetch) {
        const std::wstring output = PathOf(name);
        ConversionRequest* request = ConversionRequest::Create(input.c_str(), output.c_str());
        EXPECT_EQ(request->fetchRemotePictures, 0); // off unless the caller sets it
        request->fetchRemotePictures = fetch ? 1 : 0;
        request->AddRef();
        int result = -1;
        ConvertDocument(&result, nullptr, request);
        request->Release();
        EXPECT_EQ(result, 0);
        return ReadWholeFile(output);
    };
    // The RTF carries the picture's bytes as hexadecimal digits behind its \\pngblip.
    const std::string with = convert(L"with.rtf", true);
    const size_t at = with.find("\\pngblip");
    ASSERT_NE(at, std::string::npos) << with;
    const size_t end = with.find('}', at);
    ASSERT_NE(end, std::string::npos);
    std::string bytes;
    std::string digits;
    for (size_t i = at + 8; i < end; ++i) {
        if (std::isxdigit(static_cast<unsigned char>(with[i])))
            digits += with[i];
        if (digits.size() == 2) {
            bytes += static_cast<char>(std::stoi(digits, nullptr, 16));
            digits.clear();
        }
    }
    EXPECT_EQ(bytes, png);
    EXPECT_NE(with.find("after"), std::string::npos);
    EXPECT_EQ(server.Connections(), 1);
    const std::string without = convert(L"without.rtf", false);
    EXPECT_EQ(without.find("\\pict"), std::string::npos);
    EXPECT_NE(without.find("after"), std::string::npos);
    EXPECT_EQ(server.Connections(), 1);
}

} // namespace
