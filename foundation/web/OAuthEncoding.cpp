#include "foundation/web/OAuthEncoding.h"

#include "foundation/streams/Sha1.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/text/LFormat.h"
#include "foundation/threads/LRandom.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Nonces are made on the thread that signs requests.
unsigned nonceCounter = 0;

bool IsOAuthUnreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
           byte == '-' || byte == '.' || byte == '_';
}

void AppendOAuthEncoded(const char* text, size_t length, LByteString& out)
{
    static const char hex[] = "0123456789ABCDEF";
    const unsigned char* at = reinterpret_cast<const unsigned char*>(text);
    for (size_t i = 0; i < length; ++i) {
        if (IsOAuthUnreserved(at[i])) {
            out.AppendChar(static_cast<char>(at[i]));
        } else {
            const char escaped[4] = {'%', hex[at[i] >> 4], hex[at[i] & 15], 0};
            out.Append(escaped);
        }
    }
}

void CopyOAuthText(char (&out)[260], const char* text)
{
    out[0] = 0;
    if (text)
        strncat(out, text, sizeof(out) - 1);
}

// scheme "://" host in lower case, ":" port when given, then the path up to "?" (with a "/" in front
// when it has none).
void AppendOAuthBaseUrl(const char* url, std::string& out)
{
    const char* rest = url;
    if (const char* separator = std::strstr(url, "://")) {
        for (const char* at = url; at < separator; ++at)
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(*at)));
        rest = separator + 3;
    }
    out += "://";
    const size_t hostLength = std::strcspn(rest, "/:?");
    for (size_t i = 0; i < hostLength; ++i)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(rest[i])));
    rest += hostLength;
    if (*rest == ':') {
        const size_t portLength = std::strcspn(rest, "/?");
        out.append(rest, portLength);
        rest += portLength;
    }
    if (*rest != '/')
        out += '/';
    out.append(rest, std::strcspn(rest, "?"));
}

void WipeOAuthKey(std::string& text)
{
    volatile char* at = text.empty() ? nullptr : &text[0];
    for (size_t i = 0; i < text.size(); ++i)
        at[i] = 0;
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
    out.Reserve(260);
    out.length = 0;
    if (out.characters)
        out.characters[0] = 0;
    AppendOAuthEncoded(text ? text : "", text ? std::strlen(text) : 0, out);
}

void SetOAuthParameters(const char* consumerKey, const char* consumerSecret, const char* token, const char* tokenSecret,
                        OAuth1Credentials& credentials)
{
    CopyOAuthText(credentials.consumerKey, consumerKey);
    CopyOAuthText(credentials.consumerSecret, consumerSecret);
    CopyOAuthText(credentials.token, token);
    CopyOAuthText(credentials.tokenSecret, tokenSecret);
    credentials.nonce[0] = 0;
    credentials.timestamp[0] = 0;
}

void BuildOAuth1BaseString(const OAuth1Credentials& credentials, const char* verb, const char* url, LByteString& out)
{
    const char* address = url ? url : "";
    LByteString parameters;
    parameters.SetFormatted("oauth_consumer_key=%s&oauth_nonce=%s&oauth_signature_method=HMAC-SHA1&"
                            "oauth_timestamp=%s&oauth_token=%s&oauth_version=1.0",
                            credentials.consumerKey, credentials.nonce, credentials.timestamp, credentials.token);
    if (const char* query = std::strchr(address, '?')) {
        parameters.Append("&");
        parameters.Append(query + 1);
    }
    // Each pair as encoded name "%3D" encoded value, then sorted by byte order.
    std::vector<std::string> pairs;
    LByteString piece;
    for (const char* at = parameters.Text();;) {
        const size_t length = std::strcspn(at, "&");
        const char* equals = static_cast<const char*>(std::memchr(at, '=', length));
        const size_t nameLength = equals ? static_cast<size_t>(equals - at) : length;
        piece.length = 0;
        if (piece.characters)
            piece.characters[0] = 0;
        AppendOAuthEncoded(at, nameLength, piece);
        piece.Append("%3D");
        if (equals)
            AppendOAuthEncoded(equals + 1, length - nameLength - 1, piece);
        pairs.emplace_back(piece.Text(), piece.length);
        if (at[length] == 0)
            break;
        at += length + 1;
    }
    std::sort(pairs.begin(), pairs.end());

    std::string baseUrl;
    AppendOAuthBaseUrl(address, baseUrl);
    out.length = 0;
    if (out.characters)
        out.characters[0] = 0;
    out.Append(verb ? verb : "");
    out.Append("&");
    AppendOAuthEncoded(baseUrl.data(), baseUrl.size(), out);
    out.Append("&");
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i)
            out.Append("%26");
        out.AppendBytes(pairs[i].data(), static_cast<uint32_t>(pairs[i].size()));
    }
}

const char* BuildOAuth1Header(OAuth1Credentials& credentials, LByteString& header, const char* verb, const char* url)
{
    CopyOAuthText(credentials.timestamp, std::to_string(static_cast<unsigned long long>(std::time(nullptr))).c_str());
    MakeOAuthNonce(credentials.nonce);

    LByteString base;
    BuildOAuth1BaseString(credentials, verb, url, base);
    // The whole base string is signed, however long it is.
    std::string key = credentials.consumerSecret;
    key += '&';
    key += credentials.tokenSecret;
    uint8_t digest[20];
    HmacSha1(key.data(), key.size(), base.Text(), base.length, digest);
    WipeOAuthKey(key);
    LByteString signature;
    EncodeBase64(signature, digest, sizeof(digest), kBase64NoLineBreaks);

    header.SetFormatted("Authorization: OAuth realm=\"\",oauth_version=\"1.0\",oauth_consumer_key=\"%s\","
                        "oauth_token=\"%s\",oauth_timestamp=\"%s\",oauth_nonce=\"%s\","
                        "oauth_signature_method=\"HMAC-SHA1\",oauth_signature=\"%s\"",
                        credentials.consumerKey, credentials.token, credentials.timestamp, credentials.nonce,
                        signature.Text());
    return header.Text();
}
