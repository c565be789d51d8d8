// The one entry of document conversion: checks the input and output, reads the input with the reader
// of its extension into a ConvertedDocument and writes it with the writer of the output's extension,
// reporting a result, a code and a message in the caller's request.
#pragma once

#include <windows.h>

#include <cstdint>

class LTaskContext;

// The request a caller shares with ConvertDocument by reference count.
struct ConversionRequest {
    volatile LONG counter;
    wchar_t message[260];
    uint16_t code; // a ConversionCode; 0 until a failure sets it
    uint8_t reserved;
    wchar_t inputPath[260];
    wchar_t outputPath[260];
    uint8_t proceed; // 1 from the caller; 0 aborts
    uint8_t cancel;  // non-zero aborts
    uint16_t reserved2;
    uint8_t fetchRemotePictures; // 1 lets the HTML reader fetch pictures over http and https; 0 by default

    // A new request (counter 1, proceed 1) with at most 259 characters of each path; null when it
    // cannot be allocated.
    static ConversionRequest* Create(const wchar_t* input, const wchar_t* output);
    void AddRef();
    // Frees the request when the last reference goes.
    void Release();
};

enum ConversionCode : uint16_t {
    kConversionDone = 0,
    kConversionAborted = 1,
    kConversionMissingFile = 2,
    kConversionEmptyFile = 3,
    kConversionFolderAccess = 4,
    kConversionSameFormat = 5,
    kConversionInvalidHtml = 6,
    kConversionPdfInput = 7,
    kConversionDocReader = 8,
    kConversionUnsupported = 9,
    kConversionOpenError = 10,
    kConversionReadOnly = 11,
    kConversionLocked = 12,
    kConversionWriteFailed = 13,
};

// Converts request's input into its output. Stores 0 done, 1 cancelled or stopped, 2 failed in *result
// and returns result. Releases one reference of the request on every path. A failed or stopped
// conversion leaves an existing output file as it was.
int* ConvertDocument(int* result, LTaskContext* task, ConversionRequest* request);
