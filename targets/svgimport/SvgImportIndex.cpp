#include "targets/svgimport/SvgImportIndex.h"

#include "document/records/PaintValue.h"
#include "foundation/markup/LXmlNode.h"

#include <memory>
#include <new>
#include <string>
#include <unordered_map>

struct SvgImportIndex {
    // Per group: id to the first child carrying it.
    std::unordered_map<const LXmlNode*, std::unordered_map<std::wstring, const LXmlNode*>> groups;
    std::unordered_map<const LXmlNode*, std::unique_ptr<PaintValue>> patterns;
};

SvgImportIndex* NewSvgImportIndex()
{
    return new (std::nothrow) SvgImportIndex;
}

void DeleteSvgImportIndex(SvgImportIndex* index)
{
    delete index;
}

const LXmlNode* FindIndexedChildById(SvgImportIndex& index, const LXmlNode& group, const wchar_t* id)
{
    if (!id)
        return nullptr;
    try {
        auto found = index.groups.find(&group);
        if (found == index.groups.end()) {
            auto& ids = index.groups[&group];
            for (const LXmlNode* child = group.firstChild; child; child = child->next) {
                if (!child->name)
                    continue;
                if (const wchar_t* value = child->GetAttribute(L"id", nullptr))
                    ids.emplace(value, child);
            }
            found = index.groups.find(&group);
        }
        const auto hit = found->second.find(id);
        return hit == found->second.end() ? nullptr : hit->second;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool FindCachedPattern(const SvgImportIndex& index, const LXmlNode& definition, const PaintValue*& paint)
{
    const auto found = index.patterns.find(&definition);
    if (found == index.patterns.end())
        return false;
    paint = found->second.get();
    return true;
}

void CachePattern(SvgImportIndex& index, const LXmlNode& definition, const PaintValue* paint)
{
    try {
        std::unique_ptr<PaintValue> copy;
        if (paint)
            copy.reset(new (std::nothrow) PaintValue(*paint));
        index.patterns[&definition] = std::move(copy);
    } catch (const std::bad_alloc&) {
    }
}
