// Puts the network client behind the installable transfer functions of the layers (text fetch, dump
// upload, the online services' HTTPS requests), replacing the stand-ins that send nothing.
#pragma once

#include <cstdint>

class LByteString;
class LTaskContext;

// Installs the client into SetHttpGetFunction, SetDumpUploadFunction and SetHttpsRequestFunction.
void InstallNetTransport();

// GET of an http or https URL (UTF-8) into body, at most maxBytes of it, with the status; the body is
// the bytes behind the header block as they came (zero bytes kept, never sized by Content-Length), and
// headers (may be null) receives the status line and header lines. 0 when an answer came (whatever its
// status), 1 stopped, 2 failed (also for a header block over 16 KB, or no status line).
int FetchUrlText(LTaskContext& task, const char* url, uint32_t maxBytes, uint32_t connectWaitMs, LByteString& body,
                 int& status, LByteString* headers = nullptr);

// The crash-report server ("host" or "host:port"): the setting Services\CrashReportHost, else the
// maker's server. Into 260 bytes.
void ReadCrashReportHost(char* host);
