// The editor's "Send by Email..." command on the editor frame: the e-mail dialog filled in as the user
// does, the project saved as a JPEG attachment and sent to a scripted SMTP server by the settings' route.
#include "shell/documents/tests/DocumentFrameFixture.h"

#include "codecs/ImageFileCodecs.h"
#include "document/drawing/SvgTargetMaker.h"
#include "foundation/settings/LSettings.h"
#include "shell/commands/CommandIds.h"
#include "targets/svg/SvgExportTarget.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/NetEnvironmentDouble.h"
#include "testsupport/RecoveryFolderSession.h"
#include "testsupport/ScriptedSmtpServer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using doctest::g_script;

namespace {

const bool kRecoveryFolderEmail = RegisterRecoveryFolderSession();

// The program's SVG export for the test's lifetime, as start-up installs it.
struct SvgExportScope {
    SvgExportScope() : old(InstallSvgTargetMaker(SvgTargetMaker())) { InstallSvgExportTargets(); }
    ~SvgExportScope() { InstallSvgTargetMaker(old); }
    SvgTargetMaker old;
};

class EditorEmailTest : public doctest::DocumentFrameTest {
protected:
    // Runs the command, filling the e-mail dialog with the address, choosing the attachment's format
    // by its radio and pressing Send.
    void SendByEmail(const wchar_t* address, int formatItem = 112)
    {
        ModalDialogDriver driver([&](HWND dialog, int) {
            if (ModalDialogDriver::Text(dialog) != L"Email Image")
                return;
            ModalDialogDriver::Press(dialog, formatItem);
            ModalDialogDriver::Type(dialog, 101, address);
            ModalDialogDriver::Type(dialog, 103, L"Our project");
            ModalDialogDriver::Type(dialog, 105, L"Have a look.");
            ModalDialogDriver::PostPress(dialog, IDOK);
        });
        Command(kCmdSendByEmail);
    }

    // The attached file's name and the first base64 line of its content in what the server received
    // (from the index of the line that starts the search).
    static void FindAttachment(const std::vector<std::string>& lines, size_t from, std::string& name,
                               std::string& firstLine)
    {
        for (size_t i = from; i < lines.size(); ++i) {
            const size_t at = lines[i].find("Content-Disposition: attachment; filename=\"");
            if (at != std::string::npos && i + 2 < lines.size()) {
                name = lines[i].substr(at + 43, lines[i].size() - at - 44);
                firstLine = lines[i + 2];
            }
        }
    }
};

} // namespace

TEST_F(EditorEmailTest, SendByEmailMailsTheProjectThroughTheSmtpServer)
{
    InstallImageFileCodecs();
    SvgExportScope svg;
    ASSERT_TRUE(NewRenderedProject());
    NetEnvironmentDouble names;
    SmtpReplies replies;
    replies.replies["RCPT TO:<REFUSED@"] = {"550 5.1.1 no such user"};
    ScriptedSmtp server(replies);
    const std::wstring host = L"127.0.0.1:" + std::to_wstring(server.Server().Port());
    WriteSettingBool(L"Email", L"UseMAPI", false);
    WriteSettingString(L"Email", L"MailSMTPHost", host.c_str());
    WriteSettingBool(L"Email", L"SendDirect", false);
    WriteSettingString(L"Email", L"ReplyToEmail", L"me@example.com");

    SendByEmail(L"you@example.org");
    ASSERT_EQ((std::vector<std::wstring>{L"Share Project via Email: Email sent successfully."}), g_script.messages);
    EXPECT_TRUE(server.Received("MAIL FROM:<me@example.com>"));
    EXPECT_TRUE(server.Received("RCPT TO:<you@example.org>"));
    EXPECT_TRUE(server.Received("Subject: Our project"));
    EXPECT_TRUE(server.Received("Have a look."));
    EXPECT_TRUE(server.Received("This image was created with Quorvel Graphic Design Software, a product of Qib "
                                "Software."));
    // The picture went as a JPEG file (base64 of its first bytes FF D8 FF), and is gone afterwards.
    std::string name;
    std::string content;
    FindAttachment(server.Lines(), 0, name, content);
    ASSERT_NE(std::string::npos, name.find(".jpg")) << name;
    EXPECT_EQ(0u, content.rfind("/9j/", 0)) << content;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES,
              GetFileAttributesW((std::wstring(temp) + std::wstring(name.begin(), name.end())).c_str()));

    // The ".svg" radio sends the vector export ("<?xml ver" in base64).
    g_script.messages.clear();
    const size_t before = server.Lines().size();
    SendByEmail(L"you@example.org", 115);
    ASSERT_EQ((std::vector<std::wstring>{L"Share Project via Email: Email sent successfully."}), g_script.messages);
    FindAttachment(server.Lines(), before, name, content);
    ASSERT_NE(std::string::npos, name.find(".svg")) << name;
    EXPECT_EQ(0u, content.rfind("PD94bWwgdmVy", 0)) << content;

    // A refused recipient: the server's word, then the command's own.
    g_script.messages.clear();
    SendByEmail(L"refused@example.org");
    ASSERT_FALSE(g_script.messages.empty());
    EXPECT_EQ(L"Sending Error: Sending process failed. Are you sure your settings are correct?",
              g_script.messages.back());
}
