// What Windows itself tells a program that says it is made for Windows 10
// and 11 (it carries the program's manifest), printed for the Wine tests:
//   windowsprobe version     GetVersionEx's major.minor.build
//   windowsprobe localtime   GetLocalTime as HH:MM:SS.mmm
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    if (argc == 2 && std::strcmp(argv[1], "version") == 0) {
        OSVERSIONINFOW info{};
        info.dwOSVersionInfoSize = sizeof info;
        // Its answer depends on the manifest, which is the point here.
        if (!GetVersionExW(&info)) {
            return 1;
        }
        std::printf("%lu.%lu.%lu\n", info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "localtime") == 0) {
        SYSTEMTIME now;
        GetLocalTime(&now);
        std::printf("%02u:%02u:%02u.%03u\n", now.wHour, now.wMinute, now.wSecond,
                    now.wMilliseconds);
        return 0;
    }
    std::fprintf(stderr, "usage: windowsprobe version|localtime\n");
    return 2;
}
