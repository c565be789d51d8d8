// Reading a whole file named in a string map.
#pragma once

class LBuffer;
class LStringMap;

// Looks the key up in the map (its value is a path) and reads that whole file into buffer.
// A missing key or empty path empties the buffer and answers false; an empty or unreadable file
// empties it and answers true; a block that cannot be had or a short read answers false and leaves
// the buffer as it was.
bool ReadFileByKey(const LStringMap& map, const wchar_t* key, LBuffer& buffer);
