#include "shell/diagnostics/DiagnosticsStartup.h"

#include "shell/diagnostics/CrashHandlers.h"
#include "shell/diagnostics/WebLinks.h"

void InstallDiagnostics()
{
    InstallCrashHandlers();
    InstallHelpOpeners();
}
