// The kind of a file the document commands take, by its extension (any case).
#pragma once

// True when the file name's extension (from its last dot, dot included) is the one given, such as ".qvl".
bool HasFileExtension(const wchar_t* path, const wchar_t* extension);

// The folder the picture dialogs start in: that of the most recent file ("File0") when it still exists,
// else the user's Pictures folder. out holds 260 characters.
void GetRecentPictureFolder(wchar_t* out);
