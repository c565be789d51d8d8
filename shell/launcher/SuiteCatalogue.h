// The catalogue of the maker's programs that the suite launcher offers: tasks by category and the
// programs that do them. A web name beginning with "+" lies on the maker's main site and counts only
// under the maker's current registry root; any other lies on the second site and may also be found
// under the older root.
#pragma once

#include <vector>

struct SuiteProgram {
    const wchar_t* key;       // program key, also its display name
    const wchar_t* webName;   // page name on the maker's sites
    const wchar_t* installer; // installer base name
    const wchar_t* product;   // settings key name of the installed product
};

struct SuiteTask {
    const wchar_t* category;
    const wchar_t* programKey;
    const wchar_t* text;
};

// This program's own category and key.
constexpr const wchar_t* kOwnSuiteCategory = L"Graphics";
constexpr const wchar_t* kOwnSuiteProgram = L"Quorvel";

const std::vector<SuiteTask>& SuiteTasks();
const SuiteProgram* FindSuiteProgram(const wchar_t* key);
// The distinct categories of the task table in table order (compared without regard to case).
std::vector<const wchar_t*> SuiteCategories();
// Whether the program's settings key exists (for a program off the main site also under the older
// root).
bool SuiteProgramInstalled(const SuiteProgram& program);
// Replaces the catalogue's tasks (tests); an empty list restores the built-in one.
void SetSuiteTasksForTesting(const std::vector<SuiteTask>& tasks);
