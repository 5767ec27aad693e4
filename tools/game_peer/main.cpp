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
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "GamePeer.hpp"
#include "PortFile.hpp"

using namespace tarvix::game_peer;

namespace {

constexpr const char* kUsage =
    "usage: game_peer [--port-file F] [--protocols FILE] [--no-init-key] [--no-ping-reply] [--split]\n"
    "                 [--key P0,P1]\n"
    "       game_peer --help\n"
    "A game-server peer on 127.0.0.1 that checks every client frame; it runs until its standard\n"
    "input closes. The protocol FILE holds one protocol a line (\"#\" starts a comment line):\n"
    "  client ID NAME SIGNATURE   a protocol the client sends, ID its number\n"
    "  server NAME SIGNATURE      a protocol the client receives (numbered from 1 in file order)\n"
    "Calls are echoed back under the same name. --no-init-key sends no key frame, --no-ping-reply\n"
    "leaves pings unanswered, --split sends answers byte by byte, --key sets the key positions.\n";

int usage(const std::string& problem) {
    std::cerr << "game_peer: " << problem << "\n" << kUsage;
    return 2;
}

// Adds the file's protocols; a failure text naming the file, and the line when one does not read.
std::optional<std::string> readProtocols(const std::string& path, GamePeer& peer) {
    std::ifstream file(path);
    if (!file) return "cannot read '" + path + "'";
    std::string line;
    for (int number = 1; std::getline(file, line); ++number) {
        std::istringstream words(line);
        std::string kind, name, signature, extra;
        words >> kind;
        if (kind.empty() || kind[0] == '#') continue;
        int id = -1;
        if (kind == "client") words >> id;
        words >> name >> signature;
        const bool read =
            !words.fail() && !(words >> extra) && (kind != "client" || (id >= 0 && id <= 0xffff));
        if (!read || (kind != "client" && kind != "server"))
            return path + " line " + std::to_string(number) + ": cannot read '" + line + "'";
        if (kind == "client")
            peer.AddClientProtocol(static_cast<uint16_t>(id), name, signature);
        else
            peer.AddServerProtocol(name, signature);
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    PeerOptions options;
    std::string protocols, portFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--no-init-key") {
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
    if (!protocols.empty())
        if (std::optional<std::string> failure = readProtocols(protocols, peer)) return usage(*failure);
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
