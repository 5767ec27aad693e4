// 1,000 small GETs against the loopback report server with 10 in flight while frames run freely,
// beside the curl command line fetching the same addresses with 10 parallel transfers. Both report
// requests per second ("items_per_second").

#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "ReportServer.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/web/WebRequest.hpp"

// POSIX leaves it to the program to declare this; it is passed on so that curl inherits the
// environment.
extern char** environ;

namespace {

constexpr int kRequests = 1000;
// The curl command line spells the same limit out as "10"; change both together or the two
// benchmarks stop being comparable.
constexpr int kInFlight = 10;

// Started on first use and shared by both benchmarks. The pointer is not deleted, so the server
// lives until the process ends.
report_server::ReportServer& Server() {
    static report_server::ReportServer* server = [] {
        report_server::ServerConfig config;
        config.key = "bench";
        auto* started = new report_server::ReportServer(config);
        started->Start();
        return started;
    }();
    return *server;
}

std::string Url(int i) { return Server().BaseUrl() + "/text?n=" + std::to_string(i); }

void FrameworkRequests(benchmark::State& state) {
    tarvix::engine::FrameLoop::Reset();
    for (auto _ : state) {
        int sent = 0;
        int done = 0;
        int failed = 0;
        std::vector<std::shared_ptr<tarvix::web::WebRequest>> flying;
        // Only the completion handler advances `done`. The handlers hold references to this
        // iteration's counters, which is sound because the loop stays here until all 1,000 have
        // reported.
        while (done < kRequests) {
            while (sent < kRequests && static_cast<int>(flying.size()) < kInFlight) {
                auto request = tarvix::web::WebRequest::Get(Url(sent++));
                request->OnComplete([&](tarvix::web::WebRequest& r) {
                    ++done;
                    failed += r.Succeeded() ? 0 : 1;
                });
                // Sent after the handler is attached, so a quick completion cannot be missed.
                request->Send();
                flying.push_back(std::move(request));
            }
            tarvix::engine::FrameLoop::Step();
            tarvix::web::WebRequest::Poll();
            // Dropping finished requests frees their slots, which the next pass refills before it
            // steps another frame.
            std::erase_if(flying, [](const auto& r) { return r->State() != tarvix::web::WebRequestState::Running; });
        }
        if (failed > 0) state.SkipWithError("some requests failed");
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
}
// Much of the time goes on waiting, which CPU time would leave out, so the rate is taken from the
// wall clock.
BENCHMARK(FrameworkRequests)->Unit(benchmark::kMillisecond)->UseRealTime();

void CurlCommandLine(benchmark::State& state) {
    std::filesystem::path config = std::filesystem::temp_directory_path() / "tarvix_bench_urls.txt";
    {
        // The inner scope closes the stream, so the whole list is on disk before curl reads it.
        // Each address gets its own output line, because curl pairs outputs with addresses one to
        // one.
        std::ofstream out(config);
        for (int i = 0; i < kRequests; ++i) out << "url = \"" << Url(i) << "\"\noutput = \"/dev/null\"\n";
    }
    std::string configText = config.string();
    char* argv[] = {const_cast<char*>("curl"), const_cast<char*>("--silent"), const_cast<char*>("--parallel"),
                    const_cast<char*>("--parallel-max"), const_cast<char*>("10"), const_cast<char*>("-K"),
                    configText.data(), nullptr};
    for (auto _ : state) {
        pid_t child = 0;
        // Returns an error number directly instead of -1 with errno. Each iteration therefore
        // times the process start and the reading of the list as well as the transfers.
        if (posix_spawnp(&child, "curl", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("curl cannot run");
            break;
        }
        int status = 0;
        // Waits for the child, so the iteration lasts as long as the transfers and no zombie
        // process is left.
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("curl failed");
    }
    state.SetItemsProcessed(state.iterations() * kRequests);
    std::filesystem::remove(config);
}
BENCHMARK(CurlCommandLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
