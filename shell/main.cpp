// Entry point of quorvel.exe. Start-up, the single-instance hand-off and the main window
// come with the application shell; until then the program starts and ends cleanly.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int)
{
    return 0;
}
