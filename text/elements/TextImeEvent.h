#pragma once
// The input-method event the canvas hands the text edit tools: a composition starting, its text
// changing, ending, its clauses and the clause being converted.
#include <cstdint>

enum ImeEventKind : int32_t {
    kImeEventStart = 0,
    kImeEventUpdate = 1,
    kImeEventEnd = 2,
    kImeEventClauses = 3,
    kImeEventTargetClause = 4,
};

struct ImeEventRecord {
    int32_t kind = kImeEventStart;
    const wchar_t* text = nullptr; // zero-terminated composition (or result) text; null reads as empty
    int32_t cursor = 0;            // offset in the text
    int32_t selectionStart = 0;    // the converted clause's offsets in the text; equal when none
    int32_t selectionEnd = 0;
    uint8_t result = 0; // the text is the final result
    const uint32_t* clauses = nullptr;
    uint32_t clauseCount = 0;
    int32_t targetClause = 0;
};
