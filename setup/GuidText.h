// Fresh GUIDs as text, for class ids and other identities the program creates once.
#pragma once

// A new GUID without braces ("xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx") into 260 characters; a GUID that is
// unique only on this computer is accepted. Empty on failure.
void CreateGuidText(wchar_t* out);
