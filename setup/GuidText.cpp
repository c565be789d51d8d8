#include "setup/GuidText.h"

#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <rpc.h>

void CreateGuidText(wchar_t* out)
{
    out[0] = 0;
    UUID id;
    const RPC_STATUS made = UuidCreate(&id);
    if (made != RPC_S_OK && made != RPC_S_UUID_LOCAL_ONLY)
        return;
    RPC_WSTR text = nullptr;
    if (UuidToStringW(&id, &text) != RPC_S_OK || !text)
        return;
    CopyToBufferW(out, reinterpret_cast<const wchar_t*>(text), 260);
    RpcStringFreeW(&text);
}
