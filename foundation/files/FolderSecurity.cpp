#include "foundation/files/FolderSecurity.h"

#include <aclapi.h>

namespace {

// Read, write, run and delete: what the shared data needs, without WRITE_DAC or WRITE_OWNER.
constexpr DWORD kModifyRights = FILE_GENERIC_READ | FILE_GENERIC_WRITE | FILE_GENERIC_EXECUTE | DELETE;

} // namespace

bool BuildUsersModifyAcl(PACL oldAcl, PACL* newAcl)
{
    *newAcl = nullptr;
    SID_IDENTIFIER_AUTHORITY ntAuthority = SECURITY_NT_AUTHORITY;
    PSID users = nullptr;
    if (!AllocateAndInitializeSid(&ntAuthority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_USERS, 0, 0, 0, 0, 0,
                                  0, &users)) {
        return false;
    }
    EXPLICIT_ACCESSW access = {};
    access.grfAccessPermissions = kModifyRights;
    access.grfAccessMode = GRANT_ACCESS;
    access.grfInheritance = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_GROUP;
    access.Trustee.ptstrName = static_cast<LPWSTR>(users);
    bool built = SetEntriesInAclW(1, &access, oldAcl, newAcl) == ERROR_SUCCESS;
    FreeSid(users);
    return built;
}

void GrantUsersModifyAccess(const wchar_t* path)
{
    PACL oldAcl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetNamedSecurityInfoW(path, SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &oldAcl, nullptr,
                              &descriptor) != ERROR_SUCCESS) {
        return;
    }
    PACL newAcl = nullptr;
    if (BuildUsersModifyAcl(oldAcl, &newAcl)) {
        SetNamedSecurityInfoW(const_cast<LPWSTR>(path), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              newAcl, nullptr);
        LocalFree(newAcl);
    }
    LocalFree(descriptor);
}
