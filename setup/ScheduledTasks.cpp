#include "setup/ScheduledTasks.h"

#include "setup/ComHolder.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/LocalTime.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <mstask.h>
#include <objbase.h>
#include <oleauto.h>
#include <taskschd.h>

#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr CLSID kTaskServiceClass = {0x0F87369F, 0xA4E5, 0x4CFC, {0xBD, 0x3E, 0x73, 0xE6, 0x15, 0x45, 0x72, 0xDD}};
constexpr IID kTaskServiceIid = {0x2FABA4C7, 0x4DA9, 0x4013, {0x96, 0x97, 0x20, 0xCC, 0x3F, 0xD4, 0x0F, 0x85}};
constexpr IID kTimeTriggerIid = {0xB45747E0, 0xEBA7, 0x4276, {0x9F, 0x29, 0x85, 0xC5, 0xBB, 0x30, 0x00, 0x06}};
constexpr IID kExecActionIid = {0x4C3D624D, 0xFD6B, 0x49A3, {0xB9, 0xB7, 0x09, 0xCB, 0x3C, 0xD3, 0xF0, 0x47}};
constexpr CLSID kOldSchedulerClass = {0x148BD52A, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
constexpr IID kOldSchedulerIid = {0x148BD527, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
constexpr CLSID kOldTaskClass = {0x148BD520, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};
constexpr IID kOldTaskIid = {0x148BD524, 0xA2AB, 0x11CE, {0xB1, 0x1F, 0x00, 0xAA, 0x00, 0x53, 0x05, 0x03}};

constexpr wchar_t kTaskAuthor[] = L"Quorvel Graphic Design Software";
constexpr uint32_t kTaskLifetime = 2592000; // 30 days
constexpr HRESULT kTaskMissing = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// COM for the duration of a call, balanced only when this call initialised it.
struct ComForCall {
    HRESULT result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~ComForCall()
    {
        if (SUCCEEDED(result))
            CoUninitialize();
    }
};

// A BSTR for one call.
struct Bstr {
    BSTR text;
    explicit Bstr(const wchar_t* value) : text(SysAllocString(value)) {}
    ~Bstr() { SysFreeString(text); }
    operator BSTR() const { return text; }
};

// The connected service's root folder.
bool OpenRootFolder(ComHolder<ITaskService>& service, ComHolder<ITaskFolder>& root)
{
    if (FAILED(CoCreateInstance(kTaskServiceClass, nullptr, CLSCTX_INPROC_SERVER, kTaskServiceIid,
                                service.OutVoid())) ||
        !service.Get())
        return false;
    VARIANT empty;
    VariantInit(&empty);
    if (FAILED(service->Connect(empty, empty, empty, empty)))
        return false;
    Bstr path(L"\\");
    return SUCCEEDED(service->GetFolder(path, root.Out())) && root.Get();
}

enum class DefinitionResult { kFilled, kFailed, kTriggerNotSupported };

DefinitionResult FillDefinition(ITaskDefinition* definition, const wchar_t* programPath, const wchar_t* arguments,
                                uint32_t startTime)
{
    constexpr DefinitionResult kFailed = DefinitionResult::kFailed;
    ComHolder<IRegistrationInfo> info;
    if (FAILED(definition->get_RegistrationInfo(info.Out())) || !info.Get() ||
        FAILED(info->put_Author(Bstr(kTaskAuthor))))
        return kFailed;
    // The registration below names the logon type as well, so a scheduler that does not take it on the
    // principal (Wine's answers E_NOTIMPL) still registers the task as meant.
    ComHolder<IPrincipal> principal;
    if (FAILED(definition->get_Principal(principal.Out())) || !principal.Get())
        return kFailed;
    const HRESULT logon = principal->put_LogonType(TASK_LOGON_INTERACTIVE_TOKEN);
    if (FAILED(logon) && logon != E_NOTIMPL)
        return kFailed;
    ComHolder<ITaskSettings> settings;
    if (FAILED(definition->get_Settings(settings.Out())) || !settings.Get() ||
        FAILED(settings->put_StartWhenAvailable(VARIANT_TRUE)) ||
        FAILED(settings->put_DisallowStartIfOnBatteries(VARIANT_FALSE)) ||
        FAILED(settings->put_DeleteExpiredTaskAfter(Bstr(L"PT5M"))))
        return kFailed;
    // The idle wait only matters to idle conditions, which the task has none of: a scheduler without
    // idle settings (Wine's answers E_NOTIMPL) registers it all the same.
    ComHolder<IIdleSettings> idle;
    const HRESULT idleResult = settings->get_IdleSettings(idle.Out());
    if (idleResult != E_NOTIMPL && (FAILED(idleResult) || !idle.Get() || FAILED(idle->put_WaitTimeout(Bstr(L"PT5M")))))
        return kFailed;

    ComHolder<ITriggerCollection> triggers;
    ComHolder<ITrigger> trigger;
    ComHolder<ITimeTrigger> timeTrigger;
    if (FAILED(definition->get_Triggers(triggers.Out())) || !triggers.Get())
        return kFailed;
    const HRESULT created = triggers->Create(TASK_TRIGGER_TIME, trigger.Out());
    if (created == E_NOTIMPL)
        return DefinitionResult::kTriggerNotSupported;
    if (FAILED(created) || !trigger.Get() || FAILED(trigger->QueryInterface(kTimeTriggerIid, timeTrigger.OutVoid())) ||
        !timeTrigger.Get())
        return kFailed;
    wchar_t start[MAX_PATH];
    wchar_t end[MAX_PATH];
    FormatTaskBoundary(start, startTime);
    FormatTaskBoundary(end, startTime + kTaskLifetime);
    if (FAILED(timeTrigger->put_Id(Bstr(L"Trigger1"))) || FAILED(timeTrigger->put_Enabled(VARIANT_TRUE)) ||
        FAILED(timeTrigger->put_StartBoundary(Bstr(start))) || FAILED(timeTrigger->put_EndBoundary(Bstr(end))))
        return kFailed;

    ComHolder<IActionCollection> actions;
    ComHolder<IAction> action;
    ComHolder<IExecAction> exec;
    if (FAILED(definition->get_Actions(actions.Out())) || !actions.Get() ||
        FAILED(actions->Create(TASK_ACTION_EXEC, action.Out())) || !action.Get() ||
        FAILED(action->QueryInterface(kExecActionIid, exec.OutVoid())) || !exec.Get() ||
        FAILED(exec->put_Path(Bstr(programPath))))
        return kFailed;
    if (arguments && arguments[0] && FAILED(exec->put_Arguments(Bstr(arguments))))
        return kFailed;
    return DefinitionResult::kFilled;
}

bool RegisterWithTaskService(const wchar_t* fullName, const wchar_t* programPath, const wchar_t* arguments,
                             uint32_t startTime)
{
    ComHolder<ITaskService> service;
    ComHolder<ITaskFolder> root;
    if (!OpenRootFolder(service, root))
        return false;
    ComHolder<ITaskDefinition> definition;
    if (FAILED(service->NewTask(0, definition.Out())) || !definition.Get())
        return false;
    const DefinitionResult filled = FillDefinition(definition.Get(), programPath, arguments, startTime);
    if (filled == DefinitionResult::kFailed)
        return false;
    VARIANT empty;
    VariantInit(&empty);
    VARIANT security;
    VariantInit(&security);
    security.vt = VT_BSTR;
    security.bstrVal = SysAllocString(L"");
    ComHolder<IRegisteredTask> registered;
    HRESULT result;
    if (filled == DefinitionResult::kFilled) {
        result = root->RegisterTaskDefinition(Bstr(fullName), definition.Get(), TASK_CREATE_OR_UPDATE, empty, empty,
                                              TASK_LOGON_INTERACTIVE_TOKEN, security, registered.Out());
    } else {
        // A scheduler that cannot build a time trigger from objects (Wine's) is given the same definition
        // as task XML.
        LString xml;
        FormatTaskXml(xml, programPath, arguments, startTime);
        result = root->RegisterTask(Bstr(fullName), Bstr(xml.Text()), TASK_CREATE_OR_UPDATE, empty, empty,
                                    TASK_LOGON_INTERACTIVE_TOKEN, security, registered.Out());
    }
    VariantClear(&security);
    return SUCCEEDED(result);
}

bool SaveWorkItem(ITask* task)
{
    ComHolder<IPersistFile> file;
    return SUCCEEDED(task->QueryInterface(IID_IPersistFile, file.OutVoid())) && file.Get() &&
           SUCCEEDED(file->Save(nullptr, TRUE));
}

bool RegisterWithOldScheduler(const wchar_t* fullName, const wchar_t* programPath, const wchar_t* arguments,
                              uint32_t startTime)
{
    ComHolder<ITaskScheduler> scheduler;
    if (FAILED(CoCreateInstance(kOldSchedulerClass, nullptr, CLSCTX_INPROC_SERVER, kOldSchedulerIid,
                                scheduler.OutVoid())) ||
        !scheduler.Get())
        return false;
    scheduler->Delete(fullName);
    ComHolder<ITask> task;
    if (FAILED(scheduler->NewWorkItem(fullName, kOldTaskClass, kOldTaskIid,
                                      reinterpret_cast<IUnknown**>(task.Out()))) ||
        !task.Get())
        return false;
    if (FAILED(task->SetApplicationName(programPath)) || FAILED(task->SetFlags(TASK_FLAG_RUN_ONLY_IF_LOGGED_ON)))
        return false;
    if (arguments && arguments[0] && FAILED(task->SetParameters(arguments)))
        return false;
    if (!SaveWorkItem(task.Get()))
        return false;
    LPWSTR account = nullptr;
    if (SUCCEEDED(task->GetAccountInformation(&account)) && account) {
        const bool named = account[0] != 0;
        if (named)
            task->SetAccountInformation(account, nullptr);
        CoTaskMemFree(account);
        if (named && !SaveWorkItem(task.Get()))
            return false;
    }
    WORD index = 0;
    ComHolder<ITaskTrigger> trigger;
    if (FAILED(task->CreateTrigger(&index, trigger.Out())) || !trigger.Get())
        return false;
    const time_t when = static_cast<time_t>(startTime);
    tm local = {};
    if (localtime_s(&local, &when) != 0)
        return false;
    TASK_TRIGGER details = {};
    details.cbTriggerSize = sizeof(details);
    details.TriggerType = TASK_TIME_TRIGGER_ONCE;
    details.wBeginYear = static_cast<WORD>(local.tm_year + 1900);
    details.wBeginMonth = static_cast<WORD>(local.tm_mon + 1);
    details.wBeginDay = static_cast<WORD>(local.tm_mday);
    details.wStartHour = static_cast<WORD>(local.tm_hour);
    details.wStartMinute = static_cast<WORD>(local.tm_min);
    return SUCCEEDED(trigger->SetTrigger(&details)) && SaveWorkItem(task.Get());
}

// The list entry, machine-wide, else per user when the machine-wide one cannot be read back.
void ListTask(const wchar_t* suffix)
{
    WriteMachineSettingString(L"Scheduler", suffix, L"1");
    if (!SchedulerValueExists(suffix))
        WriteSettingString(L"Scheduler", suffix, L"1");
}

bool ListTaskNames(HKEY root, std::vector<std::wstring>& names)
{
    wchar_t path[MAX_PATH];
    FormatSectionKeyPath(path, L"Scheduler");
    HKEY key;
    if (RegOpenKeyExW(root, path, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS)
        return false;
    for (DWORD index = 0;; ++index) {
        wchar_t name[MAX_PATH];
        DWORD chars = MAX_PATH;
        if (RegEnumValueW(key, index, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.push_back(name);
    }
    RegCloseKey(key);
    return true;
}

} // namespace

void FormatProgramTaskName(wchar_t* out, const wchar_t* suffix)
{
    FormatToBuffer(out, IsWindowsVistaOrLater() ? L"Qib Software\\Quorvel%s" : L"Quorvel%s", suffix);
}

void FormatTaskBoundary(wchar_t* out, uint32_t time)
{
    wchar_t clock[MAX_PATH];
    wchar_t date[MAX_PATH];
    FormatDateTime(time, clock, date);
    out[0] = 0;
    if (date[0])
        FormatToBuffer(out, L"%sT%s", date, clock);
}

void FormatTaskXml(LString& out, const wchar_t* programPath, const wchar_t* arguments, uint32_t startTime)
{
    wchar_t start[MAX_PATH];
    wchar_t end[MAX_PATH];
    FormatTaskBoundary(start, startTime);
    FormatTaskBoundary(end, startTime + kTaskLifetime);
    out.SetFormatted(L"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"
                     L"<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">"
                     L"<RegistrationInfo><Author>%H</Author></RegistrationInfo>"
                     L"<Triggers><TimeTrigger id=\"Trigger1\"><StartBoundary>%s</StartBoundary>"
                     L"<EndBoundary>%s</EndBoundary><Enabled>true</Enabled></TimeTrigger></Triggers>"
                     L"<Principals><Principal><LogonType>InteractiveToken</LogonType></Principal></Principals>"
                     L"<Settings><StartWhenAvailable>true</StartWhenAvailable>"
                     L"<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>"
                     L"<DeleteExpiredTaskAfter>PT5M</DeleteExpiredTaskAfter>"
                     L"<IdleSettings><WaitTimeout>PT5M</WaitTimeout></IdleSettings></Settings>"
                     L"<Actions><Exec><Command>%H</Command>",
                     kTaskAuthor, start, end, programPath);
    if (arguments && arguments[0]) {
        LString text;
        text.SetFormatted(L"<Arguments>%H</Arguments>", arguments);
        out.Append(text.Text());
    }
    out.Append(L"</Exec></Actions></Task>");
}

bool CreateScheduledTask(const wchar_t* suffix, const wchar_t* programPath, const wchar_t* arguments,
                         uint32_t startTime)
{
    wchar_t fullName[MAX_PATH];
    FormatProgramTaskName(fullName, suffix);
    ComForCall com;
    const bool registered = IsWindowsVistaOrLater()
                                    ? RegisterWithTaskService(fullName, programPath, arguments, startTime)
                                    : RegisterWithOldScheduler(fullName, programPath, arguments, startTime);
    if (!registered)
        return false;
    ListTask(suffix);
    return true;
}

bool DeleteScheduledTask(const wchar_t* fullName)
{
    ComForCall com;
    if (IsWindowsVistaOrLater()) {
        ComHolder<ITaskService> service;
        ComHolder<ITaskFolder> root;
        if (!OpenRootFolder(service, root))
            return false;
        const HRESULT result = root->DeleteTask(Bstr(fullName), 0);
        return SUCCEEDED(result) || result == kTaskMissing;
    }
    CoInitializeSecurity(nullptr, -1, nullptr, nullptr, RPC_C_AUTHN_LEVEL_PKT_PRIVACY, RPC_C_IMP_LEVEL_IMPERSONATE,
                         nullptr, EOAC_NONE, nullptr);
    ComHolder<ITaskScheduler> scheduler;
    if (FAILED(CoCreateInstance(kOldSchedulerClass, nullptr, CLSCTX_INPROC_SERVER, kOldSchedulerIid,
                                scheduler.OutVoid())) ||
        !scheduler.Get())
        return false;
    const HRESULT result = scheduler->Delete(fullName);
    return SUCCEEDED(result) || result == kTaskMissing;
}

bool DeleteProgramTask(const wchar_t* suffix)
{
    wchar_t fullName[MAX_PATH];
    FormatProgramTaskName(fullName, suffix);
    if (!DeleteScheduledTask(fullName))
        return false;
    DeleteMachineSettingValue(L"Scheduler", suffix);
    return true;
}

void DeleteAllProgramTasks()
{
    std::vector<std::wstring> names;
    if (!ListTaskNames(HKEY_LOCAL_MACHINE, names))
        ListTaskNames(HKEY_CURRENT_USER, names);
    for (size_t i = names.size(); i-- > 0;)
        DeleteProgramTask(names[i].c_str());
}
