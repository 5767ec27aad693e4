// DiskInfo: index of the resource files a store holds, 40-byte records of magic, CRC and name.
//
// The writable cache index keeps the file open under an exclusive lock and hands every update to
// a writer thread of its own, so the calling thread never waits for storage. The writer takes
// every update queued so far as one batch, at most one batch every 100 ms: it forces the files the
// batch names beside the index to storage (those that exist, side by side), then writes the batch's
// records and syncs the index once, so a record never outlives the data it describes. Reading stops
// at the first record with a bad magic; a writable index is truncated there, so records past it
// never come back. Compact drops the records that are no longer wanted by writing the kept records
// to a new file that replaces the index whole, so a crash leaves either file. HasFile, GetCRC,
// AddFile and Compact belong to one thread (the main thread).
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "resources/cache/DiskRecord.hpp"
#include "resources/common/NameSlots.hpp"

namespace tarvix::resources {

class DiskInfo {
public:
    static constexpr std::uint32_t FileMagic = kDiskRecordMagic;
    static constexpr std::size_t MaxNameLen = kDiskRecordNameSize;
    static constexpr std::size_t FileInfoSize = kDiskRecordSize;

    struct FileInfo {
        std::string Name;            // MD5 name (or a plain name such as "VersionInfo")
        std::uint32_t CRCValue = 0;  // CRC of the stored version
    };

    DiskInfo() = default;
    DiskInfo(const DiskInfo&) = delete;
    DiskInfo& operator=(const DiskInfo&) = delete;
    ~DiskInfo();

    // Opens or creates the index file at `path` (its directory too) and starts the writer.
    // Logs "DiskInfo: {path} : {message}" and returns false when it cannot be opened.
    bool Setup(const std::string& path);
    // Reads records from bytes as a read-only index; always true.
    bool Setup(std::span<const std::uint8_t> bytes);

    bool HasFile(std::string_view name, std::uint32_t crcValue) const;
    // The recorded CRC, or 0 when the name is not indexed.
    std::uint32_t GetCRC(std::string_view name) const;
    // Records `name` at version `crcValue`; false for a read-only index or a name over 32 bytes.
    bool AddFile(std::string_view name, std::uint32_t crcValue);
    // Records that no version of `name` is held (CRC 0), before its file is replaced. The result
    // turns true once the record is on storage (false when it could not be written); it is ready
    // at once when no record names a version of `name`.
    std::shared_future<bool> ClearCRC(std::string_view name);
    // Drops the records whose name `keep` refuses (and records that a later one of the same name
    // replaced) and has the writer replace the index file with the rest; returns the number
    // dropped. Nothing happens for a read-only index or when every record is kept.
    std::size_t Compact(const std::function<bool(std::string_view)>& keep);
    // Writes every queued update, syncs and closes the file, and stops the writer. Idempotent.
    void Destory();  // name kept for compatibility

    bool IsReadOnly() const noexcept { return m_IsReadOnly; }
    const std::vector<FileInfo>& Infos() const noexcept { return infos; }

    // Creates the directory of `filePath` when it does not exist; false when that fails.
    static bool CheckCreateFilePathDirectory(const std::string& filePath);

private:
    enum class OPType { ChangeCRC = 1, AddFileInfo = 2, Rewrite = 3 };
    struct DiskFileWriteOP {
        OPType _opType;
        std::int32_t _fileIndex;                       // record position
        std::uint32_t _crc32;                          // the record's CRC
        std::string _name;                             // the record's name, as queued
        std::unique_ptr<std::promise<bool>> _written;  // told when on storage, or null
        std::vector<std::uint8_t> _image;              // the whole index, for Rewrite
    };

    // Reads whole records from `bytes`; returns the byte length of the valid records.
    std::size_t ReadRecords(std::span<const std::uint8_t> bytes);
    void Queue(DiskFileWriteOP op);
    void DiskFileWriteOPThreadProc();
    // Syncs the batch's data files, writes its records, syncs the index once, then tells the waiters.
    void ExecDiskFileWriteOPs(std::deque<DiskFileWriteOP>& batch);
    void SyncDataFiles(const std::deque<DiskFileWriteOP>& batch) const;
    void SyncDataFile(const std::string& name) const;
    bool WriteRecord(const DiskFileWriteOP& op);
    bool RewriteIndex(const std::vector<std::uint8_t>& image);
    // The record position of a name.
    std::uint32_t PositionOf(std::string_view name) const;
    // The name of the record at `position`, as the index reads it.
    auto NameAt() const {
        return [this](std::uint32_t position) { return std::string_view(infos[position].Name); };
    }

    bool m_IsReadOnly = true;                           // until a writable file is opened
    int m_FS = -1;                                      // open index file descriptor
    std::string m_Path;                                 // the index file
    std::string m_Dir;                                  // directory of the index file
    std::thread m_FileWriteOPThread;                    // the writer (writable index only)
    std::deque<DiskFileWriteOP> m_DiskFileWriteOPList;  // pending writes, FIFO
    std::mutex m_ListLock;                              // guards the list and the stop flag
    std::condition_variable m_ListChanged;              // wakes the writer
    bool m_bExitDiskFileWriteOPThread = false;          // stop request
    NameSlots dirs;                                     // name -> record position
    std::vector<FileInfo> infos;                        // records in file order
};

}  // namespace tarvix::resources
