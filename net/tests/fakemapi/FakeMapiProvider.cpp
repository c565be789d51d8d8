// A Simple MAPI provider for the network tests: registered as the default mail program of the test
// prefix, the system's MAPI32.DLL hands it every MAPISendMail call, which it records as text.
#include <windows.h>
#include <mapi.h>

#include <string>

namespace {

std::string g_record;

} // namespace

extern "C" __declspec(dllexport) ULONG WINAPI
        MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS flags, ULONG)
{
    g_record += "call flags=" + std::to_string(flags) +
                " subject=" + (message->lpszSubject ? message->lpszSubject : "") +
                " body=" + (message->lpszNoteText ? message->lpszNoteText : "") + "\n";
    for (ULONG i = 0; i < message->nRecipCount; ++i) {
        const MapiRecipDesc& recipient = message->lpRecips[i];
        g_record += " to=" + std::string(recipient.lpszName ? recipient.lpszName : "") +
                    " address=" + (recipient.lpszAddress ? recipient.lpszAddress : "") + "\n";
    }
    for (ULONG i = 0; i < message->nFileCount; ++i) {
        const MapiFileDesc& file = message->lpFiles[i];
        g_record += " file=" + std::string(file.lpszPathName ? file.lpszPathName : "") +
                    " name=" + (file.lpszFileName ? file.lpszFileName : "") + "\n";
    }
    return SUCCESS_SUCCESS;
}

// What the calls so far brought.
extern "C" __declspec(dllexport) const char* FakeMapiRecord()
{
    return g_record.c_str();
}
