#include "codecs/svg/SvgItems.h"

#include "foundation/memory/LObjectChain.h"

#include <cstring>
#include <new>

bool SvgShapeItem::SetDashes(const float* values, int32_t count)
{
    delete[] dashArray;
    dashArray = nullptr;
    dashCount = 0;
    if (count <= 0)
        return true;
    dashArray = new (std::nothrow) float[static_cast<size_t>(count)];
    if (!dashArray)
        return false;
    std::memcpy(dashArray, values, static_cast<size_t>(count) * sizeof(float));
    dashCount = count;
    return true;
}

SvgPointsItem::~SvgPointsItem()
{
    while (SvgPoint* point = points) {
        points = point->next;
        delete point;
    }
}

uint32_t SvgPointsItem::CountPoints() const
{
    uint32_t count = 0;
    for (const SvgPoint* point = points; point; point = point->next)
        ++count;
    return count;
}

SvgPathItem::~SvgPathItem()
{
    while (SvgPathSegment* segment = head) {
        head = segment->next;
        delete[] segment->values;
        delete segment;
    }
    tail = nullptr;
}

bool SvgPathItem::AddSegment(int32_t segmentKind, const float* values, int32_t count)
{
    SvgPathSegment* segment = new (std::nothrow) SvgPathSegment{nullptr, segmentKind, nullptr, 0};
    if (!segment)
        return false;
    if (count > 0) {
        segment->values = new (std::nothrow) float[static_cast<size_t>(count)];
        if (!segment->values) {
            delete segment;
            return false;
        }
        std::memcpy(segment->values, values, static_cast<size_t>(count) * sizeof(float));
        segment->count = count;
    }
    if (tail)
        tail->next = segment;
    else
        head = segment;
    tail = segment;
    return true;
}

uint32_t SvgPathItem::CountSegments() const
{
    return CountObjectChain(head, &SvgPathSegment::next);
}

SvgTextItem::~SvgTextItem()
{
    DeleteObjectChain(runHead, &SvgItem::next);
    runTail = nullptr;
}

void SvgReadState::Append(SvgItem* item)
{
    item->next = nullptr;
    if (tail)
        tail->next = item;
    else
        head = item;
    tail = item;
}

uint32_t SvgReadState::CountItems() const
{
    return CountObjectChain(head, &SvgItem::next);
}

void SvgReadState::Clear()
{
    DeleteObjectChain(head, &SvgItem::next);
    tail = nullptr;
}
