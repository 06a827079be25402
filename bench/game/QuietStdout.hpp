#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

// While alive, the process's standard output goes nowhere: the game a benchmark plays prints its
// summary and the build driver's lines there, and the benchmark's own report (JSON with
// --benchmark_format=json) must stay the only thing on it.
class QuietStdout {
public:
    QuietStdout() {
        std::fflush(stdout);
        _saved = ::dup(STDOUT_FILENO);
        int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::close(null);
        }
    }
    ~QuietStdout() {
        std::fflush(stdout);
        if (_saved >= 0) {
            ::dup2(_saved, STDOUT_FILENO);
            ::close(_saved);
        }
    }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    int _saved = -1;
};
