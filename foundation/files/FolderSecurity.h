// Opening a shared folder to every user of the machine.
#pragma once

#include <windows.h>

// Adds to a file's or folder's permissions one inherited entry that lets the built-in Users group
// read, write, run and delete (modify rights; no change of permissions or owner, no full control).
// The entries already there stay. Failures are ignored.
void GrantUsersModifyAccess(const wchar_t* path);

// The permission list GrantUsersModifyAccess stores: oldAcl (may be null) with the Users entry
// added. The result is freed with LocalFree; false when it could not be built.
bool BuildUsersModifyAcl(PACL oldAcl, PACL* newAcl);
