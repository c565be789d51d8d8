// OAuth 1.0 signing: the base string's URL and parameter order, the encoding, the key and the header.
#include "foundation/streams/Sha1.h"
#include "foundation/text/Base64.h"
#include "foundation/text/LByteString.h"
#include "foundation/web/OAuthEncoding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

OAuth1Credentials FixedCredentials()
{
    OAuth1Credentials credentials;
    SetOAuthParameters("ck", "cs", "tok", "ts", credentials);
    std::strcpy(credentials.nonce, "01234abc");
    std::strcpy(credentials.timestamp, "1700000000");
    return credentials;
}

// The value of name="..." in the header.
std::string HeaderField(const std::string& header, const std::string& name)
{
    const size_t at = header.find(name + "=\"");
    if (at == std::string::npos)
        return "missing";
    const size_t start = at + name.size() + 2;
    return header.substr(start, header.find('"', start) - start);
}

} // namespace

TEST(OAuthSigning, BaseStringLowersSchemeAndHostKeepsPortAndSortsPairs)
{
    const OAuth1Credentials credentials = FixedCredentials();
    LByteString base;
    BuildOAuth1BaseString(credentials, "GET", "HTTPS://Ex.COM:8443/x?b=2&a=1&t=x~y%20z", base);
    // The query's "~" and its already encoded blank are encoded again.
    EXPECT_STREQ("GET&https%3A%2F%2Fex.com%3A8443%2Fx&a%3D1%26b%3D2%26oauth_consumer_key%3Dck%26oauth_nonce%3D01234abc"
                 "%26oauth_signature_method%3DHMAC-SHA1%26oauth_timestamp%3D1700000000%26oauth_token%3Dtok"
                 "%26oauth_version%3D1.0%26t%3Dx%7Ey%2520z",
                 base.Text());
}

TEST(OAuthSigning, BaseUrlShapes)
{
    const OAuth1Credentials credentials = FixedCredentials();
    const struct {
        const char* url;
        const char* prefix;
    } cases[] = {
            {"https://Host.example", "POST&https%3A%2F%2Fhost.example%2F&"},                    // "/" added
            {"https://h.example?x=1", "POST&https%3A%2F%2Fh.example%2F&"},                      // query only
            {"https://h.example:443/A/b/?q", "POST&https%3A%2F%2Fh.example%3A443%2FA%2Fb%2F&"}, // path kept as written
            {"http://h.example/services/upload/", "POST&http%3A%2F%2Fh.example%2Fservices%2Fupload%2F&"},
    };
    for (const auto& c : cases) {
        LByteString base;
        BuildOAuth1BaseString(credentials, "POST", c.url, base);
        EXPECT_EQ(0, std::strncmp(base.Text(), c.prefix, std::strlen(c.prefix))) << c.url << "\n" << base.Text();
    }
    // A pair without "=" counts as an empty value.
    LByteString base;
    BuildOAuth1BaseString(credentials, "GET", "https://h/p?flag&a=", base);
    EXPECT_NE(nullptr, std::strstr(base.Text(), "&a%3D%26flag%3D%26oauth_consumer_key")) << base.Text();
}

TEST(OAuthSigning, HeaderCarriesFreshNonceAndTheSignatureOfTheBaseString)
{
    OAuth1Credentials credentials = FixedCredentials();
    LByteString header;
    const std::string first = BuildOAuth1Header(credentials, header, "GET", "https://h.example/p?b=2&a=1");
    EXPECT_EQ(0u, first.find("Authorization: OAuth realm=\"\",oauth_version=\"1.0\",oauth_consumer_key=\"ck\","
                             "oauth_token=\"tok\",oauth_timestamp=\""))
            << first;
    EXPECT_EQ("HMAC-SHA1", HeaderField(first, "oauth_signature_method"));
    EXPECT_EQ(credentials.nonce, HeaderField(first, "oauth_nonce"));
    EXPECT_EQ(credentials.timestamp, HeaderField(first, "oauth_timestamp"));
    // The secrets never appear; the nonce's letters and the signature are left out of the search, since
    // they may hold "cs" by chance.
    std::string fixed = first;
    for (const char* field : {"oauth_signature", "oauth_nonce"}) {
        const std::string key = std::string(field) + "=\"";
        const size_t at = fixed.find(key);
        ASSERT_NE(std::string::npos, at) << field;
        fixed.erase(at + key.size(), HeaderField(fixed, field).size());
    }
    EXPECT_EQ(std::string::npos, fixed.find("cs")) << fixed;
    EXPECT_EQ(std::string::npos, first.find("\r"));

    // The signature is HMAC-SHA1 under "cs&ts" of the base string with the nonce and time used.
    LByteString base;
    BuildOAuth1BaseString(credentials, "GET", "https://h.example/p?b=2&a=1", base);
    uint8_t digest[20];
    HmacSha1("cs&ts", 5, base.Text(), base.length, digest);
    LByteString expected;
    EncodeBase64(expected, digest, sizeof(digest), kBase64NoLineBreaks);
    EXPECT_EQ(expected.Text(), HeaderField(first, "oauth_signature"));

    // A second signature in the same second differs by the nonce's counter.
    const std::string firstNonce = credentials.nonce;
    const std::string second = BuildOAuth1Header(credentials, header, "GET", "https://h.example/p?b=2&a=1");
    const int counter = std::stoi(firstNonce.substr(0, 2));
    EXPECT_EQ((counter + 1) % 100, std::stoi(std::string(credentials.nonce).substr(0, 2)));
    EXPECT_NE(HeaderField(first, "oauth_signature"), HeaderField(second, "oauth_signature"));
}

TEST(OAuthSigning, KnownSignatureWithEmptyAndFullCredentials)
{
    // python3: base64(hmac.new(b"cs&ts", base, hashlib.sha1).digest()) of the base string above.
    const OAuth1Credentials credentials = FixedCredentials();
    LByteString base;
    BuildOAuth1BaseString(credentials, "GET", "HTTPS://Ex.COM:8443/x?b=2&a=1&t=x~y%20z", base);
    uint8_t digest[20];
    HmacSha1("cs&ts", 5, base.Text(), base.length, digest);
    LByteString signature;
    EncodeBase64(signature, digest, sizeof(digest), kBase64NoLineBreaks);
    EXPECT_STREQ("H9FK4eibzA75zMD5DbTKQRVfVKI=", signature.Text());

    // Empty credentials still sign, with empty header fields.
    OAuth1Credentials empty;
    SetOAuthParameters(nullptr, nullptr, nullptr, nullptr, empty);
    LByteString header;
    const std::string text = BuildOAuth1Header(empty, header, "GET", "https://h/p");
    EXPECT_EQ("", HeaderField(text, "oauth_consumer_key"));
    EXPECT_EQ("", HeaderField(text, "oauth_token"));
    EXPECT_EQ(28u, HeaderField(text, "oauth_signature").size());
}
