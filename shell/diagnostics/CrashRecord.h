// What a crashed process hands to the child "DebugCrashReport", and the texts that name a crash in
// the problem report: the exception text, the thread text and the report key "xi".
#pragma once

#include <windows.h>

#include <cstdint>

// Copied byte for byte through the child's standard input; both ends are the same program, so the
// record keeps the platform's own layouts of the exception record and the thread context.
struct CrashRecord {
    EXCEPTION_RECORD exception; // its chained-record pointer cleared
    CONTEXT context;
    DWORD processId;
    DWORD threadId;
    wchar_t moduleName[260]; // the module holding the faulting address
    wchar_t exceptionText[260];
    wchar_t reportKey[260]; // "xi"
    DWORD availablePhysicalMb;
    DWORD largestFreeBlockMb;
};

// The request of the child "DebugSaveDumpFile"; sent back unchanged.
struct DumpRequest {
    DWORD processId;
    DWORD threadId;
    wchar_t dumpPath[260];
};

// EXCEPTION_POSSIBLE_DEADLOCK, whose status constant the headers may lack.
constexpr DWORD kExceptionPossibleDeadlock = 0xC0000194;

// A largest free block below this many MB marks the exception text "LowHeap".
constexpr DWORD kLowHeapMb = 200;

// "AccessViolation", "IllegalInstruction", "FltDivideByZero", "IntDivideByZero", "StackOverflow" or
// "PossibleDeadlock", followed by "LowHeap" when the largest free block is below 200 MB; empty for
// other exception codes. out holds 260 characters.
void FormatExceptionText(wchar_t* out, DWORD code, DWORD largestFreeBlockMb);
// The calling thread's name (empty when it starts with a digit or it has none), followed for the
// user-interface thread by the application state's text. out holds 260 characters.
void FormatThreadText(wchar_t* out, bool userInterfaceThread);
// The state text of the user-interface thread for a state, window message and last command.
void FormatApplicationStateText(wchar_t* out, int32_t state, uint32_t message, int32_t lastCommand);
// "Win<major><minor>" and "-wine" under Wine.
void FormatWindowsTag(wchar_t* out);
// The report key: "<exception text>-Win<major><minor>[-wine]-<module>-<thread text>".
void FormatReportKey(wchar_t* out, const wchar_t* exceptionText, const wchar_t* moduleName, const wchar_t* threadText);

// Available physical memory and the largest free block of the address space, in MB.
void MeasureMemory(DWORD& availablePhysicalMb, DWORD& largestFreeBlockMb);
