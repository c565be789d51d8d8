#include "net/EmailMessage.h"

#include "net/TlsConnection.h"

#include "testsupport/LoopbackServer.h"
#include "testsupport/RecordingTaskContext.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

// The MIME text WriteMimeMessage sends for a message, as a server receives it.
std::string MimeTextOf(const EmailMessage& message, int* result = nullptr)
{
    std::string received;
    LoopbackServer server([&](LoopbackPeer& peer) { received = peer.ReadAll(); });
    {
        RecordingTaskContext task;
        TlsConnection connection;
        HostAddressList list = {server.Port(), 1, {inet_addr("127.0.0.1")}};
        EXPECT_EQ(kNetDone, connection.ConnectAddresses(task, list, L"127.0.0.1"));
        const int sent = WriteMimeMessage(task, message, connection, "me@example.com");
        if (result)
            *result = sent;
    }
    // The server thread stores what came once the client closed.
    while (server.Connections() == 0 || received.empty())
        Sleep(10);
    return received;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    return out;
}

} // namespace

TEST(EmailAddress, RulesOfTheLocalPartAndTheDomain)
{
    const struct {
        const wchar_t* address;
        bool valid;
    } cases[] = {
            {L"o'k+x@a-b.cd", true}, {L"first.last@example.com", true},
            {L"a.@b.cd", false},     {L".a@b.cd", false},
            {L"a..b@c.de", false},   {L"a@bcd", false},
            {L"a@b..cd", false},     {L"a@-b.cd", false},
            {L"a@b.cd-", false},     {L"@b.cd", false},
            {L"a@", false},          {L"ab.cd", false},
            {L"a b@c.de", false},    {L"a@b.cd\r\nBcc: x", false},
            {L"a@b_c.de", false},    {L"a(b)@c.de", false},
    };
    for (const auto& row : cases)
        EXPECT_EQ(row.valid, IsValidEmailAddress(row.address)) << row.address;
    const std::wstring longLocal = std::wstring(65, L'a') + L"@b.cd";
    EXPECT_FALSE(IsValidEmailAddress(longLocal.c_str()));
    EXPECT_TRUE(IsValidEmailAddress((std::wstring(64, L'a') + L"@b.cd").c_str()));
    EXPECT_FALSE(IsValidEmailAddress(nullptr));
}

TEST(EmailAddress, RecipientListsAndTheirCursor)
{
    const struct {
        const wchar_t* list;
        bool valid;
    } lists[] = {
            {L"a@b.cd", true},          {L"a@b.cd, e@f.gh", true}, {L" a@b.cd ,\te@f.gh ", true},
            {L"a@b.cd e@f.gh", false},  {L"a@b.cd,", false},       {L"", false},
            {L"a@b.cd,,e@f.gh", false}, {L"a@b.cd\r\n", false},
    };
    for (const auto& row : lists)
        EXPECT_EQ(row.valid, IsValidRecipientList(row.list)) << row.list;

    // A comma and a blank separate two recipients; a blank alone ends the list after the first.
    RecipientCursor cursor;
    std::vector<std::wstring> seen;
    for (bool more = FirstRecipient(cursor, L"a@b.cd, e@f.gh,\ti@j.kl"); more; more = NextRecipient(cursor))
        seen.push_back(cursor.address);
    EXPECT_EQ((std::vector<std::wstring>{L"a@b.cd", L"e@f.gh", L"i@j.kl"}), seen);
    ASSERT_TRUE(FirstRecipient(cursor, L"a@b.cd e@f.gh"));
    EXPECT_FALSE(NextRecipient(cursor));
    EXPECT_FALSE(FirstRecipient(cursor, L"  "));
}

