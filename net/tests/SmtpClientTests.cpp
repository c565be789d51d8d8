#include "net/SmtpClient.h"

#include "testsupport/LoopbackServer.h"
#include "testsupport/ScriptedSmtpServer.h"
#include "testsupport/NetEnvironmentDouble.h"
#include "testsupport/RecordingTaskContext.h"
#include "testsupport/TlsFakeServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A loopback port nothing listens on.
uint16_t ClosedPort()
{
    LoopbackServer gone([](LoopbackPeer&) {});
    return gone.Port();
}

EmailMessage Message(const wchar_t* recipients, const wchar_t* host)
{
    EmailMessage message;
    message.recipients = recipients;
    message.from = L"me@example.com";
    message.subject = L"Hello";
    message.body = L"The picture.";
    message.mailHost = host;
    message.allowDirect = false;
    return message;
}

std::string ReadText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

} // namespace

TEST(SmtpSession, PortsTriedForAHostText)
{
    NetEnvironmentDouble names;
    names.Map("mail.test", {"127.0.0.1"});
    const struct {
        const wchar_t* host;
        bool closed587;
        bool reaches25;
        int result;
    } cases[] = {
            // Without a port 587 comes first, then 25.
            {L"mail.test", false, false, kNetDone},
            {L"mail.test", true, true, kNetDone},
            // An explicit port is tried once.
            {L"mail.test:2525", false, false, kNetFailed},
    };
    for (const auto& row : cases) {
        ScriptedSmtp on587({});
        ScriptedSmtp on25({});
        names.MapPort(587, row.closed587 ? ClosedPort() : on587.Server().Port());
        names.MapPort(25, on25.Server().Port());
        names.MapPort(2525, ClosedPort());
        RecordingTaskContext task;
        EXPECT_EQ(row.result, SendEmailSmtp(task, Message(L"you@example.org", row.host))) << row.host;
        EXPECT_EQ(row.reaches25 ? 1 : 0, on25.Server().Connections()) << row.host;
        if (row.result == kNetDone) {
            ScriptedSmtp& used = row.reaches25 ? on25 : on587;
            EXPECT_TRUE(used.Received("MAIL FROM:<me@example.com>"));
            EXPECT_TRUE(used.Received("RCPT TO:<you@example.org>"));
            EXPECT_TRUE(used.Received("QUIT"));
            // Without a user name and TLS the session greets with HELO and stays plain.
            EXPECT_EQ(0u, used.Lines()[0].rfind("HELO ", 0));
            EXPECT_TRUE(task.errors.empty());
        } else {
            ASSERT_EQ(1u, task.errors.size());
            EXPECT_EQ(L"Unable to connect to mail server \"mail.test:2525\" when sending an email to "
                      L"\"you@example.org\".",
                      task.errors[0]);
        }
    }
}

