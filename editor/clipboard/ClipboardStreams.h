// The two private clipboard formats of the editor and their bytes: "QuorvelElement" (elements exactly
// as a layer stores them, inside one chunk 2) and "QuorvelEffects" (one element's drop shadow, bevel
// size and glows inside one chunk 21). Both are complete tagged-chunk streams of kind 21.
//
// The bytes come from whatever program last wrote the clipboard, so the readers work on memory with
// every length checked against the bytes left (ChunkReader's memory form), and a stream that fails
// anywhere gives nothing back: no element, no setting.
#pragma once

#include "editor/effects/EffectExchange.h"

#include <cstdint>

class Element;
class LBuffer;

constexpr const wchar_t* kElementClipboardFormat = L"QuorvelElement";
constexpr const wchar_t* kEffectsClipboardFormat = L"QuorvelEffects";

// The chunk that holds the elements and the one that holds the effect settings.
constexpr uint16_t kClipboardElementsChunk = 2;
constexpr uint16_t kClipboardEffectsChunk = 21;

// The elements in the order given, each as chunk 4, into output (emptied first). False when an
// element could not be written; output then holds nothing usable.
bool WriteElementClipboardStream(Element* const* elements, uint32_t count, LBuffer& output);

// Reads a "QuorvelElement" stream. On success the result is the chain of the elements read, linked
// through next in the reverse of their order in the stream (the last one first); the chain is the
// caller's. Null when the header is not kind 21, the first chunk is not container 2, an element
// names an unknown kind or fails to read, or the stream breaks off; nothing read is kept then.
// Chunks other than 4 inside chunk 2 are passed over.
Element* ReadElementClipboardStream(const uint8_t* bytes, uint64_t size);

// Deletes every element of a chain linked through next.
void DeleteElementChain(Element* chain);

// The settings the effects hold as chunk 21: the bevel size (15), the drop shadow (11), the inner
// glow (17) and the outer glow (18), each only when present.
bool WriteEffectsClipboardStream(const ElementEffects& effects, LBuffer& output);

// Reads a "QuorvelEffects" stream into effects (which the caller passes empty): false, with effects
// left empty, when the first chunk is not container 21 or the stream breaks off. A repeated chunk
// replaces the earlier value; other chunks are passed over.
bool ReadEffectsClipboardStream(const uint8_t* bytes, uint64_t size, ElementEffects& effects);
