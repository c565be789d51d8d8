#include "text/path/BaselinePath.h"

#include <new>

BaselinePath::BaselinePath(const LGdipPath& outline)
{
    if (outline.HasPoints())
        AddPath(outline, false);
}

BaselinePath::BaselinePath(const BaselinePath& other)
        : LGdipPath(other), ascent(other.ascent), advance(other.advance), reservedScale(other.reservedScale),
          outlineWidth(other.outlineWidth), startNormal(other.startNormal), endNormal(other.endNormal),
          startPoint(other.startPoint), endPoint(other.endPoint), paint(other.paint), colour(other.colour)
{}

void FreeBaselinePathList(BaselinePath*& head)
{
    while (head) {
        BaselinePath* next = head->next;
        delete head;
        head = next;
    }
}

BaselinePath* CopyBaselinePathList(const BaselinePath* head)
{
    BaselinePath* copy = nullptr;
    BaselinePath** tail = &copy;
    for (const BaselinePath* glyph = head; glyph; glyph = glyph->next) {
        auto* node = new (std::nothrow) BaselinePath(*glyph);
        if (!node)
            continue;
        *tail = node;
        tail = &node->next;
    }
    return copy;
}

uint32_t CountBaselinePaths(const BaselinePath* head)
{
    uint32_t count = 0;
    for (; head; head = head->next)
        ++count;
    return count;
}
