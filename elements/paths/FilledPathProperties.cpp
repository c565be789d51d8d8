#include "elements/paths/FilledPathProperties.h"

#include "elements/RectangleProperties.h"

FilledPathProperties::FilledPathProperties(const FilledPathProperties& other) : EraseMaskList()
{
    EraseMaskList::CopyFrom(other);
    CopyFrom(other);
}

FilledPathProperties& FilledPathProperties::operator=(const FilledPathProperties& other)
{
    if (&other == this)
        return *this;
    EraseMaskList::CopyFrom(other);
    CopyFrom(other);
    return *this;
}

void FilledPathProperties::CopyFrom(const FilledPathProperties& other)
{
    if (other.blendMode != kRefusedBlendMode)
        blendMode = other.blendMode;
    path.Assign(other.path);
    fill = other.fill;
}
