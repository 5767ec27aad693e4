// Server connection costs: scramble and unscramble throughput, the remote-call codec beside the same
// reads and pushes written directly against the Lua C API, the cutting and reading of many small
// script packets, and the round trip from the game peer's send to the script callback with frames
// at 60 per second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <lua.hpp>
#include <string>
#include <thread>
#include <vector>

#include "GamePeer.hpp"
#include "PeerWire.hpp"
#include "bridge/state/TarvixState.hpp"
#include "net/connection/GameConnection.hpp"
#include "net/dispatch/NetworkManager.hpp"
#include "net/protocol/FrameReader.hpp"
#include "net/protocol/PacketEncryptor.hpp"
#include "net/rpc/LuaRpc.hpp"
#include "net/rpc/RpcCodec.hpp"
#include "platform/engine/FrameLoop.hpp"
#include "platform/engine/GameObject.hpp"

namespace {

using namespace tarvix;
using resources::ByteBuffer;
using Clock = std::chrono::steady_clock;

// Times the network layer from single packet bodies up to a live connection. The codec benchmarks
// hand a plain and a library version of the same work to one comparison routine, and they share a
// Lua state whose stack each of them clears before and after use. The small-packet benchmarks
// share one prebuilt run of frames, cut directly in memory or sent through a socket. The round
// trip builds its own state and connection, installs them in process-wide places for the run, and
// restores the connection and hooks afterwards.
constexpr int kBatch = 200;

void Scramble(benchmark::State& run) {
    // 65535 is the largest length a two-byte length field can hold. The body is scrambled in
    // place, so each pass works on the output of the one before.
    std::vector<uint8_t> body(65535, 7);
    for (auto _ : run) {
        net::PacketEncryptor::EncryptClientPacket(body.data(), 65535, 0x12345678);
        benchmark::DoNotOptimize(body.data());
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) * 65535);
}
BENCHMARK(Scramble);

void Unscramble(benchmark::State& run) {
    std::vector<uint8_t> body(65535, 7);
    for (auto _ : run) {
        net::PacketEncryptor::DecryptGatePacket(body.data(), 65535, 0x1234);
        benchmark::DoNotOptimize(body.data());
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) * 65535);
}
BENCHMARK(Unscramble);

lua_State* benchState() {
    // Created on the first call, after the frame loop is reset, and then kept for all later encode
    // and decode runs. Whatever one run left on the stack would be seen by the next, hence their
    // lua_settop calls.
    static core::Ref<bridge::TarvixState> state = [] {
        engine::FrameLoop::Reset();
        return core::MakeRef<bridge::TarvixState>();
    }();
    return state->L();
}

