// A place in the temp folder that belongs to this test program alone.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace lh {

// The temp folder's `name` with this process's id in front, so the same test running from another
// checkout at the same time never writes, reads or removes it.
inline std::filesystem::path OwnTempPath(std::string_view name) {
    return std::filesystem::temp_directory_path() / (std::to_string(::getpid()) + "-" + std::string(name));
}

}  // namespace lh
