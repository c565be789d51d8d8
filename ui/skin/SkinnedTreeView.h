// The dark tree view.
#pragma once

// The icon resource of the expand mark: collapsed or expanded, by the Windows version.
int TreeMarkIcon(bool expanded);
