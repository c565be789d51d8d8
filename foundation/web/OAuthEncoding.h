// The nonce and the percent-encoding of OAuth 1.0 request signing.
#pragma once

class LByteString;

// Writes the nonce of a request into the signer's 9-byte nonce text: a process-wide counter modulo
// 100 (two digits), the time in seconds modulo 1000 (three digits) and three random lower-case letters.
void MakeOAuthNonce(char* nonce);
// Empties out and appends text with every byte other than A-Z, a-z, 0-9, "-", ".", "_" and "~" as "%"
// and two upper-case hexadecimal digits.
void OAuthPercentEncode(const char* text, LByteString& out);
