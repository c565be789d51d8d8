#pragma once
// The element factory's rows of the text kinds ("text", "richtext" and "pathtext"), each made with its
// default record, and the template reader of rich text that saving a project as a template asks.

// Installs the rows and the template text reader (start-up does it once; installing again changes
// nothing).
void InstallTextElementKinds();
