// Which browser opens web pages, and which Internet Explorer is installed, read from the registry.
// The browser sign-ins ask it before they send the user to a sign-in page.
#pragma once

enum DefaultBrowserKind : int {
    kBrowserUnknown = 0,
    kBrowserOther = 1,
    kBrowserFirefox = 2,
    kBrowserChrome = 3,
    kBrowserInternetExplorer = 4,
    kBrowserEdge = 5,
};

// HKEY_LOCAL_MACHINE "Software\Microsoft\Internet Explorer": "svcVersion", else "Version"; true when
// the number before its first "." is at least major. No value gives false.
bool IsInternetExplorerVersionAtLeast(int major);

// The program id of ".html" from the user's choice: an Edge package (a "PackageId" naming
// "MicrosoftEdge" under its "shell\open") is Edge; otherwise its open command (or, without one or
// without a program id, the "http" protocol's) is searched for the browser's program name.
DefaultBrowserKind GetDefaultBrowserKind();
