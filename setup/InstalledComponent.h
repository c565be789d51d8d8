// Look-up of the program's separately installed components ("Software\Qib Software\Components\<name>").
#pragma once

// True when the "Path" value of the component's key is an absolute path (drive or UNC) naming an
// existing file or folder, looked up under HKEY_CURRENT_USER first and then under HKEY_LOCAL_MACHINE;
// outPath (260 characters) then holds that path. Components are loaded by that path only. Names and
// stored paths that do not fit 260 characters are refused, not cut.
bool FindInstalledComponent(const wchar_t* componentName, wchar_t* outPath);
