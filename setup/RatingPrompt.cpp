#include "setup/RatingPrompt.h"

#include "setup/FeedbackPages.h"
#include "setup/FeedbackServices.h"

namespace {

constexpr int kRatingLoveIt = 5000;
constexpr int kRatingHateIt = 5003;

} // namespace

HWND CreateInstanceChainWindow(HWND target)
{
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"QibSoftware_InstanceChain";
    RegisterClassW(&windowClass); // a second registration fails harmlessly
    HWND chain = CreateWindowExW(WS_EX_TOOLWINDOW, windowClass.lpszClassName, L"Quorvel", WS_OVERLAPPED, 0, 0, 0, 0,
                                 nullptr, nullptr, windowClass.hInstance, nullptr);
    if (chain)
        SetWindowLongPtrW(chain, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
    return chain;
}

InstanceChainTaskDialog::~InstanceChainTaskDialog()
{
    if (m_chain)
        DestroyWindow(m_chain);
}

void InstanceChainTaskDialog::OnDialogCreated(HWND window)
{
    if (m_chain)
        DestroyWindow(m_chain);
    m_chain = CreateInstanceChainWindow(window);
}

int InstanceChainTaskDialog::Show()
{
    const int chosen = LTaskDialog::Show();
    if (m_chain) {
        DestroyWindow(m_chain);
        m_chain = nullptr;
    }
    return chosen;
}

int ChooseRatingInDialog()
{
    static const LTaskDialogButton kButtons[] = {
            {5000, L"I love it", L"Click here if you really like Quorvel"},
            {5001, L"It's OK", L"Click here if you think it does what it needs to"},
            {5002, L"It needs work", L"Click here if you feel it is usable but could be improved"},
            {5003, L"I hate it", L"Click here if you don't like Quorvel"},
            {5004, L"I don't want to tell you", nullptr},
            {0, nullptr, nullptr},
    };
    InstanceChainTaskDialog dialog(nullptr, L"Rate Quorvel", L"Enjoying Quorvel?", nullptr, kButtons, kRatingLoveIt,
                                   false);
    dialog.SetCancelButton(false);
    return dialog.Show();
}

void ShowRatingPrompt()
{
    const int chosen = CurrentUsageFeedbackSeams().chooseRating();
    if (chosen >= kRatingLoveIt && chosen <= kRatingHateIt)
        OpenRatingPage(chosen - 4999);
}
