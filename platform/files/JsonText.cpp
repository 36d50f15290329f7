#include "platform/files/internal/JsonText.h"

#include <iterator>
#include <set>
#include <utility>
#include <vector>

using Json = nlohmann::json;

namespace JsonText {
namespace {
// Hands the parser one character at a time and keeps, in `reached`, how far it has read: the
// parser tells its own position only with a syntax error, and a duplicate key is not one.
struct CountingIterator {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    const char** reached = nullptr;

    reference operator*() const { return *at; }
    CountingIterator& operator++() {
        *reached = ++at;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator before = *this;
        ++*this;
        return before;
    }
    bool operator==(const CountingIterator& other) const { return at == other.at; }
    bool operator!=(const CountingIterator& other) const { return at != other.at; }
};

// Builds the document from the parser's events, refusing what the plain parser would take
// silently (a repeated key keeps only its last value) or would throw past its position for (a
// number that overflows a double).
class Builder {
public:
    explicit Builder(const char* const& reached) : reached_(reached) {}

    bool null() { return Value(nullptr); }
    bool boolean(bool v) { return Value(v); }
    bool number_integer(Json::number_integer_t v) { return Value(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Value(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Value(v); }
    bool string(Json::string_t& v) { return Value(std::move(v)); }
    bool binary(Json::binary_t& v) { return Value(std::move(v)); }

    bool start_object(std::size_t) { return Open(Json::object(), true); }
    bool key(Json::string_t& k) {
        if (!keys_.back().insert(k).second) return Refuse("duplicate key '" + k + "'", reached_);
        element_ = &(*stack_.back())[k];
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(Json::array(), false); }
    bool end_array() { return Close(); }

    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
        // 406 is a number out of the double's range; everything else is plain bad syntax.
        return Refuse(e.id == 406 ? "number out of range" : "invalid JSON", nullptr, position);
    }

    Json root;
    bool refused = false;
    std::string what;
    const char* where = nullptr;  // where the refusal was found, or null
    std::size_t position = 0;     // else: the parser's own count of characters read

private:
    template <class V>
    bool Value(V&& v) {
        Place(Json(std::forward<V>(v)));
        return true;
    }

    Json* Place(Json&& v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        if (stack_.back()->is_array()) {
            stack_.back()->push_back(std::move(v));
            return &stack_.back()->back();
        }
        *element_ = std::move(v);
        return element_;
    }

    bool Open(Json&& container, bool object) {
        if (static_cast<int>(stack_.size()) >= kMaxDepth)
            return Refuse("lists and objects nested deeper than " + std::to_string(kMaxDepth) + " levels", reached_);
        stack_.push_back(Place(std::move(container)));
        if (object) keys_.emplace_back();
        return true;
    }

    bool Close() {
        if (stack_.back()->is_object()) keys_.pop_back();
        stack_.pop_back();
        return true;
    }

    bool Refuse(std::string why, const char* at, std::size_t count = 0) {
        if (refused) return false;
        refused = true;
        what = std::move(why);
        where = at;
        position = count;
        return false;
    }

    const char* const& reached_;
    std::vector<Json*> stack_;
    std::vector<std::set<std::string>> keys_;
    Json* element_ = nullptr;
};

// Line and column (from 1) of the character at `offset`.
void Locate(std::string_view text, std::size_t offset, Refusal& refusal) {
    refusal.line = 1;
    refusal.column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++refusal.line;
            refusal.column = 1;
        } else {
            ++refusal.column;
        }
    }
}
}  // namespace

std::optional<Json> Parse(std::string_view text, Refusal& refusal) {
    // The parser takes a NUL character for the end of the text, so "{...}\0anything" would pass
    // with the rest unread. No JSON text holds one outside a string, and none inside either.
    if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
        refusal.what = "a NUL character";
        Locate(text, nul, refusal);
        return std::nullopt;
    }
    const char* reached = text.data();
    Builder builder(reached);
    CountingIterator first{text.data(), &reached};
    CountingIterator last{text.data() + text.size(), &reached};
    const bool ok = Json::sax_parse(first, last, &builder);
    if (ok && !builder.refused) return std::move(builder.root);
    refusal.what = builder.refused ? builder.what : "invalid JSON";
    // The parser counts the character it stopped at as read; point at that character.
    const std::size_t offset = builder.where ? static_cast<std::size_t>(builder.where - text.data())
                                             : (builder.position > 0 ? builder.position - 1 : 0);
    Locate(text, offset, refusal);
    return std::nullopt;
}
}  // namespace JsonText
