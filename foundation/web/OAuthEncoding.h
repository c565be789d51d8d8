// OAuth 1.0 request signing (HMAC-SHA1): the nonce, the percent-encoding and the Authorization header.
#pragma once

class LByteString;

// What a signature needs: the client's key and secret, the user's token and its secret (both empty
// before sign-in), and the nonce and timestamp that every signature writes afresh. The secrets only
// key the signature; they never appear in the header.
struct OAuth1Credentials {
    char consumerKey[260];
    char consumerSecret[260];
    char token[260];
    char tokenSecret[260];
    char nonce[260];
    char timestamp[260];
};

// Copies the four texts (null: empty; each cut to 259 bytes) into the credentials and clears the
// nonce and timestamp.
void SetOAuthParameters(const char* consumerKey, const char* consumerSecret, const char* token, const char* tokenSecret,
                        OAuth1Credentials& credentials);

// Writes the nonce of a request into the signer's 9-byte nonce text: a process-wide counter modulo
// 100 (two digits), the time in seconds modulo 1000 (three digits) and three random lower-case letters.
void MakeOAuthNonce(char* nonce);
// Empties out and appends text with every byte other than A-Z, a-z, 0-9, "-", "." and "_" as "%"
// and two upper-case hexadecimal digits (so "~" becomes "%7E").
void OAuthPercentEncode(const char* text, LByteString& out);

// The signature base string of a request: verb, "&", the encoded base URL (scheme and host in lower
// case, the port when the URL names one, the path), "&", and the encoded parameters: the oauth_
// parameters of the credentials and the pairs of the URL's query (taken as given, so URL-encoded
// values end up encoded twice), each pair encoded as name "%3D" value, sorted by byte order and
// joined with "%26".
void BuildOAuth1BaseString(const OAuth1Credentials& credentials, const char* verb, const char* url, LByteString& out);

// Signs a request: writes a fresh nonce and timestamp into the credentials, signs the base string
// with HMAC-SHA1 under consumer secret "&" token secret, and writes the whole header line
// "Authorization: OAuth realm=\"\",oauth_version=..." (without CR LF) into header. Returns its text.
const char* BuildOAuth1Header(OAuth1Credentials& credentials, LByteString& header, const char* verb, const char* url);
