#pragma once
// The block arenas that parsing fills, kept beside their nodes (found by the node's address) rather
// than in them: only the node parsing was called on owns one, and a field on every node of a tree would
// make each 8 bytes larger. A node that owns one has kXmlOwnsArena in its placement.
class LBlockArena;
class LXmlNode;

// The node's arena, made and recorded when make is set and it has none; null when it has none (or it
// could not be made).
LBlockArena* XmlArenaOf(LXmlNode& node, bool make);
// Frees the node's arena and forgets it; nothing when it has none.
void FreeXmlArena(LXmlNode& node);
