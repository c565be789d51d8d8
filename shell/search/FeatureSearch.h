// The feature search's rule: the searchable commands handed in by the main menu and the command bar,
// the matching of a search text word by word, the results, the "Search" settings ("LastSearch", the
// "Logs" of searches), the online help search and the rows the drop-down list shows.
#pragma once

#include "ui/mainwindow/FeatureSearchEntry.h"

#include <windows.h>

#include <string>
#include <vector>

class FeatureSearch {
public:
    FeatureSearch() = default;
    ~FeatureSearch();
    FeatureSearch(const FeatureSearch&) = delete;
    FeatureSearch& operator=(const FeatureSearch&) = delete;

    // Moves the nodes to the end of the searchable list; the caller's list is left empty.
    void AddItems(FeatureSearchEntry*& list);
    const FeatureSearchEntry* Items() const { return m_items; }

    // Runs a search (limit -1: no limit): each word in turn finds the entries whose name or
    // description contains it (letters in either case), each entry of one command, name and location
    // once. "LastSearch" takes the trimmed text when something was found and is emptied otherwise; an
    // empty text finds nothing and leaves it. Answers the result count.
    int RunSearch(const wchar_t* text, int limit);
    const FeatureSearchEntry* Results() const { return m_results; }
    int ResultCount() const { return m_resultCount; }
    void ClearResults();

    // Enter in the search field: every match; without any the text is logged and searched in the
    // online help. True when there are results to show.
    bool RunFullSearch(const wchar_t* text);

private:
    FeatureSearchEntry* m_items = nullptr;
    FeatureSearchEntry* m_results = nullptr;
    int m_resultCount = 0;
};

// The searches of this run: the one list the menu and the command bar hand their entries to.
FeatureSearch& ProcessFeatureSearch();

// The words of a search text: runs of characters above U+0020, each cut at 259 characters.
std::vector<std::wstring> SplitSearchWords(const wchar_t* text);
// Appends the text to "Search"/"Logs" (" SearchItems:" before the first, "_" before every later
// one); the value keeps its last 4,096 characters.
void LogSearchWords(const wchar_t* text);
constexpr size_t kSearchLogLimit = 4096;
// The maker's site search for "Quorvel help <text>" (the text UTF-8 percent-encoded).
std::wstring OnlineHelpSearchAddress(const wchar_t* text);
void OpenOnlineHelpSearch(const wchar_t* text);
// The drop-down's rows for the results of a search of text: "name [location]" for the first five,
// then "See more results..."; without results the two rows that offer the online help.
std::vector<std::wstring> DropDownRows(const FeatureSearchEntry* results, const wchar_t* text);
// Pasted text as the one-line field takes it: the first line, cut at 259 characters.
std::wstring PastedSearchText(const wchar_t* text);

// Posts a chosen result (a copy the owner frees) as WM_APP + 200 + code, retrying while the queue is
// full; when the window is gone the copy is freed and the answer is false.
bool PostSearchResult(HWND owner, int code, FeatureSearchEntry* result);
