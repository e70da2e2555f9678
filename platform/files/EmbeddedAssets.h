#pragma once
#include <optional>
#include <string_view>
#include <vector>

// Files of the assets folder, compiled into the program.
namespace assets {
// The bytes of the file at "folder/name", or nothing when no such file was compiled in.
std::optional<std::string_view> Find(std::string_view path);
// Paths of every compiled file whose path starts with the given prefix, sorted.
std::vector<std::string_view> List(std::string_view prefix);
}  // namespace assets
