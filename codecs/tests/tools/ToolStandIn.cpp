// A stand-in for the outside tools the codecs run, chosen by the name it is copied under.
//   heif-enc.exe: writes "heif:" and the first 8 bytes of its last argument (the input PNG) into the
//   file after "-o".
//   any other name (the RAW converter): writes a 200 x 150 P6 picture to its standard output in pieces
//   of 1,000 bytes with a pause after each; nothing when its last argument's file starts with "EMPTY",
//   a line of text when it starts with "TEXT"; a 4000 x 3000 picture in pieces of 65,536 bytes without
//   pauses when it starts with "BIG" (the capture benchmark).
// Both write their command line (UTF-8) and the size of their last argument's file into
// "commandline.txt" beside themselves.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string ToUtf8(const wchar_t* text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

std::string ReadFileBytes(const wchar_t* path)
{
    std::string bytes;
    FILE* file = _wfopen(path, L"rb");
    if (!file)
        return bytes;
    char chunk[4096];
    size_t got;
    while ((got = fread(chunk, 1, sizeof(chunk), file)) > 0)
        bytes.append(chunk, got);
    fclose(file);
    return bytes;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes)
{
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file)
        return;
    fwrite(bytes.data(), 1, bytes.size(), file);
    fclose(file);
}

void WriteAll(HANDLE out, const char* data, size_t count)
{
    while (count > 0) {
        DWORD written = 0;
        if (!WriteFile(out, data, DWORD(count), &written, nullptr) || written == 0)
            return;
        data += written;
        count -= written;
    }
}

} // namespace

int wmain()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder = self;
    const std::wstring name = folder.substr(folder.find_last_of(L'\\') + 1);
    folder.resize(folder.find_last_of(L'\\'));

    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    const std::string input = count > 1 ? ReadFileBytes(args[count - 1]) : std::string();
    WriteFileBytes(folder + L"\\commandline.txt",
                   ToUtf8(GetCommandLineW()) + "\n" + std::to_string(input.size()) + "\n");

    if (_wcsicmp(name.c_str(), L"heif-enc.exe") == 0) {
        for (int i = 1; i + 1 < count; ++i) {
            if (wcscmp(args[i], L"-o") == 0)
                WriteFileBytes(args[i + 1], "heif:" + input.substr(0, 8));
        }
        return 0;
    }

    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (input.compare(0, 5, "EMPTY") == 0)
        return 0;
    if (input.compare(0, 4, "TEXT") == 0) {
        WriteAll(out, "no picture here\n", 16);
        return 0;
    }
    const bool big = input.compare(0, 3, "BIG") == 0;
    const int width = big ? 4000 : 200, height = big ? 3000 : 150;
    std::string picture = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    picture.reserve(picture.size() + size_t(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            picture += char(x);
            picture += char(y);
            picture += char((x * y) & 255);
        }
    const size_t pieceSize = big ? 65536 : 1000;
    for (size_t at = 0; at < picture.size(); at += pieceSize) {
        const size_t piece = picture.size() - at < pieceSize ? picture.size() - at : pieceSize;
        WriteAll(out, picture.data() + at, piece);
        if (!big)
            Sleep(2);
    }
    return 0;
}
