// The client of an online storage service, as the editor's share commands use it: construct one,
// verify the sign-in, sign in when needed, upload. Every operation that does work writes a result
// (0 done, 1 stopped through the task context, 2 failed) into the caller's integer.
#pragma once

#include "foundation/text/LString.h"

class LTaskContext;

// Sign-in state written by VerifySignIn.
enum CloudSignInState : int {
    kCloudSignedIn = 0,     // signed in and usable
    kCloudServiceError = 1, // the service answered with another error
    kCloudMustSignIn = 2,   // no stored sign-in, or the service refused it
};

class CloudStorage {
public:
    CloudStorage() = default;
    virtual ~CloudStorage() = default;
    CloudStorage(const CloudStorage&) = delete;
    CloudStorage& operator=(const CloudStorage&) = delete;

    // Asks the service whether the stored sign-in still works; scope is the access asked for (0 files
    // the program made, 1 read-only, 2 full), where the service knows scopes.
    virtual void VerifySignIn(int& result, LTaskContext& task, int& state, int scope) = 0;

    // The service's text for the last failed upload (empty until one failed).
    const LString& LastError() const { return m_lastError; }

protected:
    LString m_lastError;
};
