#include "ui/dialogs/TaskbarProgress.h"

#include <new>

namespace {

TaskbarProgress* (*g_factory)() = nullptr;

class SystemTaskbarProgress : public TaskbarProgress {
public:
    explicit SystemTaskbarProgress(ITaskbarList3* list) : m_list(list) {}
    ~SystemTaskbarProgress() override { m_list->Release(); }
    void SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) override
    {
        m_list->SetProgressValue(window, completed, total);
    }
    void SetProgressState(HWND window, TBPFLAG state) override { m_list->SetProgressState(window, state); }

private:
    ITaskbarList3* m_list;
};

} // namespace

TaskbarProgress* CreateTaskbarProgress()
{
    if (g_factory)
        return g_factory();
    ITaskbarList3* list = nullptr;
    if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                reinterpret_cast<void**>(&list))) ||
        !list)
        return nullptr;
    if (FAILED(list->HrInit())) {
        list->Release();
        return nullptr;
    }
    auto* progress = new (std::nothrow) SystemTaskbarProgress(list);
    if (!progress)
        list->Release();
    return progress;
}

void SetTaskbarProgressFactory(TaskbarProgress* (*factory)())
{
    g_factory = factory;
}
