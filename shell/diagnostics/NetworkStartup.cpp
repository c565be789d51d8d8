#include "shell/diagnostics/NetworkStartup.h"

#include "shell/diagnostics/WebPages.h"

#include "docconvert/html/HtmlReader.h"
#include "foundation/text/LByteString.h"
#include "foundation/threads/LNullTaskContext.h"
#include "foundation/text/TextHelpers.h"
#include "net/EmailSettingsDialog.h"
#include "net/MailAccounts.h"
#include "net/NetTransport.h"
#include "net/WebTransfers.h"
#include "panels/EmailImageDialog.h"
#include "shell/launcher/SuiteLauncher.h"
#include "setup/InstallerDownload.h"

#include <windows.h>

namespace {

// The referral answer is a short list of values.
constexpr uint32_t kReferralReplyBytes = 16384;

// The address of the default mail program's account, for the suite launcher's search.
void DefaultMailAddress(wchar_t* out, int capacity)
{
    wchar_t server[260];
    wchar_t address[260];
    out[0] = 0;
    if (capacity > 0 && FindDefaultMailAccount(server, address))
        CopyToBufferW(out, address, static_cast<uint32_t>(capacity));
}

// Forwards to the caller's task and asks to stop once its time is up: the client's waits are per
// receive, so a server that trickles its answer would otherwise hold the caller without end.
class DeadlineTask : public LTaskContext {
public:
    DeadlineTask(LTaskContext* outer, uint32_t ms)
            : m_outer(outer ? *outer : m_quiet), m_start(GetTickCount()), m_ms(ms)
    {}
    using LTaskContext::Wait;
    using LTaskContext::WaitAny;

    bool IsStopRequested() override { return Remaining() == 0 || m_outer.IsStopRequested(); }
    LWaitResult Sleep(DWORD ms) override
    {
        return Limit(ms, [&](DWORD slice) { return m_outer.Sleep(slice); });
    }
    LWaitResult Wait(HANDLE handle, DWORD ms) override
    {
        return Limit(ms, [&](DWORD slice) { return m_outer.Wait(handle, slice); });
    }
    LWaitResult WaitAny(LHandleSet& set, DWORD ms) override
    {
        return Limit(ms, [&](DWORD slice) { return m_outer.WaitAny(set, slice); });
    }

private:
    DWORD Remaining() const
    {
        const DWORD spent = GetTickCount() - m_start;
        return spent >= m_ms ? 0 : m_ms - spent;
    }
    // A wait cut short by the deadline ends as a stop.
    template <typename Call>
    LWaitResult Limit(DWORD ms, Call call)
    {
        const DWORD left = Remaining();
        if (left == 0)
            return LWaitStopped;
        const LWaitResult result = call(ms < left ? ms : left);
        return result == LWaitTimedOut && ms >= left ? LWaitStopped : result;
    }

    LNullTaskContext m_quiet;
    LTaskContext& m_outer;
    DWORD m_start;
    DWORD m_ms;
};

} // namespace

int FetchRemotePicture(LTaskContext* task, const char* url, uint32_t maxBytes, uint32_t timeoutMs, std::string& answer)
{
    answer.clear();
    if (!url || (_strnicmp(url, "http://", 7) != 0 && _strnicmp(url, "https://", 8) != 0))
        return 2;
    wchar_t wide[2048];
    if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, url, -1, wide, 2048) <= 0)
        return 2;
    DeadlineTask limited(task, timeoutMs);
    LByteString body;
    LByteString headers;
    int status = 0;
    // One byte over the limit tells a body that is too long from one that just fits. The client's own
    // wait for each piece lies beyond the deadline, so a server that stalls fails by the deadline
    // instead of passing for an answer that ended.
    const DWORD pieceWait = timeoutMs < 0x7FFFFFFFu - 60000 ? timeoutMs + 60000 : 0x7FFFFFFFu;
    const int result = HttpGetToBuffer(limited, wide, maxBytes + 1, pieceWait, body, status, &headers);
    if (result != 0)
        return result == 1 && task && task->IsStopRequested() ? 1 : 2;
    if (body.length > maxBytes || headers.length == 0)
        return 2;
    answer.reserve(size_t(headers.length) + 2 + body.length);
    answer.assign(headers.characters, headers.length);
    // The empty line ends the header block with the line end its lines use.
    answer += answer.size() >= 2 && answer[answer.size() - 2] == '\r' ? "\r\n" : "\n";
    answer.append(body.characters, body.length);
    return 0;
}

int FetchReferralOverHttps(const char* query, LByteString& body, int& status)
{
    char host[260] = {};
    WideCharToMultiByte(CP_UTF8, 0, MakerSiteHost(MakerSite::Referral), -1, host, 259, nullptr, nullptr);
    LByteString url;
    url.SetFormatted("https://%s%s", host, query ? query : "/");
    LNullTaskContext quiet;
    return FetchUrlText(quiet, url.Text(), kReferralReplyBytes, 20000, body, status);
}

void InstallNetworkTransport()
{
    InstallNetTransport();
    SetReferralFetchFunction(&FetchReferralOverHttps);
    SetHtmlPictureFetch(&FetchRemotePicture);
    // "Email Settings..." opens the mail settings; the suite's search knows the mail program's address.
    SetEmailSettingsOpener(EmailSettingsDialog);
    SuiteLaunchFunctions launch = {};
    launch.mailAddress = DefaultMailAddress;
    SetSuiteLaunchFunctions(&launch);
}
