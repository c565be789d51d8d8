// The update-check progress window and its task body. The online version check belongs to the
// application shell, which installs it with SetVersionCheck; until then a stand-in that asks no
// server answers that no version information is available.
#pragma once

#include <cstdint>

#include "ui/dialogs/ProgressTaskDialog.h"

// What the shell's version check reads and fills; its contents are the check's own.
struct VersionCheckRequest;

// The version check: status and stop requests through the task context, the request record and the
// second value the window holds. Result 0 when the version information was read, another code when not.
using VersionCheckFunction = int (*)(LTaskContext& task, VersionCheckRequest* request, uint32_t value);

// Installs the version check; null puts the stand-in back. Returns the one installed before.
VersionCheckFunction SetVersionCheck(VersionCheckFunction check);

// Result of the stand-in check: no version information could be had.
constexpr int kVersionCheckUnavailable = 2;

// The window "Checking for Updates"; its result stays kVersionCheckUnavailable when the body never ran.
class UpdateCheckDialog : public ProgressTaskDialog {
public:
    UpdateCheckDialog(VersionCheckRequest* request, uint32_t value);

    bool RunTask() override;

    VersionCheckRequest* Request() const { return m_request; }
    uint32_t Value() const { return m_value; }
    int Result() const { return m_result; }
    void SetResult(int result) { m_result = result; }

private:
    VersionCheckRequest* m_request;
    uint32_t m_value;
    int m_result = kVersionCheckUnavailable;
};

// The window's task body: runs the version check with the window's request and value under the
// window as task context and stores the check's result code in the window; returns true.
bool RunUpdateCheckTask(UpdateCheckDialog* window);
