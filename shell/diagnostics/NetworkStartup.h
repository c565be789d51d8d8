// Puts the network client behind every installable transfer of the layers at start-up: the text
// fetch, the crash-dump upload, the online services' requests and the referral look-up; and the mail
// settings dialog and the mail program's address where the layers below ask for them.
#pragma once

class LByteString;

void InstallNetworkTransport();

// The referral look-up over HTTPS to the maker's referral service (the installed function).
int FetchReferralOverHttps(const char* query, LByteString& body, int& status);
