#include "ui/fonts/FontNameList.h"

#include "foundation/text/TextHelpers.h"

#include <algorithm>
#include <cwchar>
#include <new>
#include <vector>

bool FontNameList::AddFront(const wchar_t* name)
{
    if (!name || !name[0])
        return false;
    wchar_t cut[260];
    CopyToBufferW(cut, name, 260);
    if (Contains(cut))
        return false;
    auto* node = new (std::nothrow) FontNameNode;
    if (!node)
        return false;
    CopyToBufferW(node->name, cut, 260);
    node->next = m_first;
    m_first = node;
    return true;
}

bool FontNameList::Contains(const wchar_t* name) const
{
    for (const FontNameNode* node = m_first; node; node = node->next)
        if (wcscmp(node->name, name) == 0)
            return true;
    return false;
}

void FontNameList::Sort()
{
    std::vector<FontNameNode*> nodes;
    for (FontNameNode* node = m_first; node; node = node->next)
        nodes.push_back(node);
    std::sort(nodes.begin(), nodes.end(),
              [](const FontNameNode* a, const FontNameNode* b) { return CompareWideStrings(a->name, b->name) < 0; });
    FontNameNode** link = &m_first;
    for (FontNameNode* node : nodes) {
        *link = node;
        link = &node->next;
    }
    *link = nullptr;
}

void FontNameList::Clear()
{
    while (FontNameNode* node = m_first) {
        m_first = node->next;
        delete node;
    }
}

int FontNameList::Count() const
{
    int count = 0;
    for (const FontNameNode* node = m_first; node; node = node->next)
        ++count;
    return count;
}
