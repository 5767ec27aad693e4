// resource_server ROOT [--port N] [--port-file F] [--log-served] [--fault PATH:SPEC]...: serves ROOT on
// 127.0.0.1 until stopped. Prints the base address once listening (and writes the port to F); with
// --log-served also one line "served <path> <bytes>" for every whole file it answered.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include "FaultSpec.hpp"
#include "PortFile.hpp"
#include "ResourceServer.hpp"

namespace {

constexpr const char* kUsage =
    "usage: resource_server ROOT [--port N] [--port-file F] [--log-served] [--fault PATH:SPEC]...\n"
    "       resource_server --help\n"
    "Serves the folder ROOT (an mkres server tree, OUT/server) on 127.0.0.1 until SIGINT or SIGTERM;\n"
    "--port 0 (the default) takes a free port; --log-served prints \"served PATH BYTES\" for every\n"
    "whole file. --fault makes PATH (below ROOT) misbehave by SPEC, parts joined by commas: an HTTP\n"
    "status such as 404, delay=MS, rate=BYTES_PER_SECOND, short (half the body), flip (one byte\n"
    "changed), fail=K (500 for the first K requests).\n";

// Gives 2 back so that a failed check in main can report and leave in one return statement; a
// failed Start ends this way too, while an unwritable port file exits with 1.
int Usage(const std::string& problem) {
    std::fprintf(stderr, "resource_server: %s\n%s", problem.c_str(), kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Help counts only as the sole argument; in any other position the word is read as ROOT or as
    // an option.
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc < 2) return Usage("missing ROOT");
    // With an error code, a missing or unreadable path yields false and the usage message instead
    // of an exception that nothing here would catch.
    std::error_code failure;
    if (!std::filesystem::is_directory(argv[1], failure))
        return Usage("the root '" + std::string(argv[1]) + "' is no folder");
    // Served lines come from the server's threads: declared before the server, so it outlives them.
    std::mutex outputLock;
    tarvix::tools::ResourceServer server(argv[1]);
    int port = 0;
    std::string portFile;
    for (int i = 2; i < argc; ++i) {
        std::string arg = argv[i];
        // The one option without a value has to be handled before the check for a following
        // argument, or it would fail as the last word and otherwise swallow its neighbour.
        if (arg == "--log-served") {
            server.OnServed([&outputLock](const std::string& path, int64_t bytes) {
                std::lock_guard lock(outputLock);
                std::printf("served %s %lld\n", path.c_str(), static_cast<long long>(bytes));
                std::fflush(stdout);
            });
            continue;
        }
        if (i + 1 >= argc) return Usage("'" + arg + "' needs a value");
        std::string value = argv[++i];
        if (arg == "--port") {
            char* end = nullptr;
            // The end pointer rejects trailing text such as "80x", and a number too large for long
            // comes back as LONG_MAX, which the range test refuses.
            long n = std::strtol(value.c_str(), &end, 10);
            if (*end != '\0' || n < 0 || n > 65535) return Usage("bad port '" + value + "'");
            port = static_cast<int>(n);
        } else if (arg == "--port-file") {
            portFile = value;
        } else if (arg == "--fault" && value.find(':') != std::string::npos) {
            std::string error;
            // The first colon divides path from spec: "a/b:404,delay=50" puts the faults
            // "404,delay=50" on "a/b". An argument with no colon falls through to the
            // unknown-argument error.
            auto fault = tarvix::tools::ParseFaultSpec(value.substr(value.find(':') + 1), error);
            if (!fault) return Usage(error);
            server.SetFault(value.substr(0, value.find(':')), *fault);
        } else {
            return Usage("unknown argument '" + arg + "'");
        }
    }
    // Blocked before the server's threads start, so that only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // New threads inherit this mask. A signal that arrives before sigwait stays pending, so an
    // early stop request is not lost.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    try {
        server.Start(port);
    } catch (const std::exception& e) {
        return Usage(e.what());
    }
    {
        // Requests can be answered as soon as Start returns, so this line shares the lock with the
        // served lines. The flush lets a program reading through a pipe see the address at once.
        std::lock_guard lock(outputLock);
        std::printf("%s\n", server.BaseUrl().c_str());
        std::fflush(stdout);
    }
    // Has to follow Start, because Port() is 0 until the listener is bound.
    if (!portFile.empty() && !tarvix::tools::WritePortFile(portFile, server.Port())) {
        std::fprintf(stderr, "resource_server: cannot write the port file %s\n", portFile.c_str());
        return 1;
    }
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}
