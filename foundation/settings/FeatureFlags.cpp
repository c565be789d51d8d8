#include "foundation/settings/FeatureFlags.h"

#include "foundation/threads/LRandom.h"
#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "foundation/text/TextHelpers.h"

#include <windows.h>
#include <stdint.h>
#include <time.h>
#include <wchar.h>

namespace {

const wchar_t kFlagSection[] = L"Software";
const wchar_t kFlagValue[] = L"SVar";

// The off form of a four-character code raises its last character by this much.
const wchar_t kOffShift = 12;

// Flags may be asked from any thread: the bit pool and the read-append-write of "SVar" are serialised.
SRWLOCK flagLock = SRWLOCK_INIT;

// Random bits for the draws: refilled when empty (negative) and after 31 bits have been taken.
int32_t bitPool = -1;
int bitsTaken = 0;

bool IsCapital(wchar_t c)
{
    return c >= L'A' && c <= L'Z';
}

uint32_t HashComputerName()
{
    wchar_t name[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (!GetComputerNameW(name, &size))
        return 0;
    uint32_t hash = 0;
    uint32_t shift = 0;
    for (const wchar_t* c = name; *c; ++c) {
        hash ^= static_cast<uint32_t>(*c) << shift;
        shift = (shift + 6) % 25;
    }
    return hash;
}

void RefillBitPool()
{
    int32_t seconds = static_cast<int32_t>(time(nullptr));
    uint32_t ticks = GetTickCount();
    uint32_t mixed = ticks * 513u + static_cast<uint32_t>(seconds) + static_cast<uint32_t>(seconds >> 5);
    uint32_t high = static_cast<uint32_t>(RandomInt()) << 30;
    uint32_t low = static_cast<uint32_t>(RandomInt());
    uint32_t pool = (low ^ high ^ HashComputerName() ^ mixed) & 0x7FFFFFFFu;
    pool ^= (static_cast<uint32_t>(RandomInt()) & 0xFFFFu) << 15;
    bitPool = static_cast<int32_t>(pool);
    bitsTaken = 0;
}

int DrawBit()
{
    if (bitPool < 0 || bitsTaken >= 31)
        RefillBitPool();
    int bit = bitPool & 1;
    bitPool >>= 1;
    ++bitsTaken;
    return bit;
}

// Appends the token of a new answer for a code and stores the whole text again.
void StoreCodeAnswer(LString& stored, const wchar_t* code, int bit)
{
    size_t codeLength = wcslen(code);
    wchar_t token[MAX_PATH];
    if (codeLength == 4) {
        wcscpy(token, code);
        if (!bit)
            token[3] = static_cast<wchar_t>(token[3] + kOffShift);
    } else {
        const uint32_t length = CopyToBufferW(token, code, MAX_PATH);
        CopyToBufferW(token + length, bit ? L"on" : L"off", MAX_PATH - length);
    }
    // A token is found only where a token starts: at the beginning of the text or at a capital that does
    // not follow a capital. One that begins otherwise (the lower-case "wb7l") or meets a capital at the
    // end of the text would be read back as part of the token before it, and then drawn again at every
    // query while the text grows. Such a token goes in front, where a token always starts.
    LString appended;
    if (!appended.Assign(stored.Text()) || appended.Append(token) == stored.length)
        return;
    if (FindFeatureFlagAnswer(appended.Text(), code) == bit) {
        WriteSettingString(kFlagSection, kFlagValue, appended.Text());
        return;
    }
    stored.Prepend(token);
    WriteSettingString(kFlagSection, kFlagValue, stored.Text());
}

} // namespace

int FindFeatureFlagAnswer(const wchar_t* stored, const wchar_t* code)
{
    if (!stored || !code || !code[0])
        return -1;
    size_t codeLength = wcslen(code);
    size_t total = wcslen(stored);
    size_t start = 0;
    while (start < total) {
        // A token starts at the beginning and at every capital that does not follow a capital.
        size_t end = start + 1;
        while (end < total && !(IsCapital(stored[end]) && !IsCapital(stored[end - 1])))
            ++end;
        const wchar_t* token = stored + start;
        size_t length = end - start;
        start = end;

        // Only a token of the code's own length decides, so one flag never answers for another
        // whose name merely begins the same way.
        if (length == 4) {
            if (codeLength == 4 && wcsncmp(token, code, 3) == 0) {
                if (token[3] == code[3])
                    return 1;
                if (token[3] == static_cast<wchar_t>(code[3] + kOffShift))
                    return 0;
            }
        } else if (length > 4 && token[length - 2] == L'o' && token[length - 1] == L'n') {
            if (length - 2 == codeLength && wcsncmp(token, code, codeLength) == 0)
                return 1;
        } else if (length > 4 && token[length - 2] == L'f' && token[length - 1] == L'f') {
            if (length - 3 == codeLength && wcsncmp(token, code, codeLength) == 0)
                return 0;
        }
    }
    return -1;
}

bool GetFeatureFlag(const wchar_t* code)
{
    if (!code || !code[0])
        return false;
    AcquireSRWLockExclusive(&flagLock);
    LString stored;
    ReadSettingLString(kFlagSection, kFlagValue, stored);
    int answer = FindFeatureFlagAnswer(stored.Text(), code);
    if (answer < 0) {
        answer = DrawBit();
        StoreCodeAnswer(stored, code, answer);
    }
    ReleaseSRWLockExclusive(&flagLock);
    return answer != 0;
}

bool GetFeatureFlagByKeys(const wchar_t* onKey, const wchar_t* offKey)
{
    if (!onKey || !onKey[0] || !offKey || !offKey[0])
        return false;
    AcquireSRWLockExclusive(&flagLock);
    LString stored;
    ReadSettingLString(kFlagSection, kFlagValue, stored);
    bool answer;
    if (stored.Find(onKey) >= 0) {
        answer = true;
    } else if (stored.Find(offKey) >= 0) {
        answer = false;
    } else {
        answer = DrawBit() != 0;
        uint32_t before = stored.length;
        if (stored.Append(answer ? onKey : offKey) != before)
            WriteSettingString(kFlagSection, kFlagValue, stored.Text());
    }
    ReleaseSRWLockExclusive(&flagLock);
    return answer;
}

bool ReadFeatureFlagValue(LString& out)
{
    return ReadSettingLString(kFlagSection, kFlagValue, out);
}
