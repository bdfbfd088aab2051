// log/Log.cpp — the run's log file under logs/, named by the start time, and the writes to it.
#include "log/Log.h"

#include <cstdarg>
#include <cstdint>
#include <ctime>

#include "platform/Platform.h"

int bLogging = 0;         // write the log (ini)
FILE* LogFile = nullptr;  // the open log, when bLogging

void OpenLog() {
    MakeFolder("logs");
    char name[64];
    long seconds = (long)(int32_t)(uint32_t)std::time(nullptr);
    std::snprintf(name, sizeof name, "logs%cHaldorn-%ld.log", FOLDER_SEPARATOR, seconds);
    LogFile = std::fopen(name, "w+");
    if (LogFile == nullptr) bLogging = 0;
}

void CloseLog() {
    if (bLogging && LogFile != nullptr) std::fclose(LogFile);
    LogFile = nullptr;
    bLogging = 0;
}

void WriteLog(const char* format, ...) {
    if (!bLogging || LogFile == nullptr) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(LogFile, format, args);
    va_end(args);
}
