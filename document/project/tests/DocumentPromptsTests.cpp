#include "document/project/DocumentPrompts.h"

#include "foundation/threads/LTaskContext.h"

#include <gtest/gtest.h>

namespace {

int g_asked = 0;
LTaskContext* g_ended = nullptr;

int AskLowDiskSpaceCounted(HWND, const wchar_t*, const wchar_t*, const wchar_t*)
{
    ++g_asked;
    return kLowDiskAnswerChooseLocation;
}

LTaskContext* BeginNoWindow(HWND, const wchar_t*)
{
    return nullptr;
}

void EndRecorded(LTaskContext* progress)
{
    g_ended = progress;
}

} // namespace

// Without the shell's windows every prompt gives its safe answer and shows nothing.
TEST(DocumentPrompts, SafeAnswersUntilInstalled)
{
    const DocumentPrompts* shell = InstallDocumentPrompts(nullptr);
    EXPECT_EQ(kLowDiskAnswerGiveUp, AskLowDiskSpace(nullptr, L"C:\\", L"heading", L"text"));
    wchar_t path[MAX_PATH] = L"a.png";
    wchar_t folder[MAX_PATH] = L"";
    EXPECT_FALSE(BrowseSavePath(nullptr, L"png", path, folder, L"PNG\0*.png\0"));
    EXPECT_EQ(0, AskDocumentQuestion(nullptr, L"title", L"text", L"Ignore", L"Stop"));
    EXPECT_EQ(IDCANCEL, AskRetryMemory(nullptr, L"heading", L"text"));
    LTaskContext* progress = BeginDocumentProgress(nullptr, L"Saving File");
    ASSERT_NE(nullptr, progress);
    EXPECT_FALSE(progress->IsStopRequested());
    EndDocumentProgress(progress);
    InstallDocumentPrompts(shell);
}

TEST(DocumentPrompts, InstalledEntriesAnswerAndNullEntriesKeepTheSafeAnswer)
{
    DocumentPrompts prompts{};
    prompts.askLowDiskSpace = AskLowDiskSpaceCounted;
    prompts.beginProgress = BeginNoWindow;
    prompts.endProgress = EndRecorded;
    const DocumentPrompts* old = InstallDocumentPrompts(&prompts);
    g_asked = 0;
    EXPECT_EQ(kLowDiskAnswerChooseLocation, AskLowDiskSpace(nullptr, L"C:\\", L"heading", L"text"));
    EXPECT_EQ(1, g_asked);
    EXPECT_EQ(IDCANCEL, AskRetryMemory(nullptr, L"heading", L"text"));
    EXPECT_EQ(nullptr, BeginDocumentProgress(nullptr, L"Saving File")) << "the installed window could not be shown";
    EndDocumentProgress(nullptr);
    EXPECT_EQ(nullptr, g_ended) << "nothing to close";
    EXPECT_EQ(&prompts, InstallDocumentPrompts(old));
}
