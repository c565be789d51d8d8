// Questions about the machine and the process: Wine, WOW64, virtual machines, the Windows edition,
// the user's rights and the processor count. Every answer is defined when a system call is missing
// or fails: false for the tests, 0 for counts.
#pragma once

#include <cstdint>

// "kernel32.dll" exports "wine_get_unix_file_name"; probed once and cached.
bool IsRunningOnWine();
// Tests replace the Wine answer (the version tests install it with their OsVersionSource); null
// restores the probe.
void SetWineAnswerForTesting(bool (*isWine)());

// The 32-bit program runs on 64-bit Windows.
bool IsRunningUnderWow64();
// The processor reports a known hypervisor, and this system is not the host partition of Hyper-V.
bool IsRunningInVirtualMachine();
// The firmware names Microsoft's virtual machine.
bool IsHyperVGuestByBios();
// The current user's account has administrator privilege.
bool IsCurrentUserAdmin();
// The shell's own answer (IsUserAnAdmin, shell32 ordinal 680) is exactly 1. Named apart from the
// shell's declaration so that both can be seen at once.
bool IsShellUserAnAdmin();
uint32_t GetProcessorCount();
// The processors this process may run on: those of its affinity mask (as `taskset` or a job object
// leaves them), at least 1; the processor count when the mask cannot be read.
uint32_t GetUsableProcessorCount();

// GetProductInfo's product type for 6.3, 0 when unavailable.
uint32_t GetProductType();
// Edition classes of GetWindowsEditionClass.
enum WindowsEditionClass : int {
    kEditionUnknownOrStarter = 0,
    kEditionHome = 1,
    kEditionProfessional = 2,
    kEditionBusiness = 3,
    kEditionEnterprise = 4,
};
int GetWindowsEditionClass();
int EditionClassOfProductType(uint32_t productType);
