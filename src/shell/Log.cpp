// shell/Log.cpp — the run's log file under logs/, named by the start time.
#include <cstdarg>
#include <cstdio>
#include <ctime>

#include "platform/Platform.h"
#include "shell/Shell.h"

// Opens a fresh log for this run; logging quietly stops when the file cannot be made.
void OpenLog() {
    MakeFolder("logs");
    char name[64];
    long seconds = (long)(int32_t)(uint32_t)std::time(nullptr);
    std::snprintf(name, sizeof name, "logs%cHaldorn-%ld.log", kFolderSeparator, seconds);
    LogFile = std::fopen(name, "w+");
    if (LogFile == nullptr) bLogging = 0;
}

void WriteLog(const char* format, ...) {
    if (!bLogging || LogFile == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(LogFile, format, args);
    va_end(args);
}
