#include "document/paths/OwnedPaths.h"

#include "document/paths/EditablePath.h"

void ReplaceOwnedEditablePath(EditablePath*& holder, EditablePath* path)
{
    if (path == holder)
        return;
    if (holder)
        DeleteEditablePath(holder);
    holder = path;
}

void ReplaceOwnedBezierPath(EditablePath*& holder, EditablePath* path)
{
    ReplaceOwnedEditablePath(holder, path);
}

void DeleteOwnedBezierPath(EditablePath*& holder)
{
    if (holder)
        DeleteEditablePath(holder);
    holder = nullptr;
}
