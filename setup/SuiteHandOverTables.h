// The maker's other programs as the suite hand-overs see them: which program a key names, which file
// types no program handles that one of them could open, which types get a "... with <program>" verb,
// and which programs the Start menu offers to install. The built-in rows are configuration; tests put
// in rows of their own.
#pragma once

#include <cstdint>

// A program of the maker, looked up by its key (the program's settings key and folder name).
struct HandOverProgram {
    const wchar_t* key;
    const wchar_t* installerName;
    const wchar_t* displayName;
    const wchar_t* webPath; // "<folder>/" on the maker's web site
};

// A file type (extension without its dot) that the program offers to open when nothing else does.
struct UnhandledTypeRow {
    const wchar_t* key;
    const wchar_t* extension;
    uint8_t disabled; // non-zero: the row is not used
};

constexpr int kMostTypeVerbExtensions = 19;

// A verb on a list of file types that hands the file to the program.
struct TypeVerbRow {
    const wchar_t* key;
    const wchar_t* verbKey;
    const wchar_t* extensions[kMostTypeVerbExtensions]; // ended by null or the end of the array
    const wchar_t* menuText;
};

// A program the Start menu offers to install ("Quick Install-on-Demand").
struct QuickInstallRow {
    const wchar_t* key;
    const wchar_t* description;
};

struct SuiteHandOverTables {
    const HandOverProgram* programs;
    int programCount;
    const UnhandledTypeRow* unhandledTypes;
    int unhandledTypeCount;
    const TypeVerbRow* typeVerbs;
    int typeVerbCount;
    const QuickInstallRow* quickInstalls;
    int quickInstallCount;
};

// This program's own key.
extern const wchar_t kOwnProgramKey[];

// The tables in use.
const SuiteHandOverTables& HandOverTables();
// The program row of a key, compared exactly (case matters); null when none.
const HandOverProgram* FindHandOverProgram(const wchar_t* key);

// Puts in tables of a test's own (they must outlive their use); null puts the built-in rows back.
// Returns the tables used before.
const SuiteHandOverTables* SetHandOverTablesForTesting(const SuiteHandOverTables* tables);
