// A singly linked list of font family names (260 wide characters each), sorted by code unit: upper
// case before lower case, not by the locale. The installed-family list and the font combo's lists
// are made of it.
#pragma once

struct FontNameNode {
    FontNameNode* next = nullptr;
    wchar_t name[260] = {};
};

class FontNameList {
public:
    FontNameList() = default;
    ~FontNameList() { Clear(); }
    FontNameList(const FontNameList&) = delete;
    FontNameList& operator=(const FontNameList&) = delete;

    // Adds the name at the front unless it is empty or already listed (exact comparison); the name
    // is cut to 259 characters. False when nothing was added.
    bool AddFront(const wchar_t* name);
    bool Contains(const wchar_t* name) const;
    // Ascending code-unit order, by sorting an array of the nodes and relinking them.
    void Sort();
    void Clear();
    int Count() const;
    FontNameNode* First() const { return m_first; }

private:
    FontNameNode* m_first = nullptr;
};
