// Puts the network client behind every installable transfer of the layers at start-up: the text
// fetch, the crash-dump upload, the online services' requests, the referral look-up and the document
// converter's remote pictures; and the mail settings dialog and the mail program's address where the
// layers below ask for them.
#pragma once

#include <cstdint>
#include <string>

class LByteString;
class LTaskContext;

void InstallNetworkTransport();

// The referral look-up over HTTPS to the maker's referral service (the installed function).
int FetchReferralOverHttps(const char* query, LByteString& body, int& status);

// The document converter's picture fetch (the installed function): one GET of an http or https address
// through HttpGetToBuffer, ended once timeoutMs have passed however slowly the server answers. answer
// receives the status line, the headers, an empty line and the body as it came; a body longer than
// maxBytes fails (2). 0 when an answer came, 1 when task asked to stop, 2 otherwise.
int FetchRemotePicture(LTaskContext* task, const char* url, uint32_t maxBytes, uint32_t timeoutMs, std::string& answer);
