/*
 * Keeps one process-wide table of registered classes and turns JSON values into checked field
 * values. The registration macros fill the table during static initialisation; later lookups by
 * name or C++ type return pointers into it, which stay valid because entries are never removed.
 * The readers check shape and range, and report a bad value by throwing DataError through Fail,
 * which never returns.
 */
#include "platform/scenes/Reflection.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace {
struct Registry {
    // Owns each TypeInfo, while byType only points at the same objects.
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
// Built on first use, so registrations from other .cpp files find it ready whatever order their
// statics run in.
Registry& R() {
    static Registry registry;
    return registry;
}
}  // namespace

const FieldInfo* TypeInfo::Find(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// Writes the fields of a throwaway instance, so defaults follow the class's own initialisers.
Json TypeInfo::Defaults() const {
    Json out = Json::object();
    std::unique_ptr<Object> sample = create();
    for (const FieldInfo& f : fields) out[f.name] = f.write(*sample);
    return out;
}

bool TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
    Registry& r = R();
    // Refused before either map changes, so the first registration of a name stays in force.
    if (r.byName.count(info->name)) {
        std::fprintf(stderr, "type '%s' registered twice\n", info->name.c_str());
        return false;
    }
    // Must come before the move below, which leaves info null.
    r.byType[info->type] = info.get();
    r.byName.emplace(info->name, std::move(info));
    return true;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& byName = R().byName;
    auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    auto& byType = R().byType;
    auto it = byType.find(type);
    return it == byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> all;
    for (auto& [name, info] : R().byName) all.push_back(info.get());
    return all;
}

namespace field_detail {
std::string Describe(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

void Fail(const std::string& expected, const Json& got) {
    throw DataError("expected " + expected + ", got " + Describe(got));
}

float ReadFloat(const Json& j) {
    if (j.is_number()) {
        const double d = j.get<double>();
        // A finite value such as 1e39 is refused because casting it to float would be undefined;
        // infinities pass.
        if (std::abs(d) > 3.4028235e38 && std::isfinite(d)) Fail("a 32-bit float", j);
        return static_cast<float>(d);
    }
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if (s == "Infinity") return std::numeric_limits<float>::infinity();
        if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    Fail("a number", j);
}

glm::vec4 ReadVector(const Json& j, int size) {
    if (!j.is_array() || static_cast<int>(j.size()) != size) Fail("a list of " + std::to_string(size) + " numbers", j);
    glm::vec4 v(0.0f);
    for (int i = 0; i < size; ++i) {
        // ReadFloat alone would also accept the string "Infinity", which a list may not hold.
        if (!j[static_cast<std::size_t>(i)].is_number()) Fail("a list of " + std::to_string(size) + " numbers", j);
        v[i] = ReadFloat(j[static_cast<std::size_t>(i)]);  // range-checked: 1e300 is no float
    }
    return v;
}

std::string Quote(const std::string& s) { return "'" + s + "'"; }

// Null fails here too, so a caller that allows it must test for it first.
ReferenceName ParseReference(const Json& j) {
    if (j.is_string()) return {ReferenceName::Path, j.get<std::string>()};
    if (j.is_object() && j.size() == 1) {
        if (auto it = j.find("template"); it != j.end() && it->is_string())
            return {ReferenceName::Template, it->get<std::string>()};
        if (auto it = j.find("asset"); it != j.end() && it->is_string())
            return {ReferenceName::Asset, it->get<std::string>()};
    }
    Fail("an object path, {\"template\": name}, {\"asset\": name} or null", j);
}
}  // namespace field_detail

void FieldCodec<Color>::Read(const Json& j, Color& v, ReadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        unsigned r, g, b, a = 255;
        int n = 0;
        // The %n count proves the whole string was used: "#12345g" yields three numbers but stops
        // at 6, so it is refused.
        if (s.size() == 7 && std::sscanf(s.c_str(), "#%02x%02x%02x%n", &r, &g, &b, &n) == 3 && n == 7) {
        } else if (s.size() == 9 && std::sscanf(s.c_str(), "#%02x%02x%02x%02x%n", &r, &g, &b, &a, &n) == 4 && n == 9) {
        } else {
            field_detail::Fail("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", j);
        }
        v = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        const glm::vec4 c = field_detail::ReadVector(j, static_cast<int>(j.size()));
        // List channels are passed on as given, not divided by 255 as hex ones are; three entries
        // mean alpha 1.
        v = Color(c.x, c.y, c.z, j.size() == 4 ? c.w : 1.0f);
        return;
    }
    field_detail::Fail("a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a]", j);
}
