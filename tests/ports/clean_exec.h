#pragma once
// Runs a test's server program in a child just forked from the test. The
// test's own client libraries have connections open (which the server would
// inherit and keep) and SIGPIPE ignored: the program gets a clean slate,
// with its output dropped.
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

namespace klavion::test {

[[noreturn]] inline void ExecWithCleanSlate(const std::vector<std::string>& args)
{
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    signal(SIGPIPE, SIG_DFL);
    close_range(3, ~0U, 0);
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

}  // namespace klavion::test
