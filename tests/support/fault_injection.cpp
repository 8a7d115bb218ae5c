/*
 * Makes chosen rename or link calls fail in tests. A SimulatedFault object installs the single
 * active fault, and the exported rename and link definitions check it before forwarding to the
 * next definition found by dlsym. A call fails only when its kind matches and its target path
 * contains the given part; it then sets errno and counts a hit. A new fault replaces the previous
 * one, and destroying any fault clears whichever one is active.
 */
#include "support/fault_injection.h"

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <optional>

namespace morvane::test {

namespace {

struct ActiveFault {
    SimulatedFault::Call call;
    // Substring that the call's target path must contain, as tested with strstr.
    std::string pathPart;
    int error = 0;
    int hits = 0;
};

// One fault at a time is all the tests need.
std::optional<ActiveFault> active;

// A null target never matches; a match sets errno to the chosen error so the caller sees an
// ordinary failure.
bool failsHere(SimulatedFault::Call call, const char *target)
{
    if (!active || active->call != call || !target || !std::strstr(target, active->pathPart.c_str()))
        return false;
    ++active->hits;
    errno = active->error;
    return true;
}

template <typename Fn>
Fn real(const char *name)
{
    // RTLD_NEXT finds the definition behind this one, normally the C library's.
    return reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

SimulatedFault::SimulatedFault(Call call, std::string pathPart, int error)
{
    active = ActiveFault{call, std::move(pathPart), error, 0};
}

SimulatedFault::~SimulatedFault()
{
    active.reset();
}

int SimulatedFault::hits() const
{
    return active ? active->hits : 0;
}

}  // namespace morvane::test

using morvane::test::SimulatedFault;

// The program's own calls bind to these definitions of the test program.
extern "C" int rename(const char *from, const char *to) noexcept
{
    // Only the destination path is matched, not the source.
    if (morvane::test::failsHere(SimulatedFault::Call::Rename, to))
        return -1;
    // The real function is looked up once, on the first call that is not failed.
    static const auto next = morvane::test::real<int (*)(const char *, const char *)>("rename");
    return next(from, to);
}

extern "C" int link(const char *from, const char *to) noexcept
{
    // Link faults likewise match only the new name.
    if (morvane::test::failsHere(SimulatedFault::Call::Link, to))
        return -1;
    static const auto next = morvane::test::real<int (*)(const char *, const char *)>("link");
    return next(from, to);
}
