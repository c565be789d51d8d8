// Where installers and component versions come from: the maker's version server (asked first) and its
// web site (asked second), both over HTTPS; and the maker's second site, where some of its programs
// have their pages. The hosts are settings of section "Services" ("ComponentVersionHost",
// "ComponentWebHost", "SecondWebHost", each "host" or "host:port"); the maker's own hosts when they
// are not set. Nothing from a download or a reply ever names a host.
#pragma once

enum class ComponentHost {
    Versions, // the maker's version server
    Web,      // the maker's web site
    Second,   // the maker's second site
};

// The host text (UTF-8) into 260 bytes. A stored value with characters a host name cannot hold
// ("/", "@", blanks and the like) is ignored in favour of the built-in host.
void ReadComponentHost(ComponentHost which, char* host);
// True for a non-empty text of the characters a host (and port) may hold: letters, digits, ".", "-", ":".
bool IsHostNameText(const wchar_t* text);

// "https://<web host>/components/<name>.exe", the address the browser fallback opens, into
// 260 characters.
void FormatInstallerWebAddress(wchar_t* out, const wchar_t* installerName);

// A program's page on the maker's sites, "https://<host>/<path>.html" into 260 characters: a path
// beginning with "+" (which is dropped) lies on the web site, any other on the second site.
void FormatMakerPageAddress(wchar_t* out, const wchar_t* pagePath);

// True for a component or installer name that may appear in a download address and a file name:
// 1 to 100 letters, digits, "_", "-" and "." (not beginning with ".").
bool IsSafeInstallerName(const wchar_t* name);
