#pragma once
#include <csignal>
#include <sys/resource.h>

// Runs work as on a disk that fills up after the first 64 KiB of a file: a
// write past that fails instead of ending the process.
template <class Work>
auto OnAFullDisk(Work work)
{
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 65536;
    setrlimit(RLIMIT_FSIZE, &small);
    struct Restore {
        rlimit limit;
        void (*handler)(int);
        ~Restore()
        {
            setrlimit(RLIMIT_FSIZE, &limit);
            std::signal(SIGXFSZ, handler);
        }
    } restore{saved, oldHandler};
    return work();
}
