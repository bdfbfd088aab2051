// tests/windows/posix/PosixForTests.h — for the Windows builds of the tests (included first in each test
// source): the POSIX calls that tests use and the Windows runtime lacks, made from the runtime's own.
#pragma once

#include <fcntl.h>
#include <io.h>

// A pipe as large as a Linux one, in binary mode so that line ends pass unchanged; tests use one to
// stand in for the front end on standard input.
inline int pipe(int ends[2]) { return _pipe(ends, 65536, _O_BINARY); }
