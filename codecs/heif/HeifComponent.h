// The tools of the "libheif" component: heif-enc.exe and heif-convert.exe in one folder. The component
// may be registered by that folder or by a file inside it.
#pragma once

class LTaskContext;

// The tool's path (260 characters) in the folder of the installed component (installing it when
// needed); false when the component cannot be had or the path would not fit.
bool FindHeifTool(LTaskContext* task, const wchar_t* toolName, wchar_t* outPath);