TEST(SmtpSession, ServerRepliesAndTheirMessages)
{
    NetEnvironmentDouble names;
    const struct {
        const char* command;
        std::vector<std::string> replies;
        const char* dataEnd;
        int result;
        const wchar_t* error;
    } cases[] = {
            // One of two recipients accepted: the message still goes to that one.
            {"RCPT", {"250 OK", "550 no such user"}, "250 OK", kNetDone, nullptr},
            {"RCPT",
             {"550 no", "551 no"},
             "250 OK",
             kNetFailed,
             L"Error while trying to send email. Email address may be wrong or your SMTP server may require a "
             L"username or password. Please check address again and see Email Settings. (551): a@b.cd, c@d.ef"},
            {"MAIL",
             {"553 sender: refused here"},
             "250 OK",
             kNetFailed,
             L"Mail host server error (MAIL FROM not accepted). Please check your Email Settings. me@example.com - "
             L"(553 -  refused here)"},
            {"HELO",
             {"504 bad"},
             "250 OK",
             kNetFailed,
             L"Mail host server error (HELO not accepted, error code 504) for destination email a@b.cd, c@d.ef - "
             L"usually this means the email address is not valid."},
            {"DATA", {"451 later"}, "250 OK", kNetFailed, L"Mail host server error (DATA not accepted)"},
            {"",
             {},
             "550 5.7.1 relaying denied",
             kNetFailed,
             L"The recipient's email server does not allow email to be received in this manner.  Please use an SMTP "
             L"account for sending email to this address. emailto: a@b.cd, c@d.ef mailhost: 127.0.0.1:PORT error: "},
            {"",
             {},
             "552 too big",
             kNetFailed,
             L"The email exceeds the size limits set for this account. (Subject Hello)"},
            {"",
             {},
             "554 no",
             kNetFailed,
             L"The recipient's email server rejected this email because of an unspecified reason.  Try using an SMTP "
             L"account for sending email to this address."},
            {"",
             {},
             "451 later",
             kNetFailed,
             L"Mail host server error (data terminator not accepted) emailto: a@b.cd, c@d.ef mailhost: 127.0.0.1:PORT "
             L"error: 451"},
    };
    for (const auto& row : cases) {
        SmtpReplies replies;
        if (row.command[0])
            replies.replies[row.command] = row.replies;
        replies.dataEnd = row.dataEnd;
        ScriptedSmtp server(replies);
        const std::wstring host = L"127.0.0.1:" + std::to_wstring(server.Server().Port());
        RecordingTaskContext task;
        EXPECT_EQ(row.result, SendEmailSmtp(task, Message(L"a@b.cd, c@d.ef", host.c_str()))) << row.dataEnd;
        if (!row.error) {
            EXPECT_TRUE(task.errors.empty());
            EXPECT_TRUE(server.Received("RCPT TO:<c@d.ef>"));
            EXPECT_TRUE(server.Received("Subject: Hello"));
            continue;
        }
        std::wstring expected = row.error;
        const size_t port = expected.find(L"PORT");
        if (port != std::wstring::npos)
            expected.replace(port, 4, std::to_wstring(server.Server().Port()));
        ASSERT_EQ(1u, task.errors.size()) << row.dataEnd;
        EXPECT_EQ(expected, task.errors[0].substr(0, expected.size()));
    }
}

TEST(SmtpSession, PasswordNeverTravelsWithoutTls)
{
    NetEnvironmentDouble names;
    // The server offers STARTTLS; without a user name and with "UseSSL" off the session stays plain.
    SmtpReplies offering;
    offering.replies["EHLO"] = {"250-test\r\n250-STARTTLS\r\n250 AUTH LOGIN"};
    offering.replies["HELO"] = {"250-test\r\n250 STARTTLS"};
    ScriptedSmtp plain(offering);
    const std::wstring plainHost = L"127.0.0.1:" + std::to_wstring(plain.Server().Port());
    RecordingTaskContext task;
    EXPECT_EQ(kNetDone, SendEmailSmtp(task, Message(L"a@b.cd", plainHost.c_str())));
    EXPECT_FALSE(plain.Received("STARTTLS"));
    EXPECT_TRUE(plain.Received("DATA"));

    // A user name at a server without TLS: refused before AUTH, the password never sent.
    SmtpReplies noTls;
    noTls.replies["EHLO"] = {"250-test\r\n250 AUTH LOGIN"};
    noTls.replies["AUTH"] = {"334 VXNlcm5hbWU6"};
    ScriptedSmtp server(noTls);
    const std::wstring host = L"127.0.0.1:" + std::to_wstring(server.Server().Port());
    EmailMessage message = Message(L"a@b.cd", host.c_str());
    message.userName = L"user";
    message.password = L"secret";
    RecordingTaskContext refused;
    EXPECT_EQ(kNetFailed, SendEmailSmtp(refused, message));
    ASSERT_EQ(1u, refused.errors.size());
    EXPECT_EQ(L"Encryption required for requested Email server. Please check your Email Settings.", refused.errors[0]);
    for (const std::string& line : server.Lines()) {
        EXPECT_NE(0u, line.rfind("AUTH", 0)) << line;
        EXPECT_EQ(std::string::npos, line.find("c2VjcmV0")) << line;
    }
    EXPECT_EQ(0u, server.Lines()[0].rfind("EHLO ", 0));
}

