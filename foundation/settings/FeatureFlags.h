// Feature flags: one build behaves in two ways, and the way is drawn once per installation and user.
// The first query of a flag draws a random bit and appends its token to the settings value "SVar" of
// section "Software"; every later query, in this process or a later one, gives the stored answer.
//
// Tokens are written one after another. A four-character code stands as itself for on and with its
// last character raised by 12 for off ("Rr2a" / "Rr2m"); longer flags are stored as a key ending in
// "on" or "off".
#pragma once

class LString;

bool GetFeatureFlag(const wchar_t* code);
bool GetFeatureFlagByKeys(const wchar_t* onKey, const wchar_t* offKey);
// The raw "SVar" text, for diagnostics.
bool ReadFeatureFlagValue(LString& out);

// The answer that a stored "SVar" text gives for a code: 1 on, 0 off, -1 when no token decides.
int FindFeatureFlagAnswer(const wchar_t* stored, const wchar_t* code);
