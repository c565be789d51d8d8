#include "foundation/settings/EncryptedSettings.h"
#include "foundation/settings/LSettings.h"
#include "foundation/threads/LTaskContext.h"
#include "shell/dialogs/DialogChecks.h"
#include "shell/dialogs/EmailSending.h"
#include "shell/dialogs/FullScreenState.h"
#include "shell/dialogs/SmallOperations.h"
#include "graphics/GdipFlat.h"
#include "imaging/LImage.h"
#include "testsupport/GdiplusSession.h"
#include "testsupport/SettingsTestRoot.h"
#include "ui/fonts/FontNameList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

const bool kSmallOperationsGdiplus = RegisterGdiplusSession();

// The routes as tests fake them: each records its call and answers what the test set.
struct FakeRoutes {
    static inline int mailClientAnswer = 2;
    static inline int smtpAnswer = 0;
    static inline std::vector<std::string> calls;
    static inline EmailMessage smtpSeen;
    static int MailClient(LTaskContext&, const EmailMessage&)
    {
        calls.push_back("mapi");
        return mailClientAnswer;
    }
    static bool Mailto(const EmailMessage&)
    {
        calls.push_back("mailto");
        return true;
    }
    static int Smtp(LTaskContext&, const EmailMessage& message)
    {
        calls.push_back("smtp");
        smtpSeen = message;
        return smtpAnswer;
    }
};
const EmailRoutes kFakeRoutes = {FakeRoutes::MailClient, FakeRoutes::Mailto, FakeRoutes::Smtp};

class ErrorRecordingTask : public LTaskContext {
public:
    bool IsStopRequested() override { return false; }
    LWaitResult Sleep(DWORD) override { return {}; }
    LWaitResult Wait(HANDLE, DWORD) override { return {}; }
    LWaitResult WaitAny(LHandleSet&, DWORD) override { return {}; }
    void ReportError(const wchar_t* text) override { errors.push_back(text); }
    void SetStatusText(const wchar_t* text, int level) override
    {
        if (level == 0)
            status = text;
    }
    std::vector<std::wstring> errors;
    std::wstring status;
};

bool Windows10()
{
    return true;
}

class EmailSendingTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        FakeRoutes::calls.clear();
        FakeRoutes::mailClientAnswer = 2;
        previous = SetEmailRoutes(&kFakeRoutes);
    }
    void TearDown() override
    {
        SetEmailRoutes(previous);
        SettingsTestRoot::TearDown();
    }
    const EmailRoutes* previous = nullptr;
};

TEST_F(EmailSendingTest, AFailedMailClientFallsBackToMailtoOnlyWithoutAnAttachment)
{
    ErrorRecordingTask task;
    EmailMessage attached = ComposeEmail(L"a@b.c", L"Hi", L"Body", L"C:\\picture.png");
    EXPECT_EQ(2, SendEmail(&task, attached, Windows10));
    ASSERT_EQ(1u, task.errors.size());
    EXPECT_EQ(kMapiFailedMessage, task.errors[0]);
    EXPECT_EQ(L"To: a@b.c", task.status);

    EmailMessage plain = ComposeEmail(L"a@b.c", L"Hi", L"Body", nullptr);
    EXPECT_EQ(0, SendEmail(&task, plain, Windows10));
    EXPECT_EQ((std::vector<std::string>{"mapi", "mapi", "mailto"}), FakeRoutes::calls);
    EXPECT_EQ(1u, task.errors.size());

    // Before Windows 10 there is no fallback.
    EXPECT_EQ(2, SendEmail(&task, plain, [] { return false; }));
}

TEST_F(EmailSendingTest, SmtpTakesTheServerSettingsAndTheReplyAddress)
{
    WriteSettingBool(L"Email", L"UseMAPI", false);
    WriteSettingString(L"Email", L"MailSMTPHost", L"smtp.example.com:465");
    WriteSettingString(L"Email", L"SMTPUserName", L"me");
    WriteSettingString(L"Email", L"ReplyToEmail", L"me@example.com");
    WriteSettingBool(L"Email", L"UseSSL", true);
    WriteSettingBool(L"Email", L"SendDirect", false);
    ASSERT_TRUE(WriteEncryptedSettingString(L"Email", L"SMTPPassword", L"secret"));
    EmailMessage message = ComposeEmail(L"a@b.c", L"", L"", L"C:\\x.png");
    EXPECT_EQ(0, SendEmail(nullptr, message, Windows10));
    const EmailMessage& seen = FakeRoutes::smtpSeen;
    EXPECT_EQ(L"smtp.example.com:465", seen.mailHost);
    EXPECT_EQ(L"me", seen.userName);
    EXPECT_EQ(L"secret", seen.password);
    EXPECT_EQ(L"me@example.com", seen.from);
    EXPECT_TRUE(seen.useTls);
    EXPECT_FALSE(seen.allowDirect);
    EXPECT_EQ((std::vector<std::wstring>{L"C:\\x.png"}), seen.attachments);

    // Without "UseSMTPHost" no host and no credentials go out; direct delivery is allowed, TLS not asked.
    WriteSettingBool(L"Email", L"UseSMTPHost", false);
    SendEmail(nullptr, message, Windows10);
    EXPECT_TRUE(FakeRoutes::smtpSeen.mailHost.empty());
    EXPECT_TRUE(FakeRoutes::smtpSeen.password.empty());
    EXPECT_TRUE(FakeRoutes::smtpSeen.allowDirect);
    EXPECT_FALSE(FakeRoutes::smtpSeen.useTls);
    EXPECT_EQ((std::vector<std::string>{"smtp", "smtp"}), FakeRoutes::calls);
}

