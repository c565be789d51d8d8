// Precompiled for every C++ unit of the libraries and programs: the Windows and standard headers that
// most units include. Each unit still includes what it uses; this only saves parsing them again.
#pragma once
#include <windows.h>
#include <commctrl.h>
#include <objidl.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <new>
#include <string>
#include <vector>
