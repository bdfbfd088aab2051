// tests/windows/posix/PosixForTests.h — for the Windows builds of the tests (included first in each test
// source): the POSIX calls that tests use and the Windows runtime lacks, made from the runtime's own.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>

// A pipe as large as a Linux one, in binary mode so that line ends pass unchanged; tests use one to
// stand in for the front end on standard input.
inline int pipe(int ends[2]) {
    return _pipe(ends, 65536, _O_BINARY);
}

// Makes a new folder from a name ending in XXXXXX, which is replaced; the name, or null.
inline char* mkdtemp(char* pattern) {
    size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
        errno = EINVAL;
        return nullptr;
    }
    static unsigned nSerial = 0;
    unsigned seed = (unsigned)_getpid() * 1000003u + (unsigned)std::time(nullptr);
    for (int attempt = 0; attempt < 1000; attempt++) {
        unsigned value = seed + 7919u * nSerial++;
        for (size_t i = length - 6; i < length; i++, value /= 36)
            pattern[i] = "0123456789abcdefghijklmnopqrstuvwxyz"[value % 36];
        if (_mkdir(pattern) == 0) return pattern;
        if (errno != EEXIST) return nullptr;
    }
    return nullptr;
}
