#pragma once
// The GDI+ flat interface for the wrappers' sources: the mingw-w64 header, its names brought in.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

using namespace Gdiplus;
using namespace Gdiplus::DllExports;
