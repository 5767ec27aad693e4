// DiskInfo: reading, in-memory updates and the writer thread of the cache index.
#include "resources/cache/DiskInfo.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/engine/EngineLog.hpp"
#include "resources/common/LittleEndian.hpp"

namespace tarvix::resources {

namespace {

constexpr auto kWriterPoll = std::chrono::milliseconds(60);
// Shortest time from the start of one batch to the next (unless the writer is stopping).
constexpr auto kBatchInterval = std::chrono::milliseconds(100);
// Most data files of one batch synced at the same time.
constexpr std::size_t kParallelDataSyncs = 32;
// The new index file that Compact writes beside the index before it takes the index's name.
constexpr const char* kCompactSuffix = ".compact";

bool WriteAt(int fd, const std::uint8_t* data, std::size_t size, off_t offset) {
    while (size > 0) {
        ssize_t n = ::pwrite(fd, data, size, offset);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= std::size_t(n);
        offset += n;
    }
    return true;
}

bool ReadWhole(int fd, std::vector<std::uint8_t>& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    out.resize(std::size_t(st.st_size));
    std::size_t done = 0;
    while (done < out.size()) {
        ssize_t n = ::pread(fd, out.data() + done, out.size() - done, off_t(done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += std::size_t(n);
    }
    return true;
}

}  // namespace

DiskInfo::~DiskInfo() { Destory(); }

bool DiskInfo::CheckCreateFilePathDirectory(const std::string& filePath) {
    std::filesystem::path dir = std::filesystem::path(filePath).parent_path();
    if (dir.empty()) return true;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return std::filesystem::is_directory(dir, ec);
}

bool DiskInfo::Setup(const std::string& path) {
    auto fail = [&](const std::string& message) {
        engine::EngineLog::LogError("DiskInfo: " + path + " : " + message);
        return false;
    };
    if (m_FS >= 0) return fail("the index is already open");
    if (!CheckCreateFilePathDirectory(path)) return fail("cannot create the directory");
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail(std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int err = errno;
        ::close(fd);
        return fail(err == EWOULDBLOCK ? "the index is open for writing elsewhere" : std::strerror(err));
    }
    std::vector<std::uint8_t> bytes;
    if (!ReadWhole(fd, bytes)) {
        int err = errno;
        ::close(fd);
        return fail(std::strerror(err));
    }
    dirs.Reset(0);
    infos.clear();
    const std::size_t valid = ReadRecords(bytes);
    if (valid != bytes.size() && ::ftruncate(fd, off_t(valid)) != 0) {
        int err = errno;
        ::close(fd);
        dirs.Reset(0);
        infos.clear();
        return fail(std::strerror(err));
    }
    ::unlink((path + kCompactSuffix).c_str());  // left by a run that stopped mid-compaction
    m_FS = fd;
    m_Path = path;
    m_Dir = std::filesystem::path(path).parent_path().string();
    m_IsReadOnly = false;
    m_bExitDiskFileWriteOPThread = false;
    m_FileWriteOPThread = std::thread([this] { DiskFileWriteOPThreadProc(); });
    return true;
}

bool DiskInfo::Setup(std::span<const std::uint8_t> bytes) {
    m_IsReadOnly = true;
    dirs.Reset(0);
    infos.clear();
    ReadRecords(bytes);
    return true;
}

std::size_t DiskInfo::ReadRecords(std::span<const std::uint8_t> bytes) {
    infos.reserve(bytes.size() / FileInfoSize);
    dirs.Reset(bytes.size() / FileInfoSize);
    std::size_t offset = 0;
    for (; bytes.size() - offset >= FileInfoSize; offset += FileInfoSize) {
        const std::uint8_t* r = bytes.data() + offset;
        if (ReadU32LE(r) != FileMagic) break;
        const char* text = reinterpret_cast<const char*>(r + 8);
        const std::string_view name(text, strnlen(text, MaxNameLen));
        infos.push_back({std::string(name), ReadU32LE(r + 4)});
        // A later record of a name takes the place of an earlier one.
        dirs.Put(name, NameSlots::Hash(name), std::uint32_t(infos.size() - 1), NameAt());
    }
    return offset;
}

std::uint32_t DiskInfo::PositionOf(std::string_view name) const {
    return dirs.Find(name, NameSlots::Hash(name), NameAt());
}

bool DiskInfo::HasFile(std::string_view name, std::uint32_t crcValue) const {
    const std::uint32_t k = PositionOf(name);
    return k != NameSlots::npos && infos[k].CRCValue == crcValue;
}

std::uint32_t DiskInfo::GetCRC(std::string_view name) const {
    const std::uint32_t k = PositionOf(name);
    return k == NameSlots::npos ? 0 : infos[k].CRCValue;
}

bool DiskInfo::AddFile(std::string_view name, std::uint32_t crcValue) {
    if (m_IsReadOnly || name.size() > MaxNameLen) return false;
    std::uint32_t k = PositionOf(name);
    if (k == NameSlots::npos) {
        k = std::uint32_t(infos.size());
        infos.push_back({std::string(name), crcValue});
        dirs.Put(name, NameSlots::Hash(name), k, NameAt());
        Queue({OPType::AddFileInfo, std::int32_t(k), crcValue, std::string(name), nullptr, {}});
    } else {
        infos[k].CRCValue = crcValue;
        Queue({OPType::ChangeCRC, std::int32_t(k), crcValue, std::string(name), nullptr, {}});
    }
    return true;
}

std::shared_future<bool> DiskInfo::ClearCRC(std::string_view name) {
    const std::uint32_t k = PositionOf(name);
    if (m_IsReadOnly || k == NameSlots::npos || infos[k].CRCValue == 0) {
        std::promise<bool> nothingNamed;
        nothingNamed.set_value(true);
        return nothingNamed.get_future().share();
    }
    infos[k].CRCValue = 0;
    auto written = std::make_unique<std::promise<bool>>();
    std::shared_future<bool> result = written->get_future().share();
    Queue({OPType::ChangeCRC, std::int32_t(k), 0, std::string(name), std::move(written), {}});
    return result;
}

std::size_t DiskInfo::Compact(const std::function<bool(std::string_view)>& keep) {
    if (m_IsReadOnly) return 0;
    std::vector<bool> kept(infos.size());
    std::size_t keptCount = 0;
    const bool replacedRecords = dirs.Size() != infos.size();  // a name recorded twice or more
    for (std::size_t k = 0; k < infos.size(); ++k) {
        kept[k] = (!replacedRecords || PositionOf(infos[k].Name) == k) && keep(infos[k].Name);
        keptCount += kept[k];
    }
    const std::size_t dropped = infos.size() - keptCount;
    if (dropped == 0) return 0;
    std::vector<FileInfo> rest;
    rest.reserve(keptCount);
    std::vector<std::uint8_t> image;
    image.reserve(keptCount * FileInfoSize);
    for (std::size_t k = 0; k < infos.size(); ++k) {
        if (!kept[k]) continue;
        const auto record = EncodeDiskRecord(infos[k].Name, infos[k].CRCValue);
        image.insert(image.end(), record.begin(), record.end());
        rest.push_back(std::move(infos[k]));
    }
    infos = std::move(rest);
    dirs.Reset(infos.size());
    for (std::uint32_t k = 0; k < infos.size(); ++k)
        dirs.Put(infos[k].Name, NameSlots::Hash(infos[k].Name), k, NameAt());
    Queue({OPType::Rewrite, 0, 0, {}, nullptr, std::move(image)});
    return dropped;
}

void DiskInfo::Queue(DiskFileWriteOP op) {
    {
        std::lock_guard lock(m_ListLock);
        m_DiskFileWriteOPList.push_back(std::move(op));
    }
    m_ListChanged.notify_one();
}

void DiskInfo::DiskFileWriteOPThreadProc() {
    std::unique_lock lock(m_ListLock);
    for (;;) {
        if (!m_DiskFileWriteOPList.empty()) {
            // Everything queued so far is one batch, written behind one index sync.
            std::deque<DiskFileWriteOP> batch;
            batch.swap(m_DiskFileWriteOPList);
            lock.unlock();
            const auto started = std::chrono::steady_clock::now();
            ExecDiskFileWriteOPs(batch);
            lock.lock();
            // Updates gather until the interval is over: every batch forces the file system's
            // journal to storage, which stalls the downloads writing beside it.
            m_ListChanged.wait_until(lock, started + kBatchInterval,
                                     [this] { return m_bExitDiskFileWriteOPThread; });
            continue;
        }
        if (m_bExitDiskFileWriteOPThread) return;
        m_ListChanged.wait_for(lock, kWriterPoll);
    }
}

void DiskInfo::SyncDataFile(const std::string& name) const {
    std::string path = m_Dir.empty() ? name : m_Dir + "/" + name;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void DiskInfo::SyncDataFiles(const std::deque<DiskFileWriteOP>& batch) const {
    std::vector<const std::string*> names;  // the data files the batch's records name
    names.reserve(batch.size());
    for (const DiskFileWriteOP& op : batch)
        if (op._opType != OPType::Rewrite) names.push_back(&op._name);
    // Syncs running side by side share the storage's flushes, which dominate their cost.
    std::atomic<std::size_t> next{0};
    auto syncSome = [&] {
        for (std::size_t k; (k = next.fetch_add(1)) < names.size();) SyncDataFile(*names[k]);
    };
    std::vector<std::thread> helpers;
    const std::size_t helperCount = std::min(names.size(), kParallelDataSyncs);
    try {
        for (std::size_t i = 1; i < helperCount; ++i) helpers.emplace_back(syncSome);
    } catch (const std::system_error&) {
        // Fewer helpers only make the batch slower: this thread syncs whatever is left.
    }
    syncSome();
    for (std::thread& helper : helpers) helper.join();
}

// Writes `image` to a new file, forces it to storage and renames it over the index, which then
// names either the old records or all of the new ones. When the new file cannot be made, the
// image is written over the index in place, so that the record positions stay those of memory.
bool DiskInfo::RewriteIndex(const std::vector<std::uint8_t>& image) {
    const std::string temp = m_Path + kCompactSuffix;
    int fd = ::open(temp.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && WriteAt(fd, image.data(), image.size(), 0) &&
        ::fsync(fd) == 0 && ::rename(temp.c_str(), m_Path.c_str()) == 0) {
        SyncDataFile(".");  // the directory entry of the renamed file
        ::close(m_FS);
        m_FS = fd;
        return true;
    }
    engine::EngineLog::LogError("DiskInfo: cannot write " + temp + " : " + std::strerror(errno));
    if (fd >= 0) {
        ::close(fd);
        ::unlink(temp.c_str());
    }
    return WriteAt(m_FS, image.data(), image.size(), 0) && ::ftruncate(m_FS, off_t(image.size())) == 0;
}

// A record's write, or the whole index's replacement; records queued before a replacement are in
// its image, and those after it follow its positions.
bool DiskInfo::WriteRecord(const DiskFileWriteOP& op) {
    if (op._opType == OPType::Rewrite) return RewriteIndex(op._image);
    const off_t at = off_t(op._fileIndex) * off_t(FileInfoSize);
    if (op._opType == OPType::AddFileInfo) {
        const auto record = EncodeDiskRecord(op._name, op._crc32);
        return WriteAt(m_FS, record.data(), record.size(), at);
    }
    std::uint8_t crc[4];
    WriteU32LE(crc, op._crc32);
    return WriteAt(m_FS, crc, 4, at + 4);
}

void DiskInfo::ExecDiskFileWriteOPs(std::deque<DiskFileWriteOP>& batch) {
    // Every file the batch names is on storage before any of its records is written.
    SyncDataFiles(batch);
    std::vector<int> errors;  // errno of each record's write, 0 when written
    errors.reserve(batch.size());
    for (const DiskFileWriteOP& op : batch) errors.push_back(WriteRecord(op) ? 0 : errno);
    const int syncError = ::fdatasync(m_FS) == 0 ? 0 : errno;
    for (std::size_t k = 0; k < batch.size(); ++k) {
        const int error = errors[k] != 0 ? errors[k] : syncError;
        if (error != 0) {
            const std::string what = batch[k]._opType == OPType::Rewrite
                                         ? "rewrite " + m_Path
                                         : "write record " + std::to_string(batch[k]._fileIndex);
            engine::EngineLog::LogError("DiskInfo: cannot " + what + " : " + std::strerror(error));
        }
        if (batch[k]._written) batch[k]._written->set_value(error == 0);
    }
}

void DiskInfo::Destory() {
    if (m_FileWriteOPThread.joinable()) {
        {
            std::lock_guard lock(m_ListLock);
            m_bExitDiskFileWriteOPThread = true;
        }
        m_ListChanged.notify_one();
        m_FileWriteOPThread.join();
    }
    if (m_FS >= 0) {
        ::fsync(m_FS);
        ::close(m_FS);
        m_FS = -1;
    }
}

}  // namespace tarvix::resources
