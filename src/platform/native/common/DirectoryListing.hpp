// DirectoryListing: one pass over a directory's entries without a status call per regular file.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace tarvix::native {

// Calls `found` with the name of every entry of `dir` that is a regular file or a link to one, in
// listing order; an entry whose type cannot be read is passed with that error. The name is valid
// during the call only. Returns false, with `error` set, when `dir` cannot be listed whole.
bool ForEachRegularFile(
    const std::string& dir,
    const std::function<void(std::string_view name, const std::error_code& typeError)>& found,
    std::error_code& error);

}  // namespace tarvix::native
