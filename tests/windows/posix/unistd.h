// tests/windows/posix/unistd.h — for the Windows builds of the tests: the POSIX pipe() that tests use to
// stand in for the front end, which the Windows runtime spells _pipe and gives a size and a mode.
#pragma once

#include_next <unistd.h>

#include <fcntl.h>
#include <io.h>

// A pipe as large as a Linux one, in binary mode so that line ends pass unchanged.
inline int pipe(int ends[2]) { return _pipe(ends, 65536, _O_BINARY); }
