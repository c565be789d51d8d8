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
    void SetUp() override
    {
        if (CreateUniqueTempFolder(m_folder))
            SetRecoveryFolderForTesting(m_folder);
    }
    void TearDown() override
    {
        SetRecoveryFolderForTesting(nullptr);
        if (m_folder[0])
            DeleteFolderRecursive(m_folder);
    }

private:
    wchar_t m_folder[kPathChars] = {};
};

inline bool RegisterRecoveryFolderSession()
{
    static const bool registered = ::testing::AddGlobalTestEnvironment(new RecoveryFolderSession) != nullptr;
    return registered;
}
