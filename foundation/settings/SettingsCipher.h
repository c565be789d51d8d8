// The settings cipher of earlier releases: RC4 with a 40-bit key derived from the settings pass phrase.
//
// Secrets are now stored with the platform's per-user data protection (see EncryptedSettings.h); this
// cipher is kept only to read values that earlier releases wrote, which are then stored again in the
// protected form. The pass phrase is the setting "SettingsPassPhrase" of section "Settings"; its
// default is the value the build supplies, the one every release used.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <cstdint>

struct SettingsCipher {
    HCRYPTPROV provider;
    HCRYPTKEY key;
};

// The process-wide cipher, made on the first call (the making is serialised) and kept to the end of
// the process; null when no key could be made.
SettingsCipher* GetSettingsCipher();

// Decrypts, in place, a value written by earlier releases (each value is a fresh RC4 stream). False
// without a cipher or when the provider fails.
bool DecryptLegacySettingValue(uint8_t* bytes, uint32_t length);
