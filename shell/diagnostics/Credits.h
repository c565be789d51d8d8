// The notices shown in the About window: a process-wide list of terms texts (and credits texts) of
// the components the program uses, newest first.
#pragma once

class LString;

struct CreditEntry {
    CreditEntry* next;
    const wchar_t* terms;   // not copied
    const wchar_t* credits; // not copied; null for none
};

// Puts an entry with that terms text at the head of the list; an entry that cannot be had is left out.
void RegisterCredit(const wchar_t* terms);
CreditEntry* CreditList();
// Appends each non-empty terms text to terms and each non-empty credits text to credits, separated
// from what is there by a line of "=" between empty lines.
void JoinCredits(const CreditEntry* list, LString& terms, LString& credits);
// Registers the run-time components' notices (at start-up, once).
void RegisterRuntimeCredits();
