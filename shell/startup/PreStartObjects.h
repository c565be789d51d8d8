// Process-wide objects made before the program's entry runs, in this order: the start-up lock
// (GetStartupLock, InstanceHandOff.h), the run-lock file's path, the logs folder's path, and the
// keyboard-shortcut table with its letters placed on the keys of the current layout. The rest is ready
// without a step: the fault services' locks (FaultRecording) are constant-initialised, the sample
// texts and the run-time components' notices are constant tables, and the dark menu bar's brushes are
// ui/window/MenuTables' own, made for the bar's height when it first paints.
#pragma once

// "_quorvel_rl_<user name>" in the temporary folder: the file that tells a start whether the last run
// ended abnormally.
const wchar_t* GetRunLockFilePath();
// The same path for a temporary folder and a user name, into out (260 characters); empty when there
// is no temporary folder.
void MakeRunLockFilePath(wchar_t* out, const wchar_t* tempFolder, const wchar_t* userName);

// "Logs" under the program's data folder (GetUserDataFolder); empty when the system has no
// application-data folder. The folder itself is made by whoever first writes a log into it.
const wchar_t* GetLogsFolderPath();
// The same path below a data folder, into out (260 characters); empty when the data folder is empty.
void MakeLogsFolderPath(wchar_t* out, const wchar_t* dataFolder);
