// report_server: serves the loopback report services until SIGINT or SIGTERM.
//
//   report_server --key <signing key> [--manifest-version V] [--port-file F] [--log-requests]
// Prints "listening on http://127.0.0.1:<port>" once ready (and writes the port to F); the version
// service answers "|V" (default "1"); with --log-requests one line per request it recorded.

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <thread>

#include "PortFile.hpp"
#include "ReportServer.hpp"

namespace {

// The names start the log lines, so whoever parses that output depends on them.
const char* ServiceName(report_server::Service service) {
    switch (service) {
        case report_server::Service::Version:
            return "version";
        case report_server::Service::Telemetry:
            return "telemetry";
        case report_server::Service::ErrorReport:
            return "error-report";
        case report_server::Service::Text:
            return "text";
        case report_server::Service::Image:
            return "image";
        case report_server::Service::Slow:
            return "slow";
        case report_server::Service::Unknown:
            break;
    }
    return "unknown";
}

// Prints every newly recorded request: service, method, path, the signature check and the form.
void LogRequests(const report_server::ReportServer& server, const std::atomic<bool>& stopping) {
    // Counts the requests already printed. This works because the program never clears the
    // server's record, so the list only grows and old positions stay valid.
    size_t shown = 0;
    while (true) {
        const bool last = stopping;  // one more pass after the stop, for what came in meanwhile
        // A copy, so slow output does not hold the server's mutex and keep requests waiting.
        const auto requests = server.Requests();
        for (; shown < requests.size(); ++shown) {
            const auto& r = requests[shown];
            std::cout << ServiceName(r.service) << ' ' << r.method << ' ' << r.path
                      << (r.signatureValid ? " signed" : "");
            for (const auto& [name, value] : r.form) std::cout << ' ' << name << '=' << value;
            // endl flushes, so a reader on a pipe gets each line at once.
            std::cout << std::endl;
        }
        if (last) return;
        // Polling adds about 20 ms at most before a request shows up or the stop is noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

// Goes to stdout for --help and to stderr after an unknown argument.
constexpr const char* kUsage =
    "usage: report_server --key KEY [--manifest-version V] [--port-file F] [--log-requests]\n"
    "       report_server --help\n"
    "Plays the version, telemetry and error-report services on 127.0.0.1 until SIGINT or SIGTERM and\n"
    "checks the requests' signatures with the signing key KEY (the client's TARVIX_SIGNING_KEY). The\n"
    "version service answers \"|V\" (default \"1\"); --log-requests prints one line per request.\n";

// Exit status 0 means a stop by signal or --help, 1 a failed start or port file, and 2 a bad
// command line.
int main(int argc, char** argv) {
    report_server::ServerConfig config;
    std::string portFile;
    bool logRequests = false;
    for (int i = 1; i < argc; ++i) {
        // An option that needs a value but comes last fails this test and ends in the
        // unknown-argument branch, so a bare "--key" exits with 2.
        if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
            config.key = argv[++i];
        } else if (std::strcmp(argv[i], "--manifest-version") == 0 && i + 1 < argc) {
            config.manifestVersion = argv[++i];
        } else if (std::strcmp(argv[i], "--port-file") == 0 && i + 1 < argc) {
            portFile = argv[++i];
        } else if (std::strcmp(argv[i], "--log-requests") == 0) {
            logRequests = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "report_server: unknown argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the mask. A thread that left these signals unblocked could take one, and
    // its default action would end the process before sigwait saw it.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before the server's threads start
    report_server::ReportServer server(std::move(config));
    if (!server.Start()) {
        std::fprintf(stderr, "report_server: cannot bind 127.0.0.1\n");
        return 1;
    }
    // Start has returned, so the server already listens and a script may connect on reading this
    // line.
    std::cout << "listening on " << server.BaseUrl() << std::endl;
    if (!portFile.empty() && !tarvix::tools::WritePortFile(portFile, server.Port())) {
        std::fprintf(stderr, "report_server: cannot write the port file %s\n", portFile.c_str());
        // Leaving main destroys the server, which stops and joins its thread.
        return 1;
    }
    std::atomic<bool> stopping{false};
    std::thread logger;
    // The thread borrows server and stopping by reference, so it must be joined before main
    // returns.
    if (logRequests) logger = std::thread([&] { LogRequests(server, stopping); });
    int received = 0;
    // Blocks until one of the two signals is pending and takes it, without a signal handler.
    sigwait(&stopSignals, &received);
    // Set before the join, since LogRequests returns only after it has seen the flag.
    stopping = true;
    if (logger.joinable()) logger.join();
    server.Stop();
    return 0;
}
