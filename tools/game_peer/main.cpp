// game_peer: a game-server peer on 127.0.0.1 for the demo and for manual runs.
//
//   game_peer [--port-file F] [--protocols F] [--no-init-key] [--no-ping-reply] [--split]
//             [--key P0,P1]
//
// The protocol file lists one protocol a line: "client <id> <name> <signature>" for what the client
// sends, "server <name> <signature>" for what it receives (numbered from 1 in file order); calls are
// echoed back under the same name. It prints the port, the fingerprints, every call and every fault
// found in a client frame, and runs until its standard input closes.
#include <atomic>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>

#include "GamePeer.hpp"
#include "PortFile.hpp"

using namespace tarvix::game_peer;

namespace {

int usage(const std::string& problem) {
    std::cerr << "game_peer: " << problem << "\n";
    return 2;
}

bool readProtocols(const std::string& path, GamePeer& peer) {
    std::ifstream file(path);
    if (!file) return false;
    std::string line;
    while (std::getline(file, line)) {
        std::istringstream words(line);
        std::string kind, name, signature;
        words >> kind;
        if (kind == "client") {
            int id = 0;
            words >> id >> name >> signature;
            peer.AddClientProtocol(static_cast<uint16_t>(id), name, signature);
        } else if (kind == "server") {
            words >> name >> signature;
            peer.AddServerProtocol(name, signature);
        } else if (!kind.empty() && kind[0] != '#') {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    PeerOptions options;
    std::string protocols, portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--no-init-key") {
            options.sendInitKey = false;
        } else if (arg == "--no-ping-reply") {
            options.replyPings = false;
        } else if (arg == "--split") {
            options.splitBytes = true;
        } else if (arg == "--protocols" && i + 1 < argc) {
            protocols = argv[++i];
        } else if (arg == "--port-file" && i + 1 < argc) {
            portFile = argv[++i];
        } else if (arg == "--key" && i + 1 < argc) {
            int p0 = -1, p1 = -1;
            if (std::sscanf(argv[++i], "%d,%d", &p0, &p1) != 2 || p0 < 0 || p0 > 255 || p1 < 0 || p1 > 255)
                return usage("bad --key '" + std::string(argv[i]) + "'");
            options.keyPosition0 = static_cast<uint8_t>(p0);
            options.keyPosition1 = static_cast<uint8_t>(p1);
        } else {
            return usage("unknown argument '" + arg + "'");
        }
    }
    GamePeer peer(options);
    if (!protocols.empty() && !readProtocols(protocols, peer))
        return usage("cannot read '" + protocols + "'");
    if (!portFile.empty() && !tarvix::tools::WritePortFile(portFile, peer.port())) {
        std::cerr << "game_peer: cannot write the port file " << portFile << "\n";
        return 1;
    }
    std::printf("port %u client-key %u server-key %u\n", peer.port(), peer.ClientKey(), peer.ServerKey());
    std::fflush(stdout);
    std::atomic<bool> inputOpen{true};
    std::thread input([&] {
        std::string ignored;
        while (std::getline(std::cin, ignored)) {
        }
        inputOpen = false;
    });
    size_t shownCalls = 0, shownErrors = 0;
    while (inputOpen) {
        const auto calls = peer.Calls();
        for (; shownCalls < calls.size(); ++shownCalls)
            std::printf("call %s(%s)\n", calls[shownCalls].name.c_str(),
                        ToText(calls[shownCalls].values).c_str());
        const auto errors = peer.Errors();
        for (; shownErrors < errors.size(); ++shownErrors)
            std::printf("fault %s\n", errors[shownErrors].c_str());
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    input.join();
    return 0;
}
