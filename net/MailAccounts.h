// The default mail program's own account (outgoing server and address), read from the registry and the
// profile files of the common Windows mail programs, and the one-time pre-filling of the e-mail
// settings from it. Missing keys or files, or files that do not parse, simply give false.
#pragma once

class LXmlNode;

// The default mail program's default account: server and address into 260 characters each. True only
// when both were found (Eudora: the server).
bool FindDefaultMailAccount(wchar_t* server, wchar_t* address);
// Outlook's first complete account: the newest Office profile store, else the older one.
bool FindOutlookAccount(wchar_t* server, wchar_t* address);
// True when an Office identity is signed in; address (260 characters) takes its e-mail address.
bool IsOfficeIdentitySignedIn(wchar_t* address);
// Once ("Email" "DefaultsSet"): the default account's server and address become "MailSMTPHost" and
// "ReplyToEmail".
void EnsureEmailDefaults();

// The readers of the profile files, on their text.
// profiles.ini: the "Path" of the profile marked "Default" non-zero, else of the first with a "Path".
bool ReadThunderbirdProfilePath(const char* profilesIni, wchar_t* path);
// prefs.js: the default account's first identity with an address, and its outgoing server's host.
bool ReadThunderbirdAccount(const char* prefs, wchar_t* server, wchar_t* address);
// A Windows Mail account file: "MessageAccount" with "SMTP_Server" and "SMTP_Email_Address".
bool ReadWindowsMailAccount(const LXmlNode& document, wchar_t* server, wchar_t* address);
