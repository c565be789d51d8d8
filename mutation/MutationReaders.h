// The readers of outside data that the mutation run feeds, one table entry each.
//
// A reader declares the form it takes its input in; the harness builds that form from the mutated
// bytes, each in a block that ends against a no-access page, so that an over-read faults at once.
#pragma once

#include <cstddef>
#include <cstdint>

enum class InputForm {
    Bytes,    // bytes and size
    Utf8Text, // text: the bytes with a zero after them (a zero inside ends the text early)
    WideText, // wide: the bytes read as UTF-16LE units (an odd last byte dropped), with a zero unit after them
    File,     // path: a file holding the bytes
};

struct ReaderInput {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    const char* text = nullptr;
    const wchar_t* wide = nullptr;
    const wchar_t* path = nullptr;
};

struct MutationReader {
    const char* name;  // on the command line and in the names of crasher files
    const char* seeds; // the folder under the seeds folder; readers of one format share it
    InputForm form;
    void (*read)(const ReaderInput& input);
    size_t maxBytes; // largest mutated input; 0: the harness's limit (64 KB)
};

// Every reader; a new reader of outside data adds its entry here.
extern const MutationReader kMutationReaders[];
extern const size_t kMutationReaderCount;
