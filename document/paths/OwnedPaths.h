#pragma once
// Replacing and deleting owned editable paths (the Bezier paths of the tools are EditablePaths too).
class EditablePath;

// Nothing when the new pointer is the held one; otherwise the held path (when there is one) is deleted
// and the new pointer stored.
void ReplaceOwnedEditablePath(EditablePath*& holder, EditablePath* path);
void ReplaceOwnedBezierPath(EditablePath*& holder, EditablePath* path);
// Deletes the held path, when there is one, and clears the holder.
void DeleteOwnedBezierPath(EditablePath*& holder);
