#include "setup/UpdateCheck.h"

#include <atomic>

namespace {

int CheckWithoutServer(LTaskContext& task, VersionCheckRequest*, uint32_t)
{
    task.SetStatusText(L"Checking for updated version...", 0);
    return kVersionCheckUnavailable;
}

std::atomic<VersionCheckFunction> versionCheck{&CheckWithoutServer};

} // namespace

VersionCheckFunction SetVersionCheck(VersionCheckFunction check)
{
    return versionCheck.exchange(check ? check : &CheckWithoutServer);
}

UpdateCheckDialog::UpdateCheckDialog(VersionCheckRequest* request, uint32_t value)
        : ProgressTaskDialog(L"Checking for Updates"), m_request(request), m_value(value)
{}

bool UpdateCheckDialog::RunTask()
{
    return RunUpdateCheckTask(this);
}

bool RunUpdateCheckTask(UpdateCheckDialog* window)
{
    window->SetResult(versionCheck.load()(*window, window->Request(), window->Value()));
    return true;
}
