#include "shell/launcher/SuiteCatalogue.h"

#include "foundation/settings/LSettings.h"

#include <cwchar>

namespace {

const SuiteProgram kPrograms[] = {
        {L"Quorvel", L"quorvel", L"quorvelsetup", L"Quorvel"},
        {L"Lumora Photo Editor", L"+lumora", L"lumorasetup", L"Lumora"},
        {L"Tessella Video Editor", L"+tessella", L"tessellasetup", L"Tessella"},
        {L"Cadenza Audio Editor", L"cadenza", L"cadenzasetup", L"Cadenza"},
        {L"Ledgerly Invoices", L"+ledgerly", L"ledgerlysetup", L"Ledgerly"},
        {L"Parcelio File Archiver", L"parcelio", L"parceliosetup", L"Parcelio"},
};

const std::vector<SuiteTask> kBuiltInTasks = {
        {L"Graphics", L"Quorvel", L"Design a poster or flyer"},
        {L"Graphics", L"Quorvel", L"Draw a logo"},
        {L"Graphics", L"Lumora Photo Editor", L"Retouch a photo"},
        {L"Graphics", L"Lumora Photo Editor", L"Resize a batch of pictures"},
        {L"Graphics", L"Quorvel", L"Make a banner ad"},
        {L"Video", L"Tessella Video Editor", L"Cut and join video clips"},
        {L"Video", L"Tessella Video Editor", L"Add titles to a video"},
        {L"Video", L"Tessella Video Editor", L"Make a slideshow"},
        {L"Audio", L"Cadenza Audio Editor", L"Record and edit sound"},
        {L"Audio", L"Cadenza Audio Editor", L"Remove noise from a recording"},
        {L"Business", L"Ledgerly Invoices", L"Send an invoice"},
        {L"Business", L"Ledgerly Invoices", L"Track payments"},
        {L"Utilities", L"Parcelio File Archiver", L"Zip files"},
        {L"Utilities", L"Parcelio File Archiver", L"Open an archive"},
};

std::vector<SuiteTask> g_tasks;

} // namespace

const std::vector<SuiteTask>& SuiteTasks()
{
    return g_tasks.empty() ? kBuiltInTasks : g_tasks;
}

void SetSuiteTasksForTesting(const std::vector<SuiteTask>& tasks)
{
    g_tasks = tasks;
}

const SuiteProgram* FindSuiteProgram(const wchar_t* key)
{
    for (const SuiteProgram& program : kPrograms)
        if (key && wcscmp(program.key, key) == 0)
            return &program;
    return nullptr;
}

std::vector<const wchar_t*> SuiteCategories()
{
    std::vector<const wchar_t*> categories;
    for (const SuiteTask& task : SuiteTasks()) {
        bool seen = false;
        for (const wchar_t* category : categories)
            seen = seen || _wcsicmp(category, task.category) == 0;
        if (!seen)
            categories.push_back(task.category);
    }
    return categories;
}

bool SuiteProgramInstalled(const SuiteProgram& program)
{
    return IsProductInstalled(program.product, program.webName[0] == L'+');
}
