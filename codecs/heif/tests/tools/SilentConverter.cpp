// A stand-in for heif-convert.exe that converts nothing: it ends at once and writes no file, so the
// decoder's own path must take over.
int main()
{
    return 0;
}
