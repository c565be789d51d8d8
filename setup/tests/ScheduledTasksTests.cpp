#include "setup/ScheduledTasks.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "setup/tests/ShellRegistrationFixture.h"

#include <objbase.h>
#include <oleauto.h>
#include <mstask.h>
#include <taskschd.h>

#include <ctime>
#include <string>

using namespace shellreg;

namespace {

constexpr CLSID kSchedulerServiceClass = {0x0F87369F, 0xA4E5, 0x4CFC, {0xBD, 0x3E, 0x73, 0xE6, 0x15, 0x45, 0x72, 0xDD}};
constexpr IID kSchedulerServiceIid = {0x2FABA4C7, 0x4DA9, 0x4013, {0x96, 0x97, 0x20, 0xCC, 0x3F, 0xD4, 0x0F, 0x85}};
constexpr IID kTimeTriggerInterface = {0xB45747E0, 0xEBA7, 0x4276, {0x9F, 0x29, 0x85, 0xC5, 0xBB, 0x30, 0x00, 0x06}};
constexpr IID kExecActionInterface = {0x4C3D624D, 0xFD6B, 0x49A3, {0xB9, 0xB7, 0x09, 0xCB, 0x3C, 0xD3, 0xF0, 0x47}};

// A task definition as the scheduler gives it back.
struct TaskReadBack {
    bool found = false;
    std::wstring path;
    std::wstring author;
    std::wstring triggerId;
    std::wstring start;
    std::wstring end;
    std::wstring deleteAfter;
    std::wstring program;
    std::wstring arguments;
    long triggers = 0;
};

std::wstring TakeBstr(BSTR text)
{
    std::wstring out = text ? text : L"";
    SysFreeString(text);
    return out;
}

TaskReadBack ReadTask(const wchar_t* folderPath, const wchar_t* name)
{
    TaskReadBack task;
    ITaskService* service = nullptr;
    if (FAILED(CoCreateInstance(kSchedulerServiceClass, nullptr, CLSCTX_INPROC_SERVER, kSchedulerServiceIid,
                                reinterpret_cast<void**>(&service))))
        return task;
    VARIANT empty;
    VariantInit(&empty);
    ITaskFolder* folder = nullptr;
    IRegisteredTask* registered = nullptr;
    BSTR folderName = SysAllocString(folderPath);
    BSTR taskName = SysAllocString(name);
    if (SUCCEEDED(service->Connect(empty, empty, empty, empty)) && SUCCEEDED(service->GetFolder(folderName, &folder)) &&
        SUCCEEDED(folder->GetTask(taskName, &registered))) {
        task.found = true;
        BSTR text = nullptr;
        registered->get_Path(&text);
        task.path = TakeBstr(text);
        ITaskDefinition* definition = nullptr;
        if (SUCCEEDED(registered->get_Definition(&definition))) {
            IRegistrationInfo* info = nullptr;
            if (SUCCEEDED(definition->get_RegistrationInfo(&info))) {
                info->get_Author(&text);
                task.author = TakeBstr(text);
                info->Release();
            }
            ITaskSettings* settings = nullptr;
            if (SUCCEEDED(definition->get_Settings(&settings))) {
                settings->get_DeleteExpiredTaskAfter(&text);
                task.deleteAfter = TakeBstr(text);
                settings->Release();
            }
            ITriggerCollection* triggers = nullptr;
            ITrigger* trigger = nullptr;
            ITimeTrigger* time = nullptr;
            if (SUCCEEDED(definition->get_Triggers(&triggers)) && SUCCEEDED(triggers->get_Count(&task.triggers)) &&
                SUCCEEDED(triggers->get_Item(1, &trigger)) &&
                SUCCEEDED(trigger->QueryInterface(kTimeTriggerInterface, reinterpret_cast<void**>(&time)))) {
                time->get_Id(&text);
                task.triggerId = TakeBstr(text);
                time->get_StartBoundary(&text);
                task.start = TakeBstr(text);
                time->get_EndBoundary(&text);
                task.end = TakeBstr(text);
                time->Release();
            }
            if (trigger)
                trigger->Release();
            if (triggers)
                triggers->Release();
            IActionCollection* actions = nullptr;
            IAction* action = nullptr;
            IExecAction* exec = nullptr;
            if (SUCCEEDED(definition->get_Actions(&actions)) && SUCCEEDED(actions->get_Item(1, &action)) &&
                SUCCEEDED(action->QueryInterface(kExecActionInterface, reinterpret_cast<void**>(&exec)))) {
                exec->get_Path(&text);
                task.program = TakeBstr(text);
                exec->get_Arguments(&text);
                task.arguments = TakeBstr(text);
                exec->Release();
            }
            if (action)
                action->Release();
            if (actions)
                actions->Release();
            definition->Release();
        }
        registered->Release();
    }
    SysFreeString(folderName);
    SysFreeString(taskName);
    if (folder)
        folder->Release();
    service->Release();
    return task;
}

// The local time written independently of the code under test.
std::wstring LocalBoundary(time_t when)
{
    tm local = {};
    localtime_s(&local, &when);
    wchar_t text[64];
    _snwprintf(text, 64, L"%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
               local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

class ScheduledTasksTest : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    void TearDown() override
    {
        for (const wchar_t* name :
             {L"Qib Software\\QuorvelNotifyInstalledReminder", L"Qib Software\\QuorvelLikeSurvey"})
            DeleteScheduledTask(name);
        CoUninitialize();
        SettingsTestRoot::TearDown();
    }
    WindowsVersionScope m_windows10{false};
};

} // namespace

// Wine's scheduler builds no time trigger from objects and keeps neither triggers nor actions of task XML:
// the registration reads back by its path and author, the definition it was given by its XML text.
TEST_F(ScheduledTasksTest, ReminderTaskIsRegisteredInTheMakersFolderAndListed)
{
    const uint32_t start = 1767225600 + 3 * 3600 + 25 * 60 + 7;
    const wchar_t* program = L"C:\\Program Files\\Qib Software\\Quorvel\\quorvel.exe";
    ASSERT_TRUE(CreateScheduledTask(L"NotifyInstalledReminder", program, L"-notifyinstalled", start));
    const TaskReadBack task = ReadTask(L"\\Qib Software", L"QuorvelNotifyInstalledReminder");
    ASSERT_TRUE(task.found);
    EXPECT_EQ(L"\\Qib Software\\QuorvelNotifyInstalledReminder", task.path);
    EXPECT_EQ(L"Quorvel Graphic Design Software", task.author);
    std::wstring listed;
    EXPECT_TRUE(ReadRaw(HKEY_LOCAL_MACHINE, L"Scheduler", L"NotifyInstalledReminder", &listed));
    EXPECT_EQ(L"1", listed);
    // Created twice, it is replaced: one deletion takes it away.
    ASSERT_TRUE(CreateScheduledTask(L"NotifyInstalledReminder", program, L"-notifyinstalled", start + 60));
    ASSERT_TRUE(DeleteScheduledTask(L"Qib Software\\QuorvelNotifyInstalledReminder"));
    EXPECT_FALSE(ReadTask(L"\\Qib Software", L"QuorvelNotifyInstalledReminder").found);
}

TEST(ScheduledTaskDefinition, XmlCarriesTheTimesInLocalTimeTheLifetimeAndTheAction)
{
    const uint32_t start = 1767225600 + 3 * 3600 + 25 * 60 + 7;
    LString xml;
    FormatTaskXml(xml, L"C:\\Q & A\\quorvel.exe", L"-notifyinstalled \"x<y\"", start);
    const std::wstring text = xml.Text();
    const std::wstring parts[] = {
            L"<Author>Quorvel Graphic Design Software</Author>",
            L"<TimeTrigger id=\"Trigger1\"><StartBoundary>" + LocalBoundary(start) + L"</StartBoundary><EndBoundary>" +
                    LocalBoundary(start + 30 * 86400) + L"</EndBoundary><Enabled>true</Enabled></TimeTrigger>",
            L"<LogonType>InteractiveToken</LogonType>",
            L"<DeleteExpiredTaskAfter>PT5M</DeleteExpiredTaskAfter>",
            L"<WaitTimeout>PT5M</WaitTimeout>",
            L"<Command>C:\\Q &amp; A\\quorvel.exe</Command>",
            L"<Arguments>-notifyinstalled &quot;x&lt;y&quot;</Arguments>",
    };
    for (const std::wstring& part : parts)
        EXPECT_NE(std::wstring::npos, text.find(part)) << testing::PrintToString(part);
    FormatTaskXml(xml, L"C:\\Q\\quorvel.exe", L"", start);
    EXPECT_EQ(std::wstring::npos, std::wstring(xml.Text()).find(L"<Arguments>"));
}

TEST_F(ScheduledTasksTest, UninstallDeletesEveryListedTaskAndAMissingOneCountsAsDeleted)
{
    ASSERT_TRUE(
            CreateScheduledTask(L"NotifyInstalledReminder", L"C:\\Q\\quorvel.exe", L"-notifyinstalled", 1767225600));
    ASSERT_TRUE(CreateScheduledTask(L"LikeSurvey", L"C:\\Q\\quorvel.exe", L"-surveysched", 1767225600));
    WriteMachineSettingString(L"Scheduler", L"NeverCreated", L"1");
    DeleteAllProgramTasks();
    EXPECT_FALSE(ReadTask(L"\\Qib Software", L"QuorvelNotifyInstalledReminder").found);
    EXPECT_FALSE(ReadTask(L"\\Qib Software", L"QuorvelLikeSurvey").found);
    for (const wchar_t* name : {L"NotifyInstalledReminder", L"LikeSurvey", L"NeverCreated"})
        EXPECT_FALSE(ReadRaw(HKEY_LOCAL_MACHINE, L"Scheduler", name)) << name;
    EXPECT_TRUE(DeleteProgramTask(L"NotifyInstalledReminder")) << "already gone";
}

TEST_F(ScheduledTasksTest, WithoutAMachineListTheUsersListIsDeleted)
{
    ASSERT_TRUE(CreateScheduledTask(L"LikeSurvey", L"C:\\Q\\quorvel.exe", L"-surveysched", 1767225600));
    SHDeleteKeyW(HKEY_LOCAL_MACHINE, SectionPath(L"Scheduler").c_str());
    WriteSettingString(L"Scheduler", L"LikeSurvey", L"1");
    DeleteAllProgramTasks();
    EXPECT_FALSE(ReadTask(L"\\Qib Software", L"QuorvelLikeSurvey").found);
}

TEST(ScheduledTaskNames, FolderFromVistaOnAndBoundaryText)
{
    wchar_t name[MAX_PATH];
    FormatProgramTaskName(name, L"LikeSurvey");
    EXPECT_STREQ(L"QuorvelLikeSurvey", name) << "Wine answers \"before Vista\"";
    {
        WindowsVersionScope windows10(false);
        FormatProgramTaskName(name, L"LikeSurvey");
        EXPECT_STREQ(L"Qib Software\\QuorvelLikeSurvey", name);
    }
    FormatTaskBoundary(name, 1767225600);
    EXPECT_EQ(LocalBoundary(1767225600), name);
}

// Wine answers "before Vista": the work item of the older scheduler, read back through it.
class ScheduledTasksBeforeVista : public SettingsTestRoot {
protected:
    void SetUp() override
    {
        SettingsTestRoot::SetUp();
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }
    void TearDown() override
    {
        CoUninitialize();
        SettingsTestRoot::TearDown();
    }
};

TEST_F(ScheduledTasksBeforeVista, WorkItemCarriesProgramAndArgumentsAndIsDeleted)
{
    ASSERT_TRUE(CreateScheduledTask(L"LikeSurvey", L"C:\\Q\\quorvel.exe", L"-surveysched", 1767225600));
    constexpr CLSID kOldScheduler = {0x148BD52A, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
    constexpr IID kOldSchedulerInterface = {
            0x148BD527, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
    constexpr IID kOldTaskInterface = {0x148BD524, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
    ITaskScheduler* scheduler = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(kOldScheduler, nullptr, CLSCTX_INPROC_SERVER, kOldSchedulerInterface,
                                     reinterpret_cast<void**>(&scheduler)));
    IUnknown* item = nullptr;
    ASSERT_EQ(S_OK, scheduler->Activate(L"QuorvelLikeSurvey", kOldTaskInterface, &item));
    ITask* task = static_cast<ITask*>(static_cast<void*>(item));
    LPWSTR text = nullptr;
    ASSERT_EQ(S_OK, task->GetApplicationName(&text));
    EXPECT_STREQ(L"C:\\Q\\quorvel.exe", text);
    CoTaskMemFree(text);
    ASSERT_EQ(S_OK, task->GetParameters(&text));
    EXPECT_STREQ(L"-surveysched", text);
    CoTaskMemFree(text);
    WORD triggers = 0;
    task->GetTriggerCount(&triggers);
    EXPECT_EQ(1, triggers);
    task->Release();
    scheduler->Release();
    EXPECT_TRUE(DeleteProgramTask(L"LikeSurvey"));
    EXPECT_FALSE(SchedulerValueExists(L"LikeSurvey"));
}
