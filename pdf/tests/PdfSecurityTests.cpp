// The standard security handler on files encrypted in the test (revision 2, computed by the
// published key algorithm), permission answers, and the password prompt.
#include "foundation/settings/RC4Cipher.h"
#include "foundation/streams/Md5.h"
#include "foundation/threads/LNullTaskContext.h"
#include "pdf/PdfDocument.h"
#include "pdf/PdfPasswordPrompt.h"
#include "pdf/PdfSecurity.h"
#include "pdf/tests/PdfTestFile.h"
#include "testsupport/ModalDialogDriver.h"
#include "testsupport/TempFilePath.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string
        kPad("\x28\xBF\x4E\x5E\x4E\x75\x8A\x41\x64\x00\x4E\x56\xFF\xFA\x01\x08\x2E\x2E\x00\xB6\xD0\x68\x3E\x80"
             "\x2F\x0C\xA9\xFE\x64\x53\x69\x7A",
             32);
const std::string kFileId = "0123456789abcdef";

std::string Md5Of(const std::string& data)
{
    Md5Context md5;
    md5.Update(data.data(), data.size());
    uint8_t digest[16];
    md5.Final(digest);
    return std::string(reinterpret_cast<char*>(digest), 16);
}

std::string Rc4Of(const std::string& key, std::string data)
{
    RC4Cipher cipher(reinterpret_cast<const uint8_t*>(key.data()), static_cast<uint32_t>(key.size()));
    cipher.Encrypt(reinterpret_cast<uint8_t*>(&data[0]), static_cast<uint32_t>(data.size()));
    return data;
}

std::string HexOf(const std::string& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out = "<";
    for (unsigned char c : bytes) {
        out.push_back(kDigits[c >> 4]);
        out.push_back(kDigits[c & 15]);
    }
    return out + ">";
}

// A one-page file encrypted with revision 2 (40-bit RC4), its O and U computed here; the page's
// /Title string is encrypted with the object key of object 3.
std::string RevisionTwoFile(const std::string& user, const std::string& owner, int32_t p)
{
    const std::string paddedUser = (user + kPad).substr(0, 32);
    const std::string ownerKey = Md5Of((owner + kPad).substr(0, 32)).substr(0, 5);
    const std::string o = Rc4Of(ownerKey, paddedUser);
    std::string input = paddedUser + o;
    for (int k = 0; k < 4; ++k)
        input.push_back(static_cast<char>((static_cast<uint32_t>(p) >> (8 * k)) & 0xFF));
    const std::string key = Md5Of(input + kFileId).substr(0, 5);
    const std::string u = Rc4Of(key, kPad);
    const std::string objectKey = Md5Of(key + std::string("\x03\x00\x00\x00\x00", 5)).substr(0, 10);

    PdfTestFile pdf;
    pdf.Object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.Object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.Object(3, "<< /Type /Page /Title " + HexOf(Rc4Of(objectKey, "Secret")) + " >>");
    pdf.Object(4, "<< /Filter /Standard /V 1 /R 2 /O " + HexOf(o) + " /U " + HexOf(u) + " /P " + std::to_string(p) +
                          " >>");
    pdf.Finish("/Encrypt 4 0 R /ID [" + HexOf(kFileId) + HexOf(kFileId) + "]");
    return pdf.text;
}

} // namespace