TEST_F(EmailSendingTest, TheDialogChecksTheAddressAndAddsTheCredit)
{
    EXPECT_STREQ(L"Please enter an email address.", CheckEmailAddress(L""));
    EXPECT_EQ(nullptr, CheckEmailAddress(L"a@b.c"));
    EXPECT_EQ(L"Hello\n\nThis image was created with Quorvel Graphic Design Software, a product of Qib Software.",
              EmailBodyWithCredit(L"Hello"));
}

TEST(SmallDialogChecks, ContentExpandTakesZeroToTenThousand)
{
    const struct {
        int64_t amount;
        bool height;
        const wchar_t* text;
        int item;
    } cases[] = {
            {-1, false, L"You must enter a positive number", 103},
            {10001, true, L"Can only adjust up to 10000 pixels", 106},
            {10000, false, nullptr, 0},
            {0, true, nullptr, 0},
    };
    for (const auto& c : cases) {
        const DialogRefusal refusal = CheckContentExpandAmount(c.amount, c.height);
        if (c.text)
            EXPECT_STREQ(c.text, refusal.text) << c.amount;
        else
            EXPECT_EQ(nullptr, refusal.text) << c.amount;
        EXPECT_EQ(c.item, refusal.item) << c.amount;
    }
}

TEST(SmallDialogChecks, FullScreenTwiceSavesThePlacementOnceAndLeavingRestoresIt)
{
    HMENU menu = CreateMenu();
    AppendMenuW(menu, MF_STRING, 1, L"File");
    HWND window = CreateWindowExW(0, L"STATIC", L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 50, 300, 200, nullptr, menu,
                                  nullptr, nullptr);
    ASSERT_NE(nullptr, window);
    RECT before = {};
    GetWindowRect(window, &before);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);

    FullScreenState state;
    state.window = window;
    const RECT monitor = {0, 0, 800, 600};
    EnterFullScreen(state, monitor);
    EXPECT_TRUE(state.fullScreen);
    EXPECT_EQ(nullptr, GetMenu(window));
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_STYLE) & WS_CAPTION);
    EXPECT_TRUE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EnterFullScreen(state, monitor); // the saved placement stays the first one
    EXPECT_EQ(before.left, state.saved.left);
    EXPECT_EQ(before.bottom, state.saved.bottom);

    LeaveFullScreen(state);
    RECT after = {};
    GetWindowRect(window, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    EXPECT_EQ(style, GetWindowLongPtrW(window, GWL_STYLE));
    EXPECT_EQ(menu, GetMenu(window));
    EXPECT_FALSE(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(state.fullScreen);
    DestroyWindow(window);
}

TEST(SmallOperations, FontEntriesSortWithEqualNamesEqual)
{
    FontNameNode a, b, c;
    wcscpy(a.name, L"Arial");
    wcscpy(b.name, L"Arial");
    wcscpy(c.name, L"arial");
    EXPECT_EQ(0, CompareFontEntries(&a, &b));
    EXPECT_LT(CompareFontEntries(&a, &c), 0); // code units: capitals first
    EXPECT_GT(CompareFontEntries(&c, &a), 0);
    std::vector<const FontNameNode*> list = {&c, &a, &b};
    std::stable_sort(list.begin(), list.end(),
                     [](const FontNameNode* x, const FontNameNode* y) { return CompareFontEntries(x, y) < 0; });
    EXPECT_EQ(&c, list[2]);
}

TEST(SmallOperations, WideText)
{
    EXPECT_EQ(L"", ConvertToWideText(nullptr, CP_UTF8));
    EXPECT_EQ(L"caf\u00e9", ConvertToWideText("caf\xc3\xa9", CP_UTF8));
}

TEST(SmallOperations, ABitmapIsReplacedOnlyByASuccessfulConversion)
{
    LImage image;
    image.Create(2, 6, 4); // 16-bit 5-6-5
    ASSERT_TRUE(image.IsValid());
    Gdiplus::GpBitmap* slot = nullptr;
    int result = -1;
    EXPECT_EQ(0, ReplaceBitmapFromImage(result, slot, nullptr, image, false));
    ASSERT_NE(nullptr, slot);
    UINT width = 0;
    Gdiplus::PixelFormat format = 0;
    GdipGetImageWidth(slot, &width);
    GdipGetImagePixelFormat(slot, &format);
    EXPECT_EQ(6u, width);
    EXPECT_EQ(static_cast<Gdiplus::PixelFormat>(PixelFormat16bppRGB565), format);
    // The copy owns its pixels: the image may go.
    image.Free();
    Gdiplus::GpBitmap* kept = slot;
    // An empty image converts to nothing; the slot keeps its bitmap.
    EXPECT_EQ(2, ReplaceBitmapFromImage(result, slot, nullptr, image, false));
    EXPECT_EQ(kept, slot);
    LImage wide;
    wide.Create(0, 3, 3);
    EXPECT_EQ(0, ReplaceBitmapFromImage(result, slot, nullptr, wide, true));
    EXPECT_NE(nullptr, slot);
    GdipDisposeImage(slot);
}

} // namespace
