// A task context that records what work reports (errors, status lines, progress) and can ask the
// work to stop after a number of stop checks.
#pragma once

#include "foundation/threads/LNullTaskContext.h"

#include <string>
#include <vector>

class RecordingTaskContext : public LNullTaskContext {
public:
    // stopAfterChecks < 0 never stops; n >= 0 answers true from stop check n + 1 on.
    explicit RecordingTaskContext(int stopAfterChecks = -1) : m_stopAfterChecks(stopAfterChecks) {}

    bool IsStopRequested() override
    {
        ++m_stopChecks;
        return m_stopAfterChecks >= 0 && m_stopChecks > m_stopAfterChecks;
    }
    void ReportError(const wchar_t* text) override { errors.push_back(text ? text : L""); }
    void SetStatusText(const wchar_t* text, int level) override
    {
        statuses.push_back(text ? text : L"");
        statusLevels.push_back(level);
    }
    void SetProgress(double fraction) override { progress.push_back(fraction); }

    std::vector<std::wstring> errors;
    std::vector<std::wstring> statuses;
    std::vector<int> statusLevels;
    std::vector<double> progress;

private:
    int m_stopAfterChecks;
    int m_stopChecks = 0;
};
