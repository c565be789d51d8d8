// Registration of the sign-in URL scheme "qib.quorvel" for the program.
#pragma once

#include <windows.h>

// Writes under root "Software\Classes\qib.quorvel" (default "URL:Quorvel Protocol", empty "URL
// Protocol"), its "DefaultIcon" and its "shell\open\command" ("<exe>" "%1"). Stops at the first
// failed write.
bool RegisterUrlProtocol(HKEY root, const wchar_t* executablePath);
