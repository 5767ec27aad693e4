/*
 * Replaces a file's content so that its name leads to either the old content or the complete new
 * one. The content goes to a temporary file in the same folder, is flushed to disk and then
 * renamed over the target, after which the folder is flushed too. A step that fails before or at
 * the rename leaves the target as it was and puts the reason in `error`.
 */
#include "platform/engine/detail/AtomicFile.hpp"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace tarvix::engine::detail {
namespace {

// Reads errno, so it must run before another system call can change it.
std::string Failure(const char* step, const std::filesystem::path& path) {
    return std::string(step) + " '" + path.string() + "' failed: " + std::strerror(errno);
}

// write() may take only part of the content, so the loop drops what was written and goes on with
// the rest; an interrupted call is simply repeated.
bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        content.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool WriteAndSync(const std::filesystem::path& path, std::string_view content, std::string& error) {
    // Never follows a link nor waits on a FIFO put in the temporary's place.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = Failure("opening", path);
        return false;
    }
    bool ok = WriteAll(fd, content);
    if (!ok) error = Failure("writing", path);
    if (ok && ::fsync(fd) != 0) {
        error = Failure("flushing", path);
        ok = false;
    }
    // The descriptor is closed even after a failure, but a close error is reported only if nothing
    // failed earlier, so the first reason is kept.
    if (::close(fd) != 0 && ok) {
        error = Failure("closing", path);
        ok = false;
    }
    return ok;
}

// Makes the rename itself durable.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // By now the rename has succeeded, so failing to flush the folder is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A new empty file "<file>.tmp-XXXXXX"; empty on failure.
std::filesystem::path UniqueTemporaryFor(const std::filesystem::path& file) {
    std::string pattern = file.string() + ".tmp-XXXXXX";
    // mkstemp replaces the six X's in `pattern` and creates the file, which holds the name until
    // WriteAndSync opens it again.
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) return {};
    ::close(fd);
    return pattern;
}

}  // namespace

std::filesystem::path TemporaryFileFor(const std::filesystem::path& file) {
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    return temporary;
}

bool ReplaceFileAtomically(const std::filesystem::path& file, std::string_view content, std::string& error) {
    std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) {
        std::error_code failure;
        std::filesystem::create_directories(folder, failure);
        if (failure) {
            error = "creating folder '" + folder.string() + "' failed: " + failure.message();
            return false;
        }
    }
    std::filesystem::path temporary = TemporaryFileFor(file);
    std::error_code ignored;
    // symlink_status looks at the link itself, so a symbolic link of that name also counts as not
    // regular. A regular file left there is reused and truncated.
    std::filesystem::file_status left = std::filesystem::symlink_status(temporary, ignored);
    if (std::filesystem::exists(left) && !std::filesystem::is_regular_file(left)) {
        // A left-over folder or special file of that name is no temporary of ours: write beside it.
        temporary = UniqueTemporaryFor(file);
        if (temporary.empty()) {
            error = Failure("making a temporary file for", file);
            return false;
        }
    }
    if (!WriteAndSync(temporary, content, error)) {
        ::unlink(temporary.c_str());
        return false;
    }
    // Both names are in one folder, since rename() cannot move a file between file systems.
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        error = Failure("renaming", temporary);
        ::unlink(temporary.c_str());
        return false;
    }
    // A bare file name has no parent path, so the current folder is flushed instead.
    SyncFolder(folder.empty() ? "." : folder);
    return true;
}

}  // namespace tarvix::engine::detail
