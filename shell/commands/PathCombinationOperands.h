// The geometric test of Combine, Subtract and Intersect (EditorWindow::PreparePathCombination).
#pragma once

class EditablePath;

// Two closed outlines can be combined when they cross, or when one lies inside the other (containedOnly
// is then set: Subtract and Intersect have nothing to cut).
bool CombinationOperandsMeet(const EditablePath& first, const EditablePath& second, bool& containedOnly);