TEST(PdfSecurity, PermissionsOfOlderAndNewerRevisions)
{
    struct Case {
        uint32_t requested;
        int32_t p;
        int32_t r;
        bool granted;
    };
    const Case cases[] = {
            {0, 0, 2, true},           {4, 4, 3, true},           {4, -8, 3, false},      {2048, 4, 2, true},
            {2048, 4, 3, false},       {2048, 2048 | 4, 3, true}, {256, 32 | 8, 2, true}, {256, 32, 2, false},
            {512, 16, 2, true},        {1024, 8, 2, true},        {1024, 8, 3, false},    {16 | 4, 4, 3, false},
            {-4 & 0xFFF, -4, 3, true}, {32, -1 & ~32, 4, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.granted, HasPermission(c.requested, c.p, c.r)) << c.requested << " " << c.p << " R" << c.r;
}

TEST(PdfSecurity, RevisionTwoPasswordsAndMessages)
{
    struct Case {
        const char* user;
        int32_t p;
        const wchar_t* password;
        uint32_t required;
        int result;
        bool owner;
        const wchar_t* message;
    };
    const int32_t all = -4;
    const int32_t noPrint = -4 & ~4;
    const int32_t noPrintNoCopy = -4 & ~(4 | 16);
    const Case cases[] = {
            {"", all, L"", 0, 0, false, L""}, // an empty user password opens without a prompt
            {"user", all, L"", 0, 2, false, L"This file is encrypted"},
            {"user", all, L"user", 0, 0, false, L""},
            {"user", all, L"owner", 0, 0, true, L""},
            {"user", noPrint, L"user", 4, 2, false, L"This file is encrypted"},
            {"user", noPrintNoCopy, L"user", 4, 2, false, L"Requires owner password to copy contents"},
            {"user", noPrintNoCopy, L"owner", 4, 0, true, L""},
    };
    for (const Case& c : cases) {
        TempFilePath path;
        path.Write(RevisionTwoFile(c.user, "owner", c.p));
        LNullTaskContext task;
        LPDFDocument document;
        EXPECT_EQ(c.result, document.Open(task, path.c_str(), c.required, c.password)) << c.password;
        EXPECT_STREQ(c.message, document.ErrorText().Text()) << c.password;
        if (c.result != 0)
            continue;
        EXPECT_EQ(c.owner, document.File()->IsOwner());
        // Strings are decrypted as the object is parsed.
        LString title;
        ASSERT_TRUE(static_cast<PdfDictionary*>(document.Page(0))->GetText("Title", title));
        EXPECT_STREQ(L"Secret", title.Text());
    }
}

TEST(PdfPasswordPrompt, WrongPasswordsAreRetoldAndCancelEmptiesTheBuffer)
{
    TempFilePath path;
    path.Write(RevisionTwoFile("user", "owner", -4));

    // A wrong password, the information message, then the owner password.
    std::vector<std::wstring> titles;
    bool okEnabledWhenEmpty = true;
    ModalDialogDriver driver([&](HWND dialog, int index) {
        titles.push_back(ModalDialogDriver::Text(dialog));
        if (index == 1) { // "Wrong PDF Password"
            ModalDialogDriver::PostPress(dialog, IDOK);
            return;
        }
        if (index == 0)
            okEnabledWhenEmpty = IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
        ModalDialogDriver::Type(dialog, kPdfPasswordEditId, index == 0 ? L"wrong" : L"owner");
        ModalDialogDriver::PostPress(dialog, IDOK);
    });
    wchar_t password[260] = L"";
    EXPECT_TRUE(OpenPdfWithPasswordPrompt(nullptr, path.c_str(), password));
    EXPECT_STREQ(L"owner", password);
    EXPECT_FALSE(okEnabledWhenEmpty);
    ASSERT_EQ(3u, titles.size());
    EXPECT_EQ(L"PDF Password", titles[0]);
    EXPECT_EQ(L"Wrong PDF Password", titles[1]);

    // A buffer that already holds the user password opens without a dialog.
    wchar_t known[260] = L"user";
    EXPECT_TRUE(OpenPdfWithPasswordPrompt(nullptr, path.c_str(), known));
    EXPECT_STREQ(L"user", known);
    EXPECT_EQ(3, driver.Seen());
}

TEST(PdfPasswordPrompt, CancelAndFilesThatNeedNoPassword)
{
    TempFilePath locked;
    locked.Write(RevisionTwoFile("user", "owner", -4));
    std::wstring message;
    ModalDialogDriver driver([&](HWND dialog, int) {
        message = ModalDialogDriver::ItemText(dialog, kPdfPasswordMessageId);
        ModalDialogDriver::PostPress(dialog, IDCANCEL);
    });
    wchar_t password[260] = L"stale";
    EXPECT_TRUE(OpenPdfWithPasswordPrompt(nullptr, locked.c_str(), password));
    EXPECT_STREQ(L"", password);
    EXPECT_NE(std::wstring::npos, message.find(L"is protected. Please enter a password to open the file."));

    TempFilePath open;
    open.Write(RevisionTwoFile("", "owner", -4));
    TempFilePath plain;
    plain.Write(PdfTestFile::Pages(1, "1", "").text);
    for (const TempFilePath* path : {&open, &plain}) {
        wchar_t none[260] = L"";
        EXPECT_FALSE(OpenPdfWithPasswordPrompt(nullptr, path->c_str(), none));
    }
    EXPECT_FALSE(OpenPdfWithPasswordPrompt(nullptr, L"Z:\\no\\such.pdf", password));
    EXPECT_EQ(1, driver.Seen());
}
