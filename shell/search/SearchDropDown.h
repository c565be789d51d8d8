// The drop-down list under the caption's search field: a popup window filled by a report-style list
// view (id 2101) with the one column "Search Results". It never takes the activation from the main
// window; a chosen row reaches the box after the list's own notification has returned.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

constexpr int kSearchDropDownListId = 2101;

class SearchDropDown {
public:
    SearchDropDown() = default;
    ~SearchDropDown();
    SearchDropDown(const SearchDropDown&) = delete;
    SearchDropDown& operator=(const SearchDropDown&) = delete;

    // The row chosen by the user (called from the message loop, not inside the list's notification).
    void SetChooser(std::function<void(int row)> chooser) { m_chooser = std::move(chooser); }
    // Created on first use, owned by the window given; its creation counts "AppSearch".
    bool Show(HWND owner, const RECT& screen);
    void Hide();
    bool IsVisible() const { return m_window && IsWindowVisible(m_window); }
    void SetRows(const std::vector<std::wstring>& rows);
    const std::vector<std::wstring>& Rows() const { return m_rows; }
    // The text the rows were made for.
    const std::wstring& FilledFor() const { return m_filledFor; }
    void SetFilledFor(const std::wstring& text) { m_filledFor = text; }
    bool Contains(POINT screen) const;
    HWND Window() const { return m_window; }
    HWND List() const { return m_list; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    bool Create(HWND owner);

    HWND m_window = nullptr;
    HWND m_list = nullptr;
    std::vector<std::wstring> m_rows;
    std::wstring m_filledFor;
    std::function<void(int row)> m_chooser;
};