// Repeated runs also report their minimum, of the time and of each counter (for a rate, the slowest).
double minimum(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

// Runs `direct` and `codec` in alternating batches and reports both and their ratio.
template <class Direct, class Codec>
void compare(benchmark::State& run, Direct&& direct, Codec&& codec) {
    // Both sides run inside every iteration, so a change in processor speed during the run affects
    // them alike. The clock is read only around whole batches, which spreads its cost over 200
    // calls.
    Clock::duration directTime{}, codecTime{};
    for (auto _ : run) {
        const auto t0 = Clock::now();
        for (int i = 0; i < kBatch; ++i) direct();
        const auto t1 = Clock::now();
        for (int i = 0; i < kBatch; ++i) codec();
        codecTime += Clock::now() - t1;
        directTime += t1 - t0;
    }
    // Each iteration makes kBatch calls per side: 1,000 iterations are 200,000 calls, so 20 ms in
    // total comes out as 100 ns a call. A ratio above 1 means the codec is slower than the direct
    // code.
    const double ops = static_cast<double>(run.iterations()) * kBatch;
    const double directNs = std::chrono::duration<double, std::nano>(directTime).count() / ops;
    const double codecNs = std::chrono::duration<double, std::nano>(codecTime).count() / ops;
    run.counters["direct_ns"] = directNs;
    run.counters["codec_ns"] = codecNs;
    run.counters["ratio"] = codecNs / directNs;
}

// The three payload shapes, pushed as script values by a chunk.
struct Shape {
    // The hand-written functions fix the same layout in code, so a signature, its values and its
    // read and push functions must change together. As they show, T carries a 16-bit count, t a
    // one-byte count, and S a 16-bit length before the text.
    const char* signature;
    const char* values;  // a chunk returning the values
};
const Shape kFlat{"iIdS", "return -5, 4000000000, 1.25, 'a text of some length'"};
const Shape kGroup{"T{IiS}", "local t = {} for i = 1, 100 do t[i] = {i, -i, 'name' .. i} end return t"};
const Shape kNested{"t{It{C}}", "local t = {} for i = 1, 20 do t[i] = {i, {1, 2, 3, 4, 5}} end return t"};

// Hand-written reads of one value at `idx` by the shape's own layout.
void readFlat(lua_State* L, int idx, ByteBuffer& out) {
    out.WriteInt(static_cast<int32_t>(lua_tonumber(L, idx)));
    out.WriteUInt(static_cast<uint32_t>(lua_tonumber(L, idx + 1)));
    out.WriteDouble(lua_tonumber(L, idx + 2));
    size_t n;
    // The pointer belongs to Lua and holds while the string stays on the stack, so the bytes are
    // copied out before anything is popped.
    const char* s = lua_tolstring(L, idx + 3, &n);
    out.WriteUShort(static_cast<uint16_t>(n));
    out.WriteBytes({reinterpret_cast<const uint8_t*>(s), n});
}
// idx must be a positive index: rows and fields are pushed above the table during the loop, and a
// negative index would then point at something else.
void readGroup(lua_State* L, int idx, ByteBuffer& out) {
    const int count = static_cast<int>(lua_objlen(L, idx));
    out.WriteUShort(static_cast<uint16_t>(count));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, idx, i);
        lua_rawgeti(L, -1, 1);
        out.WriteUInt(static_cast<uint32_t>(lua_tonumber(L, -1)));
        // Each field stays on the stack, so the row sinks by one per push: it is at -1 for the
        // first field, -2 for the second and -3 for the third.
        lua_rawgeti(L, -2, 2);
        out.WriteInt(static_cast<int32_t>(lua_tonumber(L, -1)));
        lua_rawgeti(L, -3, 3);
        size_t n;
        const char* s = lua_tolstring(L, -1, &n);
        out.WriteUShort(static_cast<uint16_t>(n));
        out.WriteBytes({reinterpret_cast<const uint8_t*>(s), n});
        // Drops the three fields and the row together, which leaves the stack as the loop found
        // it.
        lua_pop(L, 4);
    }
}
// Counts go out as single bytes, so neither level may exceed 255 entries; kNested has 20 rows of
// 5. As in readGroup, idx must be positive.
void readNested(lua_State* L, int idx, ByteBuffer& out) {
    const int count = static_cast<int>(lua_objlen(L, idx));
    out.WriteByte(static_cast<uint8_t>(count));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, idx, i);
        lua_rawgeti(L, -1, 1);
        out.WriteUInt(static_cast<uint32_t>(lua_tonumber(L, -1)));
        lua_rawgeti(L, -2, 2);
        const int inner = static_cast<int>(lua_objlen(L, -1));
        out.WriteByte(static_cast<uint8_t>(inner));
        for (int j = 1; j <= inner; ++j) {
            lua_rawgeti(L, -1, j);
            out.WriteByte(static_cast<uint8_t>(lua_tonumber(L, -1)));
            // Popping each element brings the inner list back to -1, where the next lua_rawgeti
            // expects it.
            lua_pop(L, 1);
        }
        lua_pop(L, 3);
    }
}

