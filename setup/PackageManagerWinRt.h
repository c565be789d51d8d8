// The Windows Runtime package manager behind the system's PackageManagerClient. Each operation loads
// the runtime functions first and fails quietly (false, 0) where the runtime or its classes are missing.
#pragma once

#include <cstdint>

bool RegisterSparsePackageWinRt(const wchar_t* packagePath, const wchar_t* externalLocation);
bool RemovePackagesByNameWinRt(const wchar_t* name);
uint32_t GetPackageMajorVersionWinRt(const wchar_t* name);
