// The installation id: 11 characters of the Base64 alphabet (no "+" or "/"), made once from the tick
// count and the first IPv4 adapter's hardware address and kept as "Software" "IID".
#pragma once

#include <cstdint>

// The id of 8 bytes: bits 8 to 15 and 16 to 23 of the tick count, then the address bytes 5, 4, 3, 2,
// 1 and 0; an all-zero address is replaced by six bytes of the C runtime's random generator. out
// holds 12 characters.
void MakeInstallationId(wchar_t* out, uint32_t tickCount, const uint8_t address[6]);
// Makes a new id from this machine and writes it to "Software" "IID".
void CreateInstallationId();
// "Software" "IID", created when empty; out holds 260 characters.
void GetInstallationId(wchar_t* out);

// The hardware address of the first IPv4 adapter (zeros when there is none); false when none.
bool ReadFirstAdapterAddress(uint8_t address[6]);
// Replaces the adapter query (null restores it).
using AdapterAddressFunction = bool (*)(uint8_t address[6]);
void SetAdapterAddressForTesting(AdapterAddressFunction function);