// Hand-written pushes of the same payloads.
void pushFlat(lua_State* L, ByteBuffer& in) {
    lua_pushnumber(L, in.ReadInt());
    lua_pushnumber(L, in.ReadUInt());
    lua_pushnumber(L, in.ReadDouble());
    const int n = in.ReadUShort();
    lua_pushlstring(L, reinterpret_cast<const char*>(in.unread().data()), n);
    // lua_pushlstring copies the text but does not move the buffer's read position. Without this
    // step the next read would start inside the text.
    in.ReadPosition(in.ReadPosition() + n);
}
void pushGroup(lua_State* L, ByteBuffer& in) {
    const int count = in.ReadUShort();
    lua_createtable(L, count, 0);
    for (int i = 1; i <= count; ++i) {
        // The tables are created with their final array size, so filling them does not make them
        // grow.
        lua_createtable(L, 3, 0);
        lua_pushnumber(L, in.ReadUInt());
        lua_rawseti(L, -2, 1);
        lua_pushnumber(L, in.ReadInt());
        lua_rawseti(L, -2, 2);
        const int n = in.ReadUShort();
        lua_pushlstring(L, reinterpret_cast<const char*>(in.unread().data()), n);
        in.ReadPosition(in.ReadPosition() + n);
        lua_rawseti(L, -2, 3);
        // The finished row is on top and the outer table below it. lua_rawseti pops the row,
        // leaving the outer table on top for the next turn.
        lua_rawseti(L, -2, i);
    }
}
void pushNested(lua_State* L, ByteBuffer& in) {
    const int count = in.ReadByte();
    lua_createtable(L, count, 0);
    for (int i = 1; i <= count; ++i) {
        lua_createtable(L, 2, 0);
        lua_pushnumber(L, in.ReadUInt());
        lua_rawseti(L, -2, 1);
        const int inner = in.ReadByte();
        lua_createtable(L, inner, 0);
        for (int j = 1; j <= inner; ++j) {
            lua_pushnumber(L, in.ReadByte());
            lua_rawseti(L, -2, j);
        }
        // Stores the inner list as the row's second field, which pops it and uncovers the row for
        // the next line to store.
        lua_rawseti(L, -2, 2);
        lua_rawseti(L, -2, i);
    }
}

template <class Read>
void encode(benchmark::State& run, const Shape& shape, Read read) {
    lua_State* L = benchState();
    lua_settop(L, 0);
    // With the stack cleared first, the chunk's results start at index 1: four values for kFlat,
    // one table for the others. They stay there for the whole run, because the hand-written reads
    // leave the stack balanced.
    luaL_dostring(L, shape.values);
    ByteBuffer direct, codec;
    const net::rpc::RpcFormat format(shape.signature);
    int position = 0;
    compare(
        run,
        [&] {
            direct.Reset();
            read(L, 1, direct);
        },
        [&] {
            codec.Reset();
            net::rpc::serializeArguments(L, 1, format, codec, position);
        });
    lua_settop(L, 0);
}

template <class Push>
void decode(benchmark::State& run, const Shape& shape, Push push) {
    lua_State* L = benchState();
    lua_settop(L, 0);
    luaL_dostring(L, shape.values);
    ByteBuffer payload;
    const net::rpc::RpcFormat format(shape.signature);
    int position = 0;
    // The codec writes the payload once and both sides then read the same bytes, so the
    // hand-written pushes have to follow the codec's layout exactly.
    net::rpc::serializeArguments(L, 1, format, payload, position);
    lua_settop(L, 0);
    compare(
        run,
        [&] {
            // Reading moves the position to the end, so each call has to rewind first.
            payload.ReadPosition(0);
            push(L, payload);
            // Without this the results of 200 calls would pile up on the stack. Both sides do it,
            // so its cost counts equally.
            lua_settop(L, 0);
        },
        [&] {
            payload.ReadPosition(0);
            net::rpc::deserializeArguments(L, format, payload, position);
            lua_settop(L, 0);
        });
}

