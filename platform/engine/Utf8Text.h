#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Names typed or configured by people and shown to others: valid UTF-8 (no overlong forms,
// no surrogates) and no control characters (C0, DEL, C1).
// The number of code points, or nothing when the text breaks that rule.
std::optional<std::size_t> CleanTextLength(std::string_view text);
// The first `limit` code points of a clean text; nothing when the text is not clean.
std::optional<std::string> CutCleanText(std::string_view text, std::size_t limit);

}  // namespace engine
