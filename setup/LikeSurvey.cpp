#include "setup/LikeSurvey.h"

#include "foundation/files/Paths.h"
#include "foundation/settings/LSettings.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LString.h"
#include "setup/FeedbackPages.h"
#include "setup/FeedbackServices.h"
#include "setup/RatingPrompt.h"
#include "setup/ScheduledTasks.h"
#include "setup/SelfInstaller.h"
#include "setup/Uninstaller.h"
#include "ui/dialogs/LPropertyPage.h"

#include <cwchar>
#include <string>

namespace {

constexpr int kSurveyPageWidth = 280;
constexpr int kSurveyPageHeight = 112;
constexpr int kSurveySoonSeconds = 45;
constexpr int kSurveyLaterSeconds = 172800; // 2 days
// A comment must be longer than this to be sent.
constexpr int kShortestCommentSent = 10;

HWND AddSurveyItem(LWindow& window, int id, const wchar_t* className, DWORD style, const wchar_t* text, int x, int y,
                   int width, int height, DWORD exStyle = 0)
{
    HWND item = window.CreateChildControl(text, id, className, WS_CHILD | WS_VISIBLE | style, exStyle);
    window.MoveItemInDialogUnits(id, x, y, width, height);
    return item;
}

struct LikeSurveyState {
    bool askNextTime = false;
    int choice = 0;
    LString comment;
};

// Page 1: three choices that act at once; the sheet's own buttons stay off.
class SurveyChoicePage : public LWizardPage {
public:
    explicit SurveyChoicePage(LikeSurveyState& state) : m_state(state) {}
    void OnInitDialog() override
    {
        m_chain = CreateInstanceChainWindow(GetParent(m_window));
        AddSurveyItem(
                *this, kSurveyTextItem, L"Static", SS_LEFT,
                L"We'd love to hear about your experience. Help us to improve our products by selecting one of the "
                L"answers below.",
                7, 2, 266, 20);
        // Plain push buttons: command links are not drawn by every system's button control.
        AddSurveyItem(*this, kSurveyLiked, L"Button", BS_PUSHBUTTON | WS_TABSTOP, L"Yes, I liked Quorvel.", 7, 30, 266,
                      16);
        AddSurveyItem(*this, kSurveyDisliked, L"Button", BS_PUSHBUTTON | WS_TABSTOP,
                      L"No, I did not like it or had problems.", 7, 50, 266, 16);
        if (m_state.askNextTime)
            AddSurveyItem(*this, kSurveyAskNextTime, L"Button", BS_PUSHBUTTON | WS_TABSTOP, L"Ask me next time.", 7, 70,
                          266, 16);
        else
            AddSurveyItem(*this, kSurveyRunAgain, L"Button", BS_PUSHBUTTON | WS_TABSTOP,
                          L"I don't remember (run it for me again now).", 7, 70, 266, 16);
    }
    void OnSetActive() override
    {
        m_state.choice = 0;
        PostMessageW(GetParent(m_window), PSM_SETWIZBUTTONS, 0, 0);
    }
    bool OnCancel() override { return true; }
    void OnCommand(WPARAM wparam, int code) override
    {
        const int id = LOWORD(wparam);
        if (code == BN_CLICKED && id >= kSurveyLiked && id <= kSurveyAskNextTime) {
            m_state.choice = id;
            HWND sheet = GetParent(m_window);
            if (id == kSurveyDisliked)
                PostMessageW(sheet, PSM_SETCURSEL, 1, 0);
            else
                PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0); // the survey is over
            return;
        }
        LWizardPage::OnCommand(wparam, code);
    }
    INT_PTR HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) override
    {
        if (message == WM_DESTROY && m_chain) {
            DestroyWindow(m_chain);
            m_chain = nullptr;
        }
        return LWizardPage::HandleMessage(message, wparam, lparam);
    }

private:
    LikeSurveyState& m_state;
    HWND m_chain = nullptr;
};

