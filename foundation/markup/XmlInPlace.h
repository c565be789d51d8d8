// The XML reader's entries for UTF-8 already checked, shared by LXmlNode::ParseUtf8 and the file loader.
#pragma once

#include <cstddef>
#include <cstdint>

class LTaskContext;
class LXmlNode;

// UTF-8 handed to the reader a window at a time: each window holds whole sequences, all valid, and ends
// with a zero.
class XmlByteFeed {
public:
    // The next window, which starts with the keep bytes before at (the end of the current window,
    // which the reader has read to its zero) and goes on with the bytes that follow; null at the end of
    // the input, or when it failed or was not valid UTF-8.
    virtual const uint8_t* Refill(const uint8_t* at, size_t keep) = 0;

protected:
    ~XmlByteFeed() = default;
};

// Parses zero-terminated bytes that are valid UTF-8 (no byte-order mark) into node, as LXmlNode::Parse
// does their UTF-16 text, going on with the feed's windows when there is one; false when a stop ended
// the parse.
bool ParseCheckedUtf8(LXmlNode& node, const uint8_t* bytes, wchar_t* error, LTaskContext* task, XmlByteFeed* feed);

// LXmlNode::LoadFromFile reading the file piece bytes at a time (at least 16).
int LoadXmlFile(LXmlNode& node, const wchar_t* path, wchar_t* error, LTaskContext* task, uint32_t piece);