TEST(SmtpSession, DirectDeliveryMakesOneSessionPerRecipient)
{
    NetEnvironmentDouble names;
    names.Map("mx.test", {"127.0.0.1"});
    for (const wchar_t* domain : {L"one.test", L"two.test", L"three.test"})
        names.MapExchanger(domain, L"mx.test");
    ScriptedSmtp exchanger({});
    names.MapPort(25, exchanger.Server().Port());
    EmailMessage message = Message(L"a@one.test, b@two.test, c@three.test", L"");
    message.from.clear();
    RecordingTaskContext task;
    EXPECT_EQ(kNetDone, SendEmailSmtp(task, message));
    EXPECT_TRUE(task.errors.empty());
    EXPECT_EQ(3, exchanger.Server().Connections());
    // Each session names its own recipient and a sender at that recipient's domain.
    for (const char* line : {"RCPT TO:<a@one.test>", "RCPT TO:<b@two.test>", "RCPT TO:<c@three.test>",
                             "MAIL FROM:<Quorvel@one.test>", "MAIL FROM:<Quorvel@three.test>", "To: b@two.test"})
        EXPECT_TRUE(exchanger.Received(line)) << line;
    EXPECT_FALSE(exchanger.Received("RCPT TO:<b@two.test>, c@three.test"));
}

TEST(SmtpSession, RefusedInputSendsNothing)
{
    NetEnvironmentDouble names;
    ScriptedSmtp server({});
    const std::wstring host = L"127.0.0.1:" + std::to_wstring(server.Server().Port());
    const struct {
        const wchar_t* recipients;
        const wchar_t* from;
        const wchar_t* error;
    } cases[] = {
            {L"", L"", L"No recipients listed to receive email."},
            {L"a@b.cd\r\nBcc: x@y.zz", L"", L"Invalid email address to send to: a@b.cd\r\nBcc: x@y.zz"},
            {L"a@b.cd", L"me@x\r\nBcc: y@z.zz", L"Please enter a valid reply-to email address."},
    };
    for (const auto& row : cases) {
        EmailMessage message = Message(row.recipients, host.c_str());
        message.from = row.from;
        RecordingTaskContext task;
        EXPECT_EQ(kNetFailed, SendEmailSmtp(task, message));
        ASSERT_EQ(1u, task.errors.size());
        EXPECT_EQ(row.error, task.errors[0]);
    }
    EXPECT_EQ(0, server.Server().Connections());
}

// The sessions with the python3 mail fake: STARTTLS and port 465 with the test CA, sign-in, and the
// message read back whole by python's email parser.
class SmtpTlsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_fake = new TlsFakeServer;
        if (s_fake->Available())
            s_root = new TrustedTestRoot(*s_fake);
    }
    static void TearDownTestSuite()
    {
        delete s_root;
        delete s_fake;
        s_root = nullptr;
        s_fake = nullptr;
    }
    void SetUp() override
    {
        if (!std::getenv("QUORVEL_TLS_FAKE"))
            GTEST_SKIP() << "the mail fake runs under ctest only";
        ASSERT_TRUE(s_fake->Port("smtp") && s_fake->Port("smtps") && s_fake->Port("smtp503"));
        ASSERT_TRUE(s_root && s_root->Installed());
        m_names.Map("localhost", {"127.0.0.1"});
    }
    // What the fake read of the message to the recipient ("" while none came).
    std::string Summary(const char* recipient) const
    {
        return ReadText(s_fake->PathOf((std::string("fake\\mail\\") + recipient + "\\summary.json").c_str()));
    }
    std::string Stored(const char* recipient, const char* name) const
    {
        return ReadText(s_fake->PathOf((std::string("fake\\mail\\") + recipient + "\\" + name).c_str()));
    }

    static inline TlsFakeServer* s_fake = nullptr;
    static inline TrustedTestRoot* s_root = nullptr;
    NetEnvironmentDouble m_names;
};