void EncodeFlat(benchmark::State& run) { encode(run, kFlat, readFlat); }
void EncodeGroup100(benchmark::State& run) { encode(run, kGroup, readGroup); }
void EncodeNested(benchmark::State& run) { encode(run, kNested, readNested); }
void DecodeFlat(benchmark::State& run) { decode(run, kFlat, pushFlat); }
void DecodeGroup100(benchmark::State& run) { decode(run, kGroup, pushGroup); }
void DecodeNested(benchmark::State& run) { decode(run, kNested, pushNested); }
BENCHMARK(EncodeFlat)->ComputeStatistics("min", minimum);
BENCHMARK(EncodeGroup100)->ComputeStatistics("min", minimum);
BENCHMARK(EncodeNested)->ComputeStatistics("min", minimum);
BENCHMARK(DecodeFlat)->ComputeStatistics("min", minimum);
BENCHMARK(DecodeGroup100)->ComputeStatistics("min", minimum);
BENCHMARK(DecodeNested)->ComputeStatistics("min", minimum);

// 4 MB of 7-byte script packets (a 3-byte body).
constexpr int kSmallPackets = 4 * 1024 * 1024 / 7;
const game_peer::Bytes& smallPacketFrames() {
    // 4,194,304 / 7 rounds down to 599,186 frames, or 4,194,302 bytes. The byte made from i wraps,
    // so packet 256 has the same body as packet 0.
    static const game_peer::Bytes frames = [] {
        game_peer::Bytes all;
        all.reserve(static_cast<size_t>(kSmallPackets) * 7);
        for (int i = 0; i < kSmallPackets; ++i) {
            const game_peer::Bytes frame =
                game_peer::PacketFrame(false, static_cast<uint8_t>(i), {1, 0, static_cast<uint8_t>(i)});
            all.insert(all.end(), frame.begin(), frame.end());
        }
        return all;
    }();
    return frames;
}

// A sink that hands every body straight back to the pool, as the dispatch does once it has decoded one.
class ReturningSink final : public net::FrameSink {
public:
    explicit ReturningSink(resources::ByteArrayPool& pool) : pool(pool) {}
    void onPingReply() override {}
    void onInitKey(uint16_t) override {}
    void onServerNotReady() override {}
    // Accepting everything makes onPacket's count comparable with kSmallPackets.
    bool wantsPacket(bool) override { return true; }
    void onPacket(bool, resources::ByteArrayRef body, int32_t) override {
        ++packets;
        pool.Put(std::move(body));
    }
    bool disconnectRequested() override { return false; }
    int packets = 0;

private:
    // Held by reference, so the pool has to outlive the sink.
    resources::ByteArrayPool& pool;
};

// Hand-written cutting of the same frames into a new array per body, unscrambled the same way.
int cutIntoNewArrays(const uint8_t* bytes, size_t size) {
    int packets = 0;
    for (size_t at = 0; at + 4 <= size;) {
        const int length = bytes[at + 2] | (bytes[at + 3] << 8);
        std::vector<uint8_t> body(bytes + at + 4, bytes + at + 4 + length);
        net::PacketEncryptor::DecryptGatePacket(body.data(), length,
                                                net::PacketEncryptor::DecrpytGateKey(bytes[at + 1], length));
        benchmark::DoNotOptimize(body.data());
        packets += 1;
        at += 4 + static_cast<size_t>(length);
    }
    return packets;
}

