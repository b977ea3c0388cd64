// What Windows itself tells a program that says it is made for Windows 10
// and 11 (it carries the program's manifest), for the Wine tests:
//   windowsprobe version     GetVersionEx's major.minor.build
//   windowsprobe localtime   GetLocalTime as HH:MM:SS.mmm
//   windowsprobe run LINE    starts the command line LINE as Windows starts a
//                            registered command, and ends with its exit code
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace {

// The command line handed on as it is: Wine would quote each argument, and
// an uninstaller's "_?=" must stand unquoted.
int run() {
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (args == nullptr || count != 3) {
        return 2;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, args[2], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        std::fprintf(stderr, "CreateProcess failed: %lu\n", GetLastError());
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 2;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(status);
}

}  // namespace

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
    if (argc == 3 && std::strcmp(argv[1], "run") == 0) {
        return run();
    }
    std::fprintf(stderr, "usage: windowsprobe version|localtime|run LINE\n");
    return 2;
}
