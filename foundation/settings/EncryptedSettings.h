// Secrets in the settings store (sign-in tokens, the SMTP password): never stored as plain text.
//
// A secret is the REG_BINARY value "_" + name of its section, holding the UTF-8 text protected with
// the platform's per-user data protection (CryptProtectData), so only the same user on the same
// machine can read it. Values of earlier releases (RC4 with the settings cipher, or plain text under
// the name itself) are still read, and are then stored again in the protected form.
#pragma once

class LString;

// Writes "_" + name; false (nothing stored) when the text cannot be protected or written. The text
// form keeps at most 259 bytes of UTF-8 (cut before a character that would not fit).
bool WriteEncryptedSettingString(const wchar_t* section, const wchar_t* name, const wchar_t* text);
bool WriteEncryptedSettingLString(const wchar_t* section, const wchar_t* name, const LString& text);

// Reads "_" + name; when it is missing or cannot be read, the plain value name (default empty). True
// when either gave a value. out holds 260 characters.
bool ReadEncryptedSettingString(const wchar_t* section, const wchar_t* name, wchar_t* out);
bool ReadEncryptedSettingLString(const wchar_t* section, const wchar_t* name, LString& out);

// The LString forms for section "GoogleDriveAuthCache".
bool WriteCloudDriveSecret(const wchar_t* name, const LString& text);
bool ReadCloudDriveSecret(const wchar_t* name, LString& out);
