#pragma once
// One slot of 260 wide characters (at most 259 and the terminator), starting empty. Arrays of
// slots are made with new LTextSlot[n], whose block carries the slot count in the word in front,
// and freed with delete[].
struct LTextSlot {
    wchar_t text[260];

    LTextSlot() { text[0] = 0; }
};