// The frame reader cutting the small packets into pooled bodies, 64 KB at a time as the connection
// receives them, the returned bodies filed back after each piece as the network loop does; beside
// the hand-written cut into new arrays. Bytes a second of the reader; ratio of the two times.
void CutSmallPackets(benchmark::State& run) {
    const game_peer::Bytes& frames = smallPacketFrames();
    constexpr size_t kPiece = net::GameConnection::MAX_RECV_COUNT;
    Clock::duration readerTime{}, plainTime{};
    for (auto _ : run) {
        // A new pool each time means every iteration starts without bodies left from the last. It
        // is declared before the sink and reader that refer to it, so it is destroyed after them.
        resources::ByteArrayPool pool;
        ReturningSink sink(pool);
        net::FrameReader reader(sink, pool);
        const auto t0 = Clock::now();
        // Pieces do not end on frame borders: 65,536 bytes hold 9,362 frames and 2 bytes of the
        // next, so the reader has to carry a partial frame from one call to the next.
        for (size_t at = 0; at < frames.size(); at += kPiece) {
            reader._dispatchPackets(frames.data() + at,
                                    static_cast<int32_t>(std::min(kPiece, frames.size() - at)));
            pool.SubmitFree();
        }
        const auto t1 = Clock::now();
        // Frames cut by the piece boundaries are not handled here: the plain cut takes the whole stream.
        const int plain = cutIntoNewArrays(frames.data(), frames.size());
        const auto t2 = Clock::now();
        // A side that lost packets would look faster than it is, so a wrong count marks the run as
        // failed.
        if (sink.packets != kSmallPackets || plain != kSmallPackets) run.SkipWithError("packets lost");
        readerTime += t1 - t0;
        plainTime += t2 - t1;
        // Only the reader's time is reported, so the byte rate leaves out the plain cut, which
        // enters through the ratio alone.
        run.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) * static_cast<int64_t>(frames.size()));
    run.counters["ratio"] =
        std::chrono::duration<double>(readerTime).count() / std::chrono::duration<double>(plainTime).count();
}
BENCHMARK(CutSmallPackets)->UseManualTime()->Unit(benchmark::kMillisecond)->ComputeStatistics("min", minimum);

