#include "shell/diagnostics/DiagnosticRecord.h"

#include "foundation/settings/LSettings.h"
#include "foundation/system/SystemInfo.h"
#include "foundation/system/WindowsVersion.h"
#include "foundation/text/LFormat.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"
#include "foundation/web/UrlEncoding.h"

namespace {

void ReadProcessorName(wchar_t* out)
{
    ReadRegistryString(out, HKEY_LOCAL_MACHINE, L"Hardware\\Description\\System\\CentralProcessor\\0",
                       L"ProcessorNameString", L"");
    TrimSpacesW(out);
}

const wchar_t* VirtualMachineText()
{
    if (IsRunningInVirtualMachine())
        return L"virtualmachine";
    if (IsHyperVGuestByBios())
        return L"sandbox";
    return L"none";
}

} // namespace

void FormatFaultRecord(wchar_t* out)
{
    out[0] = 0;
    if (ReadSettingInt(L"RDF", L"Time", 0) == 0)
        return;
    wchar_t id[260], thread[260], stack[260];
    ReadSettingString(L"RDF", L"ID", L"", id);
    ReadSettingString(L"RDF", L"Thread", L"", thread);
    ReadSettingString(L"RDF", L"CallStack", L"", stack);
    LString record;
    record.SetFormatted(L"id=%U&th=%U&cs=%U", id, thread, stack);
    UrlEncode(out, record.Text());
}

void BuildDiagnosticRecord(LString& out, const wchar_t* dumpName, bool withMemory, unsigned availablePhysicalMb,
                           unsigned largestFreeBlockMb)
{
    out.SetFormatted(L"");
    if (dumpName && dumpName[0])
        out.Format(L"dump=%s&", dumpName);
    if (withMemory)
        out.Format(L"memfrhp=%d&memfrlg=%d&", availablePhysicalMb, largestFreeBlockMb);
    wchar_t version[260];
    FormatOsVersion(version);
    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatusEx(&memory);
    wchar_t cpu[260];
    ReadProcessorName(cpu);
    wchar_t fault[260];
    FormatFaultRecord(fault);
    wchar_t decoder[260], encoder[260], svar[260];
    ReadSettingString(L"Software", L"RunningDecoder", L"", decoder);
    ReadSettingString(L"Software", L"RunningEncoder", L"", encoder);
    ReadSettingString(L"Software", L"SVar", L"", svar);
    out.Format(L"osver=%s %u&osbits=%d&appbits=32&memphys=%u&cpu=%s&user=%s&rdf=%s&svnr=840275&decoder=%s&encoder=%s"
               L"&svar=%s&vm=%s",
               version, GetOsBuildNumber(), IsRunningUnderWow64() || sizeof(void*) == 8 ? 64 : 32,
               static_cast<unsigned>(memory.ullTotalPhys >> 20), cpu, IsCurrentUserAdmin() ? L"admin" : L"std", fault,
               decoder, encoder, svar, VirtualMachineText());
    const uint64_t pageTotal = memory.ullTotalPageFile >> 20;
    const uint64_t pageUsed = (memory.ullTotalPageFile - memory.ullAvailPageFile) >> 20;
    out.Format(L"&pgsize=%u&pgused=%u", static_cast<unsigned>(pageTotal), static_cast<unsigned>(pageUsed));
}
