// The photo-sharing service's client: the program's and the user's credentials, the user's tokens in
// the settings, the three-legged OAuth 1.0a sign-in in the default browser, and the signed upload of
// one picture as multipart form data. Tokens and secrets are never logged or shown; the token secret
// is kept only in the protected settings.
#pragma once

#include <windows.h>

#include <cstdint>

class LByteString;
class LFileReadStream;
class LTaskContext;
class TlsConnection;

// The program's key and secret (settings of the build), and the signed-in user's token, token
// secret and user id. Permission level: 0 asks for "read", 1 "write", 2 "delete".
struct PhotoSharingCredentials {
    char apiKey[260] = {};    // 32 hexadecimal digits
    char apiSecret[260] = {}; // 16 hexadecimal digits
    char token[260] = {};
    char tokenSecret[260] = {};
    wchar_t userId[260] = {};
    int permissionLevel = 1;
    bool ready = false; // the key and secret were copied in
};

// Settings section and values of the user's tokens.
constexpr const wchar_t* kPhotoSharingSection = L"Flickr";
// The address the service sends the browser back to.
constexpr const wchar_t* kPhotoSharingCallback = L"qib.quorvel:flickrauth";

// "AuthToken" (plain), "AuthTokenSecret" (protected) and "UserID" (plain) of section "Flickr"; missing
// values read as empty.
void LoadPhotoSharingTokens(PhotoSharingCredentials& credentials);
void SavePhotoSharingTokens(const PhotoSharingCredentials& credentials);
// True when the token, the token secret and the user id are all present.
bool HasPhotoSharingTokens(const PhotoSharingCredentials& credentials);

// The service's hosts ("host" or "host:port", 260 bytes each): settings "Services"
// "PhotoSharingWebHost" (sign-in pages, photo pages) and "PhotoSharingApiHost" (uploads).
void ReadPhotoSharingHosts(char* webHost, char* apiHost);

// "read", "write" or "delete" by the permission level (any other level reads).
const char* PhotoSharingPermission(int level);

// First leg: a token and secret (260 bytes each, emptied first) for the sign-in whose hand-back
// carries "state=" callbackState. result 0, 1 stopped, 2 failed (with a text to the error report).
void GetPhotoSharingRequestToken(const PhotoSharingCredentials& credentials, int& result, LTaskContext& task,
                                 const char* callbackState, char* token, char* tokenSecret);
// Third leg: exchanges the request token and the verifier for the user's token, token secret and
// user id (the user id may stay empty). The credentials' tokens are emptied first.
void GetPhotoSharingAccessToken(PhotoSharingCredentials& credentials, int& result, LTaskContext& task,
                                const char* requestToken, const char* requestTokenSecret, const char* verifier);
// The whole sign-in in progress dialogs over owner; on success (0) the credentials hold the new
// tokens, not yet stored. 1 when the user cancelled, 2 failed.
void AuthorizePhotoSharing(PhotoSharingCredentials& credentials, int& result, HWND owner);

// The oauth_verifier of a hand-back ("flickrauth?state=...&oauth_token=...&oauth_verifier=...") into
// 260 bytes (empty when it has none). False when its oauth_token is not requestToken: the hand-back
// is then ignored.
bool ParsePhotoSharingHandBack(const wchar_t* handBack, const char* requestToken, char* verifier);
// Reads the "key=value&..." answer of a token request: the values of the keys named in keys (exact
// comparison) into the matching outputs of 260 bytes. A value with control characters, blanks, quotes
// or backslashes is refused (left empty), so that it can never reach a request header.
void ParseTokenAnswer(const char* answer, const char* const* keys, char* const* outputs, int count);

// What one upload sends: wide texts may be null (the field is left out).
struct PhotoUploadOptions {
    const wchar_t* title = nullptr;
    const wchar_t* description = nullptr;
    const wchar_t* tags = nullptr;
    bool isPublic = false;
    bool isFriend = false;
    bool isFamily = false;
    bool hidden = true;
    int safetyLevel = 1;
    int contentType = 1; // 3: video
    wchar_t fileName[260] = {};
};

struct PhotoUploadRequest {
    const char* apiKey;
    const char* apiSecret;
    const char* token;
    const char* tokenSecret;
    const wchar_t* userId;
    const PhotoUploadOptions* options;
    LFileReadStream* file;   // open, at its start
    wchar_t photoPage[8194]; // output: the new photo's page, when the service named it
};

// Uploads the file: result 0 done, 1 stopped, 2 failed (with the reason to the error report).
void UploadToPhotoSharing(int& result, LTaskContext& task, PhotoUploadRequest& request);
// Reads the service's answer to an upload from connection: the status line, the headers and, when they
// give its length (at most 64 KB), the rsp XML. result 0 done (photoPage, 8194 characters, holds the new
// photo's page on webHost when the service named the photo, else it is empty), 1 stopped, 2 failed (a
// status other than 200, a longer or unreadable answer, or the service's error, whose text goes to the
// error report). An answer without a length counts as done, with no page.
void ReadPhotoUploadAnswer(int& result, LTaskContext& task, TlsConnection& connection, const char* webHost,
                           const wchar_t* userId, wchar_t* photoPage);
// Appends one form field to the parameter text (name "=" percent-encoded UTF-8 value, "&" between)
// and to the body (a multipart part). Values are cut to 259 bytes of UTF-8.
void AddPhotoFormField(LByteString& parameters, LByteString& body, const char* name, const wchar_t* value);
void AddPhotoFormNumber(LByteString& parameters, LByteString& body, const char* name, int value);
// The service's answer: true for rsp stat="ok" (photoId, 260 characters, may stay empty); false with
// the err code (0 when none can be read).
bool ParsePhotoUploadAnswer(const wchar_t* xml, wchar_t* photoId, int& errorCode);
// The text of a service error code into 260 characters.
void PhotoUploadErrorText(int code, wchar_t* text);
