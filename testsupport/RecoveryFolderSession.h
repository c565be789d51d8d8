// The project recovery copies of a test program kept in a scratch folder of its own, deleted at the end,
// instead of the user's recovery folder (where the program would offer them at its next start):
//   const bool kRecoveryFolder = RegisterRecoveryFolderSession();
#pragma once

#include "document/project/RecoveryCopy.h"
#include "foundation/files/FolderTree.h"
#include "foundation/files/Paths.h"
#include "foundation/files/TempNames.h"

#include <gtest/gtest.h>

class RecoveryFolderSession : public ::testing::Environment {
public:
    // The program's scratch folder (empty until the session starts, or when it could not be made), for
    // tests that point the copies elsewhere for a while and then back.
    static const wchar_t* Folder() { return FolderBuffer(); }

    void SetUp() override
    {
        if (CreateUniqueTempFolder(FolderBuffer()))
            SetRecoveryFolderForTesting(FolderBuffer());
    }
    void TearDown() override
    {
        SetRecoveryFolderForTesting(nullptr);
        if (FolderBuffer()[0])
            DeleteFolderRecursive(FolderBuffer());
    }

private:
    static wchar_t* FolderBuffer()
    {
        static wchar_t folder[kPathChars] = {};
        return folder;
    }
};

inline bool RegisterRecoveryFolderSession()
{
    static const bool registered = ::testing::AddGlobalTestEnvironment(new RecoveryFolderSession) != nullptr;
    return registered;
}
