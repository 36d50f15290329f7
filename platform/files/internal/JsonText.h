#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/files/internal/JsonText.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses AssetDatabase::ReadJson"
#endif
// Engine-internal: the parser behind AssetDatabase::ReadJson and the preference store.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace JsonText {
/// Deepest nesting of lists and objects a data file may have; deeper files are refused, so no
/// reader of a document ever recurses past it.
inline constexpr int kMaxDepth = 256;

/// Where and why a text is refused.
struct Refusal {
    std::size_t line = 1, column = 1;
    std::string what;  // "invalid JSON", "duplicate key 'x'", ...
};

/// Parses `text` as one JSON document. Refuses what the standard parser refuses, and also a
/// number too large for a double, a key given twice in one object, nesting past kMaxDepth and
/// a NUL character anywhere.
std::optional<nlohmann::json> Parse(std::string_view text, Refusal& refusal);
}  // namespace JsonText
