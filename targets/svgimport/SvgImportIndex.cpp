#include "targets/svgimport/SvgImportIndex.h"

#include "document/bases/Element.h"
#include "document/records/PaintValue.h"
#include "document/strokes/EraseStroke.h"
#include "foundation/markup/LXmlNode.h"

#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

struct EraseStrokeDeleter {
    void operator()(EraseStroke* stroke) const { delete stroke; }
};

struct SvgImportIndex {
    // Erase strokes waiting for their element, in the order the masks gave them.
    std::vector<std::pair<Element*, std::unique_ptr<EraseStroke, EraseStrokeDeleter>>> eraseStrokes;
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

bool QueueEraseStroke(SvgImportIndex& index, Element* element, const EraseStroke& stroke)
{
    std::unique_ptr<EraseStroke, EraseStrokeDeleter> copy(EraseStroke::NewCopy(stroke));
    if (!copy || !element)
        return false;
    try {
        index.eraseStrokes.emplace_back(element, std::move(copy));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ApplyQueuedEraseStrokes(SvgImportIndex& index)
{
    try {
        std::unordered_map<Element*, std::vector<const EraseStroke*>> byElement;
        std::vector<Element*> order;
        for (const auto& entry : index.eraseStrokes) {
            auto& strokes = byElement[entry.first];
            if (strokes.empty())
                order.push_back(entry.first);
            strokes.push_back(entry.second.get());
        }
        for (Element* element : order) {
            const auto& strokes = byElement[element];
            element->AddEraseStrokes(strokes.data(), static_cast<uint32_t>(strokes.size()), false, nullptr);
        }
    } catch (const std::bad_alloc&) {
    }
    index.eraseStrokes.clear();
}
