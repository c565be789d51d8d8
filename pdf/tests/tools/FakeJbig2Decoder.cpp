// A stand-in for the JBIG2 decoding tool: "tool globals input -o output". The input's first byte picks
// what it does: 'p' writes an 8 x 2 P4 bitmap (0F, F0) and ends with 0; 't' writes a text (P1) bitmap;
// 'x' writes the P4 bitmap but ends with 3.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 5 || std::strcmp(argv[3], "-o") != 0)
        return 2;
    std::FILE* input = std::fopen(argv[2], "rb");
    std::FILE* globals = std::fopen(argv[1], "rb");
    if (!input || !globals)
        return 2;
    const int mode = std::fgetc(input);
    std::fclose(input);
    std::fclose(globals);
    std::FILE* output = std::fopen(argv[4], "wb");
    if (!output)
        return 2;
    if (mode == 't')
        std::fputs("P1\n8 2\n0 0 0 0 1 1 1 1\n1 1 1 1 0 0 0 0\n", output);
    else
        std::fwrite("P4\n8 2\n\x0F\xF0", 1, 9, output);
    std::fclose(output);
    return mode == 'x' ? 3 : 0;
}
