// The XML reader's entry for UTF-8 already checked, shared by LXmlNode::ParseUtf8 and the file loader.
#pragma once

#include <cstdint>

class LTaskContext;
class LXmlNode;

// Parses zero-terminated bytes that are valid UTF-8 (no byte-order mark) into node, as LXmlNode::Parse
// does their UTF-16 text; false when a stop ended the parse. With releaseBehind the bytes lie in pages
// of their own from VirtualAlloc, which the reader decommits behind itself as it goes, so that a large
// file and its tree are never in memory whole together.
bool ParseCheckedUtf8(LXmlNode& node, const uint8_t* bytes, wchar_t* error, LTaskContext* task, bool releaseBehind);
