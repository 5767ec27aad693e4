// DirectoryListing: readdir with the entry types the file system reports, a status call only where
// it reports none or a link.
#include "platform/native/common/DirectoryListing.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

namespace tarvix::native {

bool ForEachRegularFile(
    const std::string& dir,
    const std::function<void(std::string_view name, const std::error_code& typeError)>& found,
    std::error_code& error) {
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) {
        error.assign(errno, std::generic_category());
        return false;
    }
    // The descriptor belongs to `listing` and is closed with it, so it must not be closed
    // separately.
    const int dirFd = ::dirfd(listing);
    int listErrno = 0;
    for (;;) {
        // readdir returns null both at the end and on failure, and only errno tells them apart, so
        // it is cleared before each call.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (!entry) {
            listErrno = errno;
            break;
        }
        std::error_code typeError;
        bool regular = entry->d_type == DT_REG;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat info {};
            // Flags of 0 follow links, so a link to a directory is left out. ENOENT, as from a
            // dangling link, drops the entry silently; other failures reach `found` as typeError.
            if (::fstatat(dirFd, entry->d_name, &info, 0) == 0)
                regular = S_ISREG(info.st_mode);
            else if (errno != ENOENT)
                typeError.assign(errno, std::generic_category());
        }
        if (regular || typeError) found(std::string_view(entry->d_name), typeError);
    }
    ::closedir(listing);
    if (listErrno) error.assign(listErrno, std::generic_category());
    return listErrno == 0;
}

}  // namespace tarvix::native
