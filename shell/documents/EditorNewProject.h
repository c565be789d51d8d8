// The editor's project creation: the start screen's buttons and hand-offs, "Create New Image" and the
// exact size of a new shape ("wb7l"). The members are EditorWindow's (EditorNewProject.cpp).
#pragma once

// The query the drag creation asks for a shape's exact size: runs "Create %s" with the drawn size.
bool AskExactShapeSize(const wchar_t* toolKey, bool circle, int resolution, float& width, float& height);
