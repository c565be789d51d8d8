#include "document/project/DocumentPrompts.h"

#include "foundation/threads/LNullTaskContext.h"

#include <atomic>

namespace {

std::atomic<const DocumentPrompts*> g_prompts{nullptr};

// The progress of work run without a window: it shows nothing and is never stopped.
LNullTaskContext g_noProgress;

} // namespace

const DocumentPrompts* InstallDocumentPrompts(const DocumentPrompts* prompts)
{
    return g_prompts.exchange(prompts);
}

int AskLowDiskSpace(HWND owner, const wchar_t* root, const wchar_t* heading, const wchar_t* text)
{
    const DocumentPrompts* prompts = g_prompts.load();
    return prompts && prompts->askLowDiskSpace ? prompts->askLowDiskSpace(owner, root, heading, text)
                                               : kLowDiskAnswerGiveUp;
}

bool BrowseSavePath(HWND owner, const wchar_t* defaultExtension, wchar_t* path, wchar_t* folder, const wchar_t* filter)
{
    const DocumentPrompts* prompts = g_prompts.load();
    return prompts && prompts->browseSavePath && prompts->browseSavePath(owner, defaultExtension, path, folder, filter);
}

int AskDocumentQuestion(HWND owner, const wchar_t* title, const wchar_t* text, const wchar_t* first,
                        const wchar_t* second)
{
    const DocumentPrompts* prompts = g_prompts.load();
    return prompts && prompts->askQuestion ? prompts->askQuestion(owner, title, text, first, second) : 0;
}

void ShowSaveFailedMessage(const wchar_t* text)
{
    const DocumentPrompts* prompts = g_prompts.load();
    if (prompts && prompts->showSaveFailed)
        prompts->showSaveFailed(text);
}

int AskRetryMemory(HWND owner, const wchar_t* heading, const wchar_t* text)
{
    const DocumentPrompts* prompts = g_prompts.load();
    return prompts && prompts->askRetryMemory ? prompts->askRetryMemory(owner, heading, text) : IDCANCEL;
}

LTaskContext* BeginDocumentProgress(HWND owner, const wchar_t* title)
{
    const DocumentPrompts* prompts = g_prompts.load();
    if (prompts && prompts->beginProgress)
        return prompts->beginProgress(owner, title);
    return &g_noProgress;
}

void EndDocumentProgress(LTaskContext* progress)
{
    if (!progress || progress == &g_noProgress)
        return;
    const DocumentPrompts* prompts = g_prompts.load();
    if (prompts && prompts->endProgress)
        prompts->endProgress(progress);
}