// Page 2: the optional comment; "Submit" keeps it, "I don't want to tell you" leaves it out.
class SurveyCommentPage : public LWizardPage {
public:
    explicit SurveyCommentPage(LikeSurveyState& state) : m_state(state) {}
    void OnInitDialog() override
    {
        HWND edit = AddSurveyItem(*this, kSurveyCommentItem, L"Edit",
                                  ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_TABSTOP, L"", 7, 2,
                                  266, 78, WS_EX_CLIENTEDGE);
        SendMessageW(edit, EM_LIMITTEXT, 0x7FFFFFFE, 0);
        AddSurveyItem(*this, kSurveyNoteItem, L"Static", SS_LEFT,
                      L"This is entirely optional but we appreciate all information that helps us to improve our "
                      L"products.",
                      7, 84, 266, 20);
    }
    void OnSetActive() override
    {
        SetFinishText(L"Submit");
        if (IsWindowsVistaOrLater())
            SetCancelText(L"I don't want to tell you");
    }
    bool OnOK() override
    {
        HWND edit = Item(kSurveyCommentItem);
        const int length = GetWindowTextLengthW(edit);
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        GetWindowTextW(edit, &text[0], length + 1);
        m_state.comment.Assign(text.c_str());
        return true;
    }
    bool OnCancel() override { return true; }

private:
    LikeSurveyState& m_state;
};

} // namespace

void ScheduleLikeSurvey(bool soon)
{
    wchar_t folder[MAX_PATH] = {};
    if (!IsWindowsVistaOrLater() || !GetInstalledProgramPath(folder) || !folder[0])
        return;
    wchar_t program[MAX_PATH];
    JoinPath(program, folder, L"Quorvel.exe");
    const int64_t at = FeedbackNow() + (soon ? kSurveySoonSeconds : kSurveyLaterSeconds);
    if (soon)
        WriteSettingBool(L"Software", L"ShowSurveyNow", true);
    CreateScheduledTask(L"LikeSurvey", program, L"-surveysched", static_cast<uint32_t>(at));
}

int RunSurveyWizard(bool askNextTime, LString& comment)
{
    LikeSurveyState state;
    state.askNextTime = askNextTime;
    SurveyChoicePage choices(state);
    SurveyCommentPage remarks(state);
    LWizardPageRecords records;
    comment.Free();
    if (!AddWizardPageFromTemplate(records, choices,
                                   L"You recently downloaded the program Quorvel Graphic Design "
                                   L"Software",
                                   L"", kSurveyPageWidth, kSurveyPageHeight) ||
        !AddWizardPageFromTemplate(records, remarks,
                                   L"Please let us know what problems you found or why you didn't like it:", L"",
                                   kSurveyPageWidth, kSurveyPageHeight))
        return 0;
    for (int i = 0; i < records.count; ++i) {
        records.pages[i].dwFlags |= PSP_USETITLE;
        records.pages[i].pszTitle = L"Rate Quorvel";
    }
    RunWizard(nullptr, records.pages, records.count, L"Rate Quorvel");
    if (state.choice == kSurveyDisliked)
        comment.Assign(state.comment);
    return state.choice;
}

bool RunLikeSurvey()
{
    DeleteProgramTask(L"LikeSurvey");
    if (FindWindowW(kUninstallerInstanceClass, L"Quorvel"))
        return false;
    const bool askNextTime = ReadSettingBool(L"Software", L"ShowSurveyNow", false);
    DeleteSettingValue(L"Software", L"ShowSurveyNow");
    LString comment;
    const int choice = CurrentUsageFeedbackSeams().runSurveyWizard(askNextTime, comment);
    if (choice != kSurveyLiked && choice != kSurveyDisliked)
        WriteSettingBool(L"Software", L"ShowSurvey", true);
    if (choice == kSurveyLiked)
        OpenLikeItPage();
    else if (choice == kSurveyDisliked && wcslen(comment.Text()) > static_cast<size_t>(kShortestCommentSent))
        SendCommentReport(comment.Text());
    return choice == kSurveyRunAgain;
}

void BuildCommentReport(const wchar_t* comment, LString& form)
{
    form.SetFormatted(L"software=Quorvel&version=12.00&report=COMMENT&text=COMMENT-%U&language=en&platform=Win%s%s",
                      comment ? comment : L"", IsRunningOnWine() ? L"&wine=1" : L"",
                      IsHyperVGuestByBios() || IsRunningInVirtualMachine() ? L"&vm=1" : L"");
    AppendFeedbackUsageParameters(form);
}

void SendCommentReport(const wchar_t* comment)
{
    LString form;
    BuildCommentReport(comment, form);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, form.Text(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return;
    std::string utf8(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, form.Text(), -1, &utf8[0], bytes, nullptr, nullptr);
    PostToReportEndpoint(utf8.c_str());
}
