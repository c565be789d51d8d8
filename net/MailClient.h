// Handing an e-mail to the user's own mail program: Simple MAPI (one MAPISendMail per recipient), a
// script run by the Windows Script Host that drives Outlook, and, as the shell's last resort, a
// "mailto:" link. Results are NetResult values: 0 handed over, 1 stopped, 2 this way failed.
#pragma once

#include <cstdint>
#include <string>

class LString;
class LTaskContext;

// Chooses the way (Simple MAPI unless only Outlook's script can carry the mail) and runs it; 2 when
// none worked.
int SendEmailViaMailClient(LTaskContext& task, const wchar_t* recipients, const wchar_t* subject, const wchar_t* body,
                           const std::wstring* attachments, uint32_t count);
int SendEmailSimpleMapi(LTaskContext& task, const wchar_t* recipients, const wchar_t* subject, const wchar_t* body,
                        const std::wstring* attachments, uint32_t count);
int SendEmailOutlookScript(LTaskContext& task, const wchar_t* recipients, const wchar_t* subject, const wchar_t* body,
                           const std::wstring* attachments, uint32_t count);
// The script the Outlook way runs: every text a VBScript string whose quotes are doubled and whose
// control characters (line breaks too) are written as "& Chr(n) &", so no text can leave its string.
std::wstring BuildOutlookScript(const wchar_t* recipients, const wchar_t* subject, const wchar_t* body,
                                const std::wstring* attachments, uint32_t count);

// "mailto:" + recipients, "?subject=" and "body=" parts as UTF-8 percent-encoding.
void BuildMailtoLink(LString& out, const wchar_t* subject, const wchar_t* recipients, const wchar_t* body);
// Opens the link with the shell; false when it could not be opened.
bool OpenMailtoLink(const wchar_t* subject, const wchar_t* recipients, const wchar_t* body);

// The default mail program ("SOFTWARE\Clients\Mail", the user's first) into 260 characters; true only
// when its key exists under HKEY_LOCAL_MACHINE.
bool GetDefaultMailClient(wchar_t* name);
// True when the program registers a non-empty "DLLPathEx" and the process is not under WOW64.
bool SupportsUnicodeMapi(const wchar_t* name);
// True when the text survives the ANSI code page unchanged.
bool IsAnsiRepresentable(const wchar_t* text);
