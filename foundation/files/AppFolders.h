// The program's folders: the user's shell folders, the per-user data folder
// ("Qib Software\Quorvel" under the application data) and the shared data folder for all users.
// Every result is a 260-character path, empty when the system has none.
#pragma once

void GetAppDataPath(wchar_t* out);
// My Pictures, or My Documents when there is none.
void GetPicturesFolder(wchar_t* out);
void GetCommonProgramsFolder(wchar_t* out);
void GetProgramsFolder(wchar_t* out);

// "Qib Software\Quorvel" under the user's application data, created when missing.
void GetUserDataFolder(wchar_t* out);
// A named subfolder of the user data folder, created when missing.
void MakeUserDataSubfolder(wchar_t* out, const wchar_t* name);

// "Qib Software\Quorvel" under the application data of all users. Each folder that has to be
// created is opened to the built-in Users group for modifying (GrantUsersModifyAccess).
void GetCommonDataFolder(wchar_t* out);
void MakeCommonDataSubfolder(wchar_t* out, const wchar_t* name);
// Deletes the shared data folder, then "Qib Software" when it is empty.
void RemoveCommonDataFolder();
