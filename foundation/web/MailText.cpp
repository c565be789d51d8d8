#include "foundation/web/MailText.h"

#include "foundation/text/LByteString.h"
#include "foundation/text/TextHelpers.h"

#include <cstring>
#include <cwchar>

namespace {

constexpr uint32_t kMailSendTimeoutMs = 20000;

} // namespace

int* SendMailText(int* result, LTaskContext& task, NetConnection& connection, const char* text)
{
    const char* bytes = text ? text : "";
    return connection.Send(result, task, bytes, static_cast<uint32_t>(std::strlen(bytes)), kMailSendTimeoutMs);
}

int* SendMailText3(int* result, LTaskContext& task, NetConnection& connection, const char* first, const char* second,
                   const char* third)
{
    if (second && std::strpbrk(second, "\r\n")) {
        *result = kMailTextRefused;
        return result;
    }
    LByteString line;
    line.Append(first ? first : "");
    line.Append(second ? second : "");
    line.Append(third ? third : "");
    return SendMailText(result, task, connection, line.Text());
}

bool GetMailDomain(const wchar_t* address, wchar_t* out)
{
    const wchar_t* at = address ? std::wcsrchr(address, L'@') : nullptr;
    if (!at)
        return false;
    CopyToBufferW(out, at + 1, 260);
    return out[0] != 0;
}
