// Cutting a closed shape along a knife path into closed pieces.
#pragma once

class EditablePath;

// Puts the pieces of shape cut along knife (closed outlines linked through next, owned by the caller,
// with the shape's reference size) at the front of results; loops the knife draws across itself inside
// the shape come first. False when there is no cut: a path of fewer than two anchors, an open knife
// that starts or ends inside the shape, fewer than two crossings (or two within 2 units), more than 2000
// crossings of the knife with itself, a trace that cannot be followed, or a search past its limits.
// Pieces already put into results stay there; the caller discards the list when the answer is false.
// The inputs are not changed.
bool KnifeSplitPath(const EditablePath& shape, const EditablePath& knife, EditablePath*& results);
