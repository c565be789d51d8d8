// Fixture files committed beside the tests: <folder>/tests/data/<name>. ctest passes the folder in
// QUORVEL_TEST_DATA (a Unix path, reached under Wine through the Z: drive); when a test program is run
// by hand, set it the same way, e.g. QUORVEL_TEST_DATA=$PWD/codecs/tests/data.
#pragma once

#include <windows.h>

#include <string>

// The full Windows path of a fixture, or an empty string when QUORVEL_TEST_DATA is not set.
std::wstring TestDataPath(const wchar_t* name);

// The bytes of a fixture; an empty string when it cannot be read.
std::string ReadTestDataFile(const wchar_t* name);

// The bytes of any file below 64 MB; an empty string when it cannot be read.
std::string ReadWholeFile(const wchar_t* path);

// Creates or replaces the file with the bytes; false when they were not all written.
bool WriteWholeFile(const wchar_t* path, const std::string& bytes);
