#include "foundation/web/OAuthEncoding.h"

#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/LRandom.h"

#include <ctime>

namespace {

// Nonces are made on the thread that signs requests.
unsigned nonceCounter = 0;

bool IsUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

} // namespace

void MakeOAuthNonce(char* nonce)
{
    const unsigned counter = nonceCounter++ % 100;
    const unsigned seconds = static_cast<unsigned>(std::time(nullptr) % 1000);
    const char a = static_cast<char>('a' + RandomInt() % 26);
    const char b = static_cast<char>('a' + RandomInt() % 26);
    const char c = static_cast<char>('a' + RandomInt() % 26);
    FormatToBufferA(nonce, 9, "%02u%03u%c%c%c", counter, seconds, a, b, c);
}

void OAuthPercentEncode(const char* text, LByteString& out)
{
    static const char hex[] = "0123456789ABCDEF";
    out.Reserve(260);
    out.length = 0;
    if (out.characters)
        out.characters[0] = 0;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(text ? text : ""); *at; ++at) {
        if (IsUnreserved(*at)) {
            out.AppendChar(static_cast<char>(*at));
        } else {
            const char escaped[4] = {'%', hex[*at >> 4], hex[*at & 15], 0};
            out.Append(escaped);
        }
    }
}
