#include "foundation/web/CloudEntry.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/web/MailText.h"
#include "foundation/web/OAuthEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Records what is sent, as the network subsystem's connection would send it.
class RecordingConnection : public NetConnection {
public:
    int* Send(int* result, LTaskContext&, const void* data, uint32_t count, uint32_t timeoutMs) override
    {
        m_sent.emplace_back(static_cast<const char*>(data), count);
        m_lastTimeout = timeoutMs;
        *result = 0;
        return result;
    }
    std::vector<std::string> m_sent;
    uint32_t m_lastTimeout = 0;
};

} // namespace

TEST(OAuthEncoding, PercentEncodingKeepsOnlyTheUnreservedBytes)
{
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
            {"AZaz09-._~", "AZaz09-._%7E"},
            {"a b", "a%20b"},
            {"\xC3\xA9&=+/", "%C3%A9%26%3D%2B%2F"},
            {"", ""},
    };
    LByteString out("stale content");
    for (const auto& c : cases) {
        OAuthPercentEncode(c.text, out);
        EXPECT_STREQ(c.encoded, out.Text()) << c.text;
        EXPECT_EQ(std::strlen(c.encoded), out.length);
    }
}

TEST(OAuthEncoding, NonceIsCounterTimeAndThreeLetters)
{
    char first[9];
    char second[9];
    MakeOAuthNonce(first);
    MakeOAuthNonce(second);
    ASSERT_EQ(8u, std::strlen(first));
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(first[i] >= '0' && first[i] <= '9') << first;
    for (int i = 5; i < 8; ++i)
        EXPECT_TRUE(first[i] >= 'a' && first[i] <= 'z') << first;
    // The counter moves on by one from nonce to nonce.
    const int counter = (first[0] - '0') * 10 + (first[1] - '0');
    EXPECT_EQ((counter + 1) % 100, (second[0] - '0') * 10 + (second[1] - '0'));
    const int seconds = std::atoi(std::string(first + 2, 3).c_str());
    EXPECT_LE(std::abs(static_cast<int>(std::time(nullptr) % 1000) - seconds) % 998, 2);
}

TEST(MailText, LinesGoOutWholeAndForgedHeadersAreRefused)
{
    LNullTaskContext task;
    RecordingConnection connection;
    int result = -1;
    EXPECT_EQ(&result, SendMailText(&result, task, connection, "EHLO quorvel\r\n"));
    EXPECT_EQ(0, result);
    EXPECT_EQ(20000u, connection.m_lastTimeout);

    const std::string longSubject(400, 's');
    SendMailText3(&result, task, connection, "Subject: ", longSubject.c_str(), "\r\n");
    EXPECT_EQ(0, result);
    ASSERT_EQ(2u, connection.m_sent.size());
    EXPECT_EQ("Subject: " + longSubject + "\r\n", connection.m_sent[1]); // never cut before its CR LF

    for (const char* forged : {"Hi\r\nBcc: victim@example.com", "Hi\nBcc: x", "Hi\r"}) {
        result = 0;
        EXPECT_EQ(&result, SendMailText3(&result, task, connection, "Subject: ", forged, "\r\n"));
        EXPECT_EQ(kMailTextRefused, result) << forged;
    }
    EXPECT_EQ(2u, connection.m_sent.size());
}

TEST(MailText, DomainIsThePartAfterTheLastAtSign)
{
    const struct {
        const wchar_t* address;
        bool found;
        const wchar_t* domain;
    } cases[] = {
            {L"anna@example.com", true, L"example.com"},
            {L"odd@name@mail.example.org", true, L"mail.example.org"},
            {L"ends.with@", false, L""},
            {L"no-at-sign", false, L"untouched"},
    };
    for (const auto& c : cases) {
        wchar_t out[260] = L"untouched";
        EXPECT_EQ(c.found, GetMailDomain(c.address, out)) << c.address;
        EXPECT_STREQ(c.domain, out) << c.address;
    }
    std::wstring longDomain = L"x@" + std::wstring(400, L'd');
    wchar_t out[260];
    EXPECT_TRUE(GetMailDomain(longDomain.c_str(), out));
    EXPECT_EQ(std::wstring(259, L'd'), out);
}

TEST(CloudListing, FoldersFirstThenPathsInCodeUnitOrder)
{
    // Inserted: folder /z, files /a /c /B, folder /a, a second file /c. Upper case sorts before lower.
    const struct {
        const wchar_t* path;
        bool folder;
    } items[] = {{L"/z", true}, {L"/a", false}, {L"/c", false}, {L"/B", false}, {L"/a", true}, {L"/c", false}};
    LList list;
    std::vector<const CloudEntry*> made;
    for (const auto& item : items) {
        made.push_back(NewCloudEntry(item.path + 1, item.path, item.folder, 7, nullptr));
        InsertCloudEntry(list, const_cast<CloudEntry*>(made.back()));
    }
    std::vector<const CloudEntry*> order;
    for (const LListNode* node = list.head; node; node = node->next)
        order.push_back(static_cast<const CloudEntry*>(node));
    const std::vector<const CloudEntry*> expected = {made[4], made[0], made[3], made[1], made[2], made[5]};
    EXPECT_EQ(expected, order); // the second "/c" goes after the first
    EXPECT_EQ(made[5], list.tail);
    EXPECT_EQ(0, made[0]->size);                     // folders carry no size
    EXPECT_EQ(made[0]->serial + 5, made[5]->serial); // one serial step per entry made
    list.FreeAll();
}

TEST(CloudListing, MembersStaySortedByAccessLevelInArrivalOrder)
{
    LList list;
    AddCloudMember(list, L"editor@x", kCloudAccessEditor);
    AddCloudMember(list, L"viewer@x", kCloudAccessViewer);
    AddCloudMember(list, L"owner@x", kCloudAccessOwner);
    AddCloudMember(list, L"editor2@x", kCloudAccessEditor);
    std::vector<std::wstring> order;
    for (const LListNode* node = list.head; node; node = node->next)
        order.push_back(static_cast<const CloudMember*>(node)->email);
    EXPECT_EQ((std::vector<std::wstring>{L"owner@x", L"editor@x", L"editor2@x", L"viewer@x"}), order);
    list.FreeAll();
}
