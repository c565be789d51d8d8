#include "shell/search/FeatureSearch.h"

#include "foundation/settings/LSettings.h"
#include "foundation/text/LString.h"
#include "shell/MenuSearchEntries.h"
#include "shell/ShellStubs.h"
#include "shell/diagnostics/WebPages.h"
#include "ui/window/LWindow.h"

#include <cwctype>
#include <new>

namespace {

constexpr const wchar_t* kSearchSection = L"Search";
constexpr size_t kSearchWordLimit = 259;

bool SearchTextContains(const wchar_t* text, const std::wstring& word)
{
    const size_t length = wcslen(text);
    if (word.size() > length)
        return false;
    for (size_t start = 0; start + word.size() <= length; ++start) {
        size_t i = 0;
        while (i < word.size() && towupper(text[start + i]) == towupper(word[i]))
            ++i;
        if (i == word.size())
            return true;
    }
    return false;
}

bool SameSearchResult(const FeatureSearchEntry& a, const FeatureSearchEntry& b)
{
    return a.command == b.command && wcscmp(a.texts[0], b.texts[0]) == 0 && wcscmp(a.texts[2], b.texts[2]) == 0;
}

std::wstring TrimmedSearchText(const wchar_t* text)
{
    std::wstring value = text ? text : L"";
    size_t first = 0;
    while (first < value.size() && value[first] <= L' ')
        ++first;
    size_t last = value.size();
    while (last > first && value[last - 1] <= L' ')
        --last;
    return value.substr(first, last - first);
}

} // namespace

FeatureSearch::~FeatureSearch()
{
    ClearResults();
    FreeSearchEntries(m_items);
}

void FeatureSearch::AddItems(FeatureSearchEntry*& list)
{
    FeatureSearchEntry** tail = &m_items;
    while (*tail)
        tail = &(*tail)->next;
    *tail = list;
    list = nullptr;
}

void FeatureSearch::ClearResults()
{
    FreeSearchEntries(m_results);
    m_resultCount = 0;
}

int FeatureSearch::RunSearch(const wchar_t* text, int limit)
{
    ClearResults();
    if (!text || !text[0])
        return 0;
    FeatureSearchEntry** tail = &m_results;
    for (const std::wstring& word : SplitSearchWords(text)) {
        for (const FeatureSearchEntry* item = m_items; item; item = item->next) {
            if (limit >= 1 && m_resultCount >= limit)
                break;
            if (!SearchTextContains(item->texts[0], word) && !SearchTextContains(item->texts[1], word))
                continue;
            bool listed = false;
            for (const FeatureSearchEntry* result = m_results; result && !listed; result = result->next)
                listed = SameSearchResult(*result, *item);
            if (listed)
                continue;
            auto* copy = new (std::nothrow) FeatureSearchEntry(*item);
            if (!copy)
                continue; // a result that cannot be kept is skipped
            copy->next = nullptr;
            *tail = copy;
            tail = &copy->next;
            ++m_resultCount;
        }
    }
    WriteSettingString(kSearchSection, L"LastSearch", m_resultCount > 0 ? TrimmedSearchText(text).c_str() : L"");
    return m_resultCount;
}

bool FeatureSearch::RunFullSearch(const wchar_t* text)
{
    if (RunSearch(text, -1) > 0)
        return true;
    LogSearchWords(text);
    OpenOnlineHelpSearch(text);
    return false;
}

FeatureSearch& ProcessFeatureSearch()
{
    static FeatureSearch search;
    return search;
}

void RegisterFeatureSearchEntries(FeatureSearchEntry* entries)
{
    ProcessFeatureSearch().AddItems(entries);
}

std::vector<std::wstring> SplitSearchWords(const wchar_t* text)
{
    std::vector<std::wstring> words;
    if (!text)
        return words;
    for (const wchar_t* c = text; *c;) {
        while (*c && *c <= L' ')
            ++c;
        const wchar_t* start = c;
        while (*c && *c > L' ')
            ++c;
        if (c > start)
            words.emplace_back(start, std::min<size_t>(static_cast<size_t>(c - start), kSearchWordLimit));
    }
    return words;
}

void LogSearchWords(const wchar_t* text)
{
    LString stored;
    ReadSettingLString(kSearchSection, L"Logs", stored);
    std::wstring log = stored.Text() ? stored.Text() : L"";
    log += log.empty() ? L" SearchItems:" : L"_";
    log += text ? text : L"";
    if (log.size() > kSearchLogLimit)
        log.erase(0, log.size() - kSearchLogLimit);
    WriteSettingString(kSearchSection, L"Logs", log.c_str());
}

std::wstring OnlineHelpSearchAddress(const wchar_t* text)
{
    LString address;
    address.SetFormatted(L"https://%s/search/index.html?q=Quorvel%%20help%%20%U#fq=Languages:English",
                         MakerSiteHost(MakerSite::Main), text ? text : L"");
    return address.Text() ? address.Text() : L"";
}

void OpenOnlineHelpSearch(const wchar_t* text)
{
    OpenWebAddress(OnlineHelpSearchAddress(text).c_str());
}

std::vector<std::wstring> DropDownRows(const FeatureSearchEntry* results, const wchar_t* text)
{
    std::vector<std::wstring> rows;
    wchar_t row[600];
    if (!results) {
        swprintf(row, 600, L"No results found for '%ls'", text ? text : L"");
        rows.push_back(row);
        swprintf(row, 600, L"Search for '%ls' in online help...", text ? text : L"");
        rows.push_back(row);
        return rows;
    }
    for (int i = 0; results && i < 5; results = results->next, ++i) {
        swprintf(row, 600, L"%ls [%ls]", results->texts[0], results->texts[2]);
        rows.push_back(row);
    }
    rows.push_back(L"See more results...");
    return rows;
}

std::wstring PastedSearchText(const wchar_t* text)
{
    std::wstring line;
    for (const wchar_t* c = text; c && *c && *c != L'\r' && *c != L'\n' && line.size() < kSearchWordLimit; ++c)
        line += *c;
    return line;
}

bool PostSearchResult(HWND owner, int code, FeatureSearchEntry* result)
{
    const UINT message = WM_APP_NOTIFY_BASE + static_cast<UINT>(code);
    while (!PostMessageW(owner, message, reinterpret_cast<WPARAM>(result), 0)) {
        if (!owner || !IsWindow(owner)) {
            delete result;
            return false;
        }
        Sleep(0);
    }
    return true;
}
