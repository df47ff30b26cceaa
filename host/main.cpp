// somnex: the reference host. It reaches the engine only through the library's entry points.
#include "host/CommandLine.h"
#include "host/FieldCatalog.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
void PrintUsage(FILE* out) {
    std::fprintf(out, "usage: somnex COMMAND [ARGS...]\n\ncommands:\n");
    for (const host::HostCommand& c : host::Commands()) std::fprintf(out, "  %-12s %s\n", c.Name, c.Summary);
    std::fprintf(out, "\n'somnex COMMAND --help' describes a command.\n");
}

void PrintHelp(const host::HostCommand& c) {
    std::printf("usage: somnex %s %s\n\n%s\n", c.Name, c.Usage, c.Summary);
    if (*c.Help) std::printf("\n%s\n", c.Help);
    if (c.MoreHelp) std::printf("%s", c.MoreHelp().c_str());
}
} // namespace

int main(int argc, char** argv) {
    // A build or a preview makes and drops slides and decoded pictures of a few megabytes by the
    // hundred. Kept in the heap once freed, their pages are not faulted in afresh each time; the
    // default dynamic limits gave them back to the system almost every time (three times the page
    // faults of a 24-photo compile).
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    // Opening a project makes its folder the current one; paths people type are relative to this.
    host::StartFolder();
    // The engine's message boxes carry the host's title; a caller may name another.
    ::setenv("SOMNEX_MESSAGE_CAPTION", "Somnex", 0);
    if (argc < 2) {
        PrintUsage(stderr);
        return host::kUsage;
    }
    std::string name = argv[1];
    if (name == "--help" || name == "-h" || name == "help") {
        PrintUsage(stdout);
        return host::kOk;
    }
    for (const host::HostCommand& c : host::Commands()) {
        if (name != c.Name) continue;
        host::Args args(argv + 2, argv + argc);
        for (const std::string& a : args)
            if (a == "--help" || a == "-h") {
                PrintHelp(c);
                return host::kOk;
            }
        try {
            return c.Run(args);
        } catch (const host::UsageError& e) {
            return host::Fail(e.what(), host::kUsage);
        } catch (const std::exception& e) {
            return host::Fail(e.what());
        }
    }
    host::Fail("unknown command '" + name + "'", host::kUsage);
    PrintUsage(stderr);
    return host::kUsage;
}