TEST(EmailText, HeaderWordsSizesAndDates)
{
    const struct {
        const char* text;
        const char* word;
    } words[] = {
            {"Holiday pictures", "Holiday pictures"},
            {"Gr\xC3\xBC\xC3\x9F"
             "e x",
             "=?utf-8?q?Gr=C3=BC=C3=9Fe=20x?="},
            {"\xC3\xA9=?_", "=?utf-8?q?=C3=A9=3D=3F=5F?="},
    };
    char out[780];
    for (const auto& row : words) {
        EncodeHeaderWord(row.text, out, sizeof(out));
        EXPECT_STREQ(row.word, out) << row.text;
    }
    // A cut falls between characters and keeps the word closed.
    EncodeHeaderWord("\xC3\xBC\xC3\xBC", out, 22);
    EXPECT_STREQ("=?utf-8?q?=C3=BC?=", out);

    SYSTEMTIME time = {};
    time.wYear = 2026;
    time.wMonth = 3;
    time.wDayOfWeek = 2;
    time.wDay = 5;
    time.wHour = 7;
    time.wMinute = 8;
    time.wSecond = 9;
    char date[64];
    FormatMailDate(time, -330, date, sizeof(date));
    EXPECT_STREQ("Tue, 05 Mar 2026 07:08:09 -0530", date);
    FormatMailDate(time, 0, date, sizeof(date));
    EXPECT_STREQ("Tue, 05 Mar 2026 07:08:09 +0000", date);
}

TEST(EmailText, BodyLinesAreStuffedBrokenAndEndInCrLf)
{
    EmailMessage message;
    message.recipients = L"a@b.cd";
    message.subject = L"Two\r\nBcc: x@y.zz";
    const std::string longLine(1000, 'x');
    std::string words;
    while (words.size() < 690)
        words += "word ";
    words += std::string(100, 'y');
    message.body = L".x\r\nplain\n.y\r.z\r\n" + std::wstring(longLine.begin(), longLine.end()) + L"\r\n" +
                   std::wstring(words.begin(), words.end());
    const std::string text = MimeTextOf(message);
    const size_t blank = text.find("\r\n\r\n");
    ASSERT_NE(std::string::npos, blank);
    // The subject's line break became a blank: no header of its own.
    EXPECT_NE(std::string::npos, text.find("\r\nSubject: Two  Bcc: x@y.zz\r\n"));
    EXPECT_EQ(std::string::npos, text.find("\r\nBcc:"));
    EXPECT_NE(std::string::npos, text.find("\r\nContent-Type: text/plain; charset=\"utf-8\"\r\n\r\n"));
    EXPECT_EQ(0u, text.find("MIME-Version: 1.0\r\nFrom: me@example.com\r\nTo: a@b.cd\r\n"));
    const std::vector<std::string> body = Lines(text.substr(blank + 4));
    const std::vector<std::string> expected = {"..x",
                                               "plain",
                                               "..y",
                                               "..z",
                                               std::string(700, 'x'),
                                               std::string(300, 'x'),
                                               words.substr(0, words.rfind(' ', 699) + 1),
                                               words.substr(words.rfind(' ', 699) + 1)};
    EXPECT_EQ(expected, body);
    // No lone line feed or carriage return anywhere.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << i;
        }
        if (text[i] == '\r') {
            ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << i;
        }
    }
}

TEST(EmailText, BoundaryAvoidsTheBodyAndAnUnreadableAttachmentFails)
{
    wchar_t path[MAX_PATH];
    GetTempPathW(MAX_PATH, path);
    wcscat(path, L"quorvel-mime-tone.wav");
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, "RIFF", 4, &written, nullptr);
    CloseHandle(file);
    EmailMessage message;
    message.recipients = L"a@b.cd";
    message.body = L"quoting gc0p4Jq0M2Yt08jU534c0 here";
    message.attachments = {path};
    const std::string text = MimeTextOf(message);
    EXPECT_NE(std::string::npos, text.find("Content-Type: multipart/mixed; boundary=gc0p4Jq0M2Yt08jU534c1\r\n\r\n"
                                           "--gc0p4Jq0M2Yt08jU534c1\r\n"));
    EXPECT_NE(std::string::npos, text.find("Content-Type: audio/wav; name=\""));
    EXPECT_NE(std::string::npos, text.find("\r\n\r\nUklGRg==\r\n\r\n--gc0p4Jq0M2Yt08jU534c1--\r\n"));

    message.attachments.push_back(L"C:\\no such folder\\missing.png");
    int result = -1;
    const std::string cut = MimeTextOf(message, &result);
    EXPECT_EQ(kNetFailed, result);
    EXPECT_EQ(std::string::npos, cut.find("missing.png"));
    EXPECT_EQ(std::string::npos, cut.find("--gc0p4Jq0M2Yt08jU534c1--"));
    DeleteFileW(path);
}