TEST_F(SmtpTlsTest, StartTlsSignInAndTheMessageReadBackWhole)
{
    // Two attachments: bytes of every value over several sends, and a short sound file.
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    const std::wstring picture = std::wstring(folder) + L"quorvel-mail-picture.png";
    const std::wstring sound = std::wstring(folder) + L"quorvel-mail-tone.wav";
    std::string pictureBytes(70001, '\0');
    for (size_t i = 0; i < pictureBytes.size(); ++i)
        pictureBytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    const std::string soundBytes("RIFF\x04\0\0\0WAVE", 12);
    for (const auto& [path, bytes] : {std::pair{picture, pictureBytes}, std::pair{sound, soundBytes}}) {
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    EmailMessage message;
    message.recipients = L"whole@example.org";
    message.from = L"me@example.com";
    message.subject = L"Gr\u00fc\u00dfe x";
    message.body = L".first\r\nsecond line \u00e9\r\n.third";
    message.attachments = {picture, sound};
    // No port: 587 first, where the fake offers STARTTLS; "UseSSL" is off, the user name asks for TLS.
    message.mailHost = L"localhost";
    message.userName = L"user";
    message.password = L"secret";
    m_names.MapPort(587, s_fake->Port("smtp"));
    RecordingTaskContext task;
    ASSERT_EQ(kNetDone, SendEmailSmtp(task, message));
    EXPECT_TRUE(task.errors.empty());

    const std::string summary = Summary("whole@example.org");
    for (const char* part : {"\"tls\": true", "\"user\": \"user\"", "\"subject\": \"Gr\\u00fc\\u00dfe x\"",
                             "\"from\": \"me@example.com\"", "\"to\": \"whole@example.org\"", "\"defects\": []",
                             "\"text\": \".first\\r\\nsecond line \\u00e9\\r\\n.third\\r\\n\"",
                             "{\"name\": \"quorvel-mail-picture.png\", \"type\": \"application/octet-stream\", "
                             "\"size\": 70001}",
                             "{\"name\": \"quorvel-mail-tone.wav\", \"type\": \"audio/wav\", \"size\": 12}",
                             "\"commands\": [\"EHLO\", \"STARTTLS\", \"EHLO\", \"AUTH LOGIN\", \"MAIL\", \"RCPT\", "
                             "\"DATA\"]"})
        EXPECT_NE(std::string::npos, summary.find(part)) << part << "\n" << summary;
    EXPECT_TRUE(Stored("whole@example.org", "attachment-0") == pictureBytes);
    EXPECT_TRUE(Stored("whole@example.org", "attachment-1") == soundBytes);
    EXPECT_NE(std::string::npos,
              Stored("whole@example.org", "message.eml").find("\r\nSubject: =?utf-8?q?Gr=C3=BC=C3=9Fe=20x?=\r\n"));
    DeleteFileW(picture.c_str());
    DeleteFileW(sound.c_str());
}

TEST_F(SmtpTlsTest, ImplicitTlsRetriedAuthAndRejectedPassword)
{
    // Port 465 speaks TLS from the first byte.
    m_names.MapPort(465, s_fake->Port("smtps"));
    EmailMessage message = Message(L"implicit@example.org", L"localhost:465");
    message.userName = L"user";
    message.password = L"secret";
    RecordingTaskContext task;
    ASSERT_EQ(kNetDone, SendEmailSmtp(task, message));
    const std::string implicitSummary = Summary("implicit@example.org");
    EXPECT_NE(std::string::npos, implicitSummary.find("\"commands\": [\"EHLO\", \"AUTH LOGIN\", \"MAIL\""))
            << implicitSummary;

    // A server answering 503 to AUTH LOGIN gets EHLO and a second AUTH LOGIN.
    const std::wstring retryHost = L"localhost:" + std::to_wstring(s_fake->Port("smtp503"));
    EmailMessage retried = Message(L"retried@example.org", retryHost.c_str());
    retried.userName = L"user";
    retried.password = L"secret";
    RecordingTaskContext retry;
    ASSERT_EQ(kNetDone, SendEmailSmtp(retry, retried));
    const std::string retriedSummary = Summary("retried@example.org");
    EXPECT_NE(std::string::npos, retriedSummary.find("\"commands\": [\"EHLO\", \"STARTTLS\", \"EHLO\", \"AUTH "
                                                     "LOGIN\", \"EHLO\", \"AUTH LOGIN\", \"MAIL\""))
            << retriedSummary;
    EXPECT_NE(std::string::npos, retriedSummary.find("\"user\": \"user\""));

    // A rejected password reports the server's code.
    EmailMessage wrong = Message(L"never@example.org", L"localhost:465");
    wrong.userName = L"user";
    wrong.password = L"guess";
    RecordingTaskContext rejected;
    EXPECT_EQ(kNetFailed, SendEmailSmtp(rejected, wrong));
    ASSERT_EQ(1u, rejected.errors.size());
    EXPECT_EQ(L"Email authentication username or password not accepted (535): never@example.org", rejected.errors[0]);
    EXPECT_EQ("", Summary("never@example.org"));
}