// The small packets from the peer over loopback, until the network thread has handed over the last
// record; the records go straight back to their pools. One receive of at most 64 KB and a 1 ms
// sleep a pass bound this to about 60 MB/s.
void ReadSmallPackets(benchmark::State& run) {
    constexpr int kPackets = kSmallPackets;
    const game_peer::Bytes& frames = smallPacketFrames();
    game_peer::GamePeer peer;
    net::GameConnection connection;
    std::atomic<int> received{0};
    std::atomic<bool> done{false};
    const auto release = [&](net::NetPacketPtr packet) {
        connection.FreePacket(std::move(packet));
        return true;
    };
    const auto count = [&](net::NetPacketPtr packet) {
        // fetch_add returns the value before the addition, so adding 1 gives this packet's own
        // number and just one call sees the last. Relaxed order is enough for a bare count; done
        // carries the signal.
        if (received.fetch_add(1, std::memory_order_relaxed) + 1 == kPackets) {
            done = true;
            done.notify_one();
        }
        return release(std::move(packet));
    };
    connection.SetCallBacks(release, count, release);
    connection.Connect("127.0.0.1", peer.port());
    // Waits for the connection and a non-zero packet key, so that connecting is not part of the
    // first timed pass.
    peer.WaitFor([&] {
        return connection.Status() == net::ConnectionStatus::eConnected && connection.PacketKey() != 0;
    });
    for (auto _ : run) {
        // Both are reset before the send. The previous pass ended with its last packet, so no
        // older one can be counted here.
        received = 0;
        done = false;
        const auto start = Clock::now();
        peer.SendBytes(frames);
        // Blocks while done is false and returns at once if it is already true, so a signal that
        // comes before the wait is not lost.
        done.wait(false);
        run.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    run.SetBytesProcessed(static_cast<int64_t>(run.iterations()) * static_cast<int64_t>(frames.size()));
    // The counters and callbacks are declared after the connection and so are destroyed before it;
    // the connection must be stopped and waited for while they still exist.
    connection.Stop();
    connection.Wait();
}
BENCHMARK(ReadSmallPackets)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ComputeStatistics("min", minimum);

// Microseconds from the peer's send (carried in the call) to the script callback.
std::vector<double>* latencies = nullptr;
// A Lua C function has no captures, so the result vector is reached through the global pointer.
// Sender and callback read the same steady clock in one process, which makes the difference
// meaningful.
int recordLatency(lua_State* L) {
    const double sentUs = lua_tonumber(L, 2);
    const double nowUs = std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count();
    latencies->push_back(nowUs - sentUs);
    return 0;
}

// The peer sends 10,000 calls a second for two seconds; the main thread runs frames at 60 a second.
void RoundTrip(benchmark::State& run) {
    for (auto _ : run) {
        game_peer::GamePeer peer;
        peer.AddServerProtocol("Lat", "d");
        net::GameConnection connection;
        net::NetworkManager::UseConnection(&connection);
        auto state = core::MakeRef<bridge::TarvixState>();
        lua_State* L = state->L();
        net::LuaRpc rpc(L, &connection);
        net::LuaRpc::SetCltLogicLuaRpc(&rpc);
        rpc.UnPackTableName("In");
        // Name and signature must match what the peer was given above, and the callback is stored
        // in the In table under the same name.
        rpc.AddUnPackProtocol(0, "Lat", "d");
        lua_getglobal(L, "In");
        lua_pushcfunction(L, &recordLatency);
        lua_setfield(L, -2, "Lat");
        lua_pop(L, 1);
        std::vector<double> seen;
        // At most 20,000 calls are sent, so the vector does not reallocate while latencies are
        // being recorded.
        seen.reserve(30000);
        latencies = &seen;
        auto owner = core::MakeRef<engine::GameObject>("GameManager");
        auto manager = owner->AddComponent<net::NetworkManager>();
        // The hooks are shared by the whole process, so they are copied before onSocket is cleared
        // and put back at the end.
        const net::NetworkManager::Hooks saved = net::NetworkManager::hooks();
        net::NetworkManager::hooks().onSocket = nullptr;
        manager->Connect("127.0.0.1", peer.port());
        peer.WaitFor([&] { return peer.Connections() == 1; });

        std::atomic<bool> sending{true};
        std::thread sender([&] {
            auto next = Clock::now();
            for (int i = 0; i < 20000 && sending; ++i) {
                const double us =
                    std::chrono::duration<double, std::micro>(Clock::now().time_since_epoch()).count();
                peer.SendCall("Lat", {{us}});
                // The target time advances by a fixed 100 microseconds rather than from the
                // current time, so a late wake-up does not lower the average rate: 20,000 steps
                // take 2 seconds.
                next += std::chrono::microseconds(100);
                std::this_thread::sleep_until(next);
            }
        });
        auto frame = Clock::now();
        // The sender needs 2,000 ms; the other 300 ms give the last calls time to arrive.
        const auto end = frame + std::chrono::milliseconds(2300);
        while (Clock::now() < end) {
            manager->processs();
            frame += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(frame);
        }
        sending = false;
        // The thread uses peer and sending by reference, so it has to finish before either goes
        // away.
        sender.join();
        engine::EngineObject::DestroyImmediate(owner.get());
        manager->Disconnect();
        net::NetworkManager::UseConnection(nullptr);
        net::NetworkManager::hooks() = saved;
        // Cleared because seen is local to this iteration.
        latencies = nullptr;
        std::sort(seen.begin(), seen.end());
        // With no samples there is no element to read. With 20,000 sorted samples the median is
        // element 10,000 and the 99th percentile element 19,800, divided by 1,000 to turn
        // microseconds into milliseconds.
        if (!seen.empty()) {
            run.counters["received"] = static_cast<double>(seen.size());
            run.counters["p50_ms"] = seen[seen.size() / 2] / 1000;
            run.counters["p99_ms"] = seen[seen.size() * 99 / 100] / 1000;
        }
        state->Close();
    }
}
// One pass already lasts over two seconds, and the counters are assigned rather than summed, so
// further iterations would only overwrite them.
BENCHMARK(RoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
