// What both cloud-storage clients share: their service hosts and client ids from the settings, the
// browser sign-in with PKCE and a random state, bearer headers that never outlive their request, and
// small readers of the services' JSON answers.
#pragma once

#include <cstdint>

class LByteString;
class LString;
class LTaskContext;
template <typename Char>
class LJsonValueT;
using LJsonValue = LJsonValueT<wchar_t>;
enum class SignInKind;

// The setting "Services" name as narrow UTF-8 into 260 bytes, fallback when it is missing. The hosts
// ("host" or "host:port") and the program's client ids of the services are settings of the build.
void ReadCloudServiceSetting(const wchar_t* name, const wchar_t* fallback, char* out);

// A PKCE verifier (43 characters of base64url from 32 random bytes) and its S256 challenge (the
// base64url of the verifier's SHA-256, without padding), each into 64 bytes.
void MakePkcePair(char* verifier, char* challenge);
// base64url without padding of n bytes into out (emptied first).
void EncodeBase64Url(LByteString& out, const void* data, uint32_t n);

// Opens signInUrl in the default browser and waits for the hand-back "qib.quorvel:<name>..." that
// carries state, with the sign-in of kind pending meanwhile; then brings the program's window back.
// handBack receives the URL after the scheme ("<name>?..."). 0 when it came, 1 stopped, 2 when the
// page could not be opened ("Couldn't authorize application." to the error report).
int WaitForSignInHandBack(LTaskContext& task, SignInKind kind, const wchar_t* name, const char* state,
                          const char* signInUrl, LString& handBack);

// Overwrites the bytes of a text that held a secret.
void WipeBytes(LByteString& text);
// text (null: empty) cut to 259 characters into out (260).
void CopyCloudText(wchar_t* out, const wchar_t* text);

// Appends "name=value" (value percent-encoded as form data, "&" before it unless form is empty).
void AppendFormField(LByteString& form, const char* name, const char* value);
// Appends UTF-8 text percent-encoded: every byte but A..Z, a..z, 0..9, "-", ".", "_", "~" as "%XY".
void AppendPercentEncoded(LByteString& out, const char* utf8);
// The same for wide text, as UTF-8.
void AppendPercentEncodedW(LByteString& out, const wchar_t* text);

// The JSON text with every character above 127 written as a \u escape, so that it can travel in an
// HTTP header.
void MakeHeaderSafeJson(const LByteString& json, LByteString& out);

// Largest service answer read.
constexpr uint32_t kCloudAnswerMaxBytes = 64u * 1024 * 1024;
// Reads a service answer (UTF-8) into value; parse errors go to the task context's error report (task
// may be null). An answer longer than kCloudAnswerMaxBytes or nesting deeper than 64 fails. 0 done, 2
// failed (value then an empty object).
int ParseCloudAnswer(LTaskContext* task, const LByteString& answer, LJsonValue& value);
// The member of an object, or null when it is missing or value is no object.
const LJsonValue* JsonMember(const LJsonValue& value, const wchar_t* name);
// The text of a string member; "" when it is missing or not a string.
const wchar_t* JsonMemberText(const LJsonValue& value, const wchar_t* name);
