#include "shell/diagnostics/DiagnosticsStartup.h"

#include "shell/diagnostics/CrashHandlers.h"
#include "shell/diagnostics/Credits.h"
#include "shell/diagnostics/InstallBookkeeping.h"
#include "shell/diagnostics/UsageStatistics.h"
#include "shell/diagnostics/VersionCheck.h"
#include "shell/diagnostics/WebLinks.h"

void InstallDiagnostics()
{
    InstallCrashHandlers();
    InstallHelpOpeners();
    InstallVersionCheck();
    RegisterRuntimeCredits();
    // The command counts the last run left, for the usage keys of the pages the program opens.
    LoadUsageCounts();
    // The installer and uninstaller record and remove the installation through the bookkeeping's steps.
    InstallInstallerShellSteps();
    // The thanks pages, the rating prompt and the survey take their report parameters from the shell.
    InstallShellFeedbackServices();
}
