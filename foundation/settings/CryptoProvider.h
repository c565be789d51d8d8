// Shared steps of the CryptoAPI wrappers: acquiring a provider and importing a raw key.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include <cstdint>

// A provider of the given name and type without a persistent key container (a verification context
// first; then the default container, created when missing). 0 when none could be had.
HCRYPTPROV AcquireCryptoProvider(const wchar_t* providerName, DWORD providerType);

// Imports length raw key bytes (at most 32) as a plain-text key blob of the algorithm; 0 on failure.
HCRYPTKEY ImportRawKey(HCRYPTPROV provider, ALG_ID algorithm, const uint8_t* key, uint32_t length, DWORD flags);
