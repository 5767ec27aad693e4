// report_server: serves the loopback report services until SIGINT or SIGTERM.
//
//   report_server --key <signing key>
// Prints "listening on http://127.0.0.1:<port>" once ready.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "ReportServer.hpp"

int main(int argc, char** argv) {
    report_server::ServerConfig config;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc) {
            config.key = argv[++i];
        } else {
            std::fprintf(stderr, "usage: report_server --key <signing key>\n");
            return 2;
        }
    }
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before the server's threads start
    report_server::ReportServer server(std::move(config));
    if (!server.Start()) {
        std::fprintf(stderr, "report_server: cannot bind 127.0.0.1\n");
        return 1;
    }
    std::cout << "listening on " << server.BaseUrl() << std::endl;
    int received = 0;
    sigwait(&stopSignals, &received);
    server.Stop();
    return 0;
}
