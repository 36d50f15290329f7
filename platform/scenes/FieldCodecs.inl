// Field codecs for Reflection.h: how each stored type is read from JSON, written and copied.
#pragma once
#include <cmath>
#include <limits>

#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/DataAsset.h"

namespace field_detail {
[[noreturn]] void Fail(const std::string& expected, const Json& got);
std::string Describe(const Json& value);
float ReadFloat(const Json& j);
glm::vec4 ReadVector(const Json& j, int size);
}  // namespace field_detail

template <class V>
struct FieldCodecBase {
    static void Copy(const V& src, V& dst, const CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> : FieldCodecBase<bool> {
    static const char* Name() { return "bool"; }
    static void Read(const Json& j, bool& v, ReadContext&) {
        if (!j.is_boolean()) field_detail::Fail("true or false", j);
        v = j.get<bool>();
    }
    static Json Write(const bool& v) { return v; }
};

template <>
struct FieldCodec<int> : FieldCodecBase<int> {
    static const char* Name() { return "int"; }
    static void Read(const Json& j, int& v, ReadContext&) {
        if (j.is_number_integer()) {
            const auto wide = j.get<long long>();
            if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
                field_detail::Fail("a 32-bit integer", j);
            v = static_cast<int>(wide);
            return;
        }
        if (j.is_number_float()) {
            const double d = j.get<double>();
            if (d == std::floor(d) && std::abs(d) < 2147483648.0) {
                v = static_cast<int>(d);
                return;
            }
        }
        field_detail::Fail("an integer", j);
    }
    static Json Write(const int& v) { return v; }
};

template <>
struct FieldCodec<float> : FieldCodecBase<float> {
    static const char* Name() { return "float"; }
    static void Read(const Json& j, float& v, ReadContext&) { v = field_detail::ReadFloat(j); }
    static Json Write(const float& v) {
        if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
        return static_cast<double>(v);
    }
};

template <>
struct FieldCodec<double> : FieldCodecBase<double> {
    static const char* Name() { return "double"; }
    static void Read(const Json& j, double& v, ReadContext&) {
        if (!j.is_number()) field_detail::Fail("a number", j);
        v = j.get<double>();
    }
    static Json Write(const double& v) { return v; }
};

template <>
struct FieldCodec<std::string> : FieldCodecBase<std::string> {
    static const char* Name() { return "string"; }
    static void Read(const Json& j, std::string& v, ReadContext&) {
        if (!j.is_string()) field_detail::Fail("a string", j);
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v) { return v; }
};

template <>
struct FieldCodec<glm::vec2> : FieldCodecBase<glm::vec2> {
    static const char* Name() { return "vector2"; }
    static void Read(const Json& j, glm::vec2& v, ReadContext&) { v = glm::vec2(field_detail::ReadVector(j, 2)); }
    static Json Write(const glm::vec2& v) { return Json::array({v.x, v.y}); }
};

template <>
struct FieldCodec<glm::vec3> : FieldCodecBase<glm::vec3> {
    static const char* Name() { return "vector3"; }
    static void Read(const Json& j, glm::vec3& v, ReadContext&) { v = glm::vec3(field_detail::ReadVector(j, 3)); }
    static Json Write(const glm::vec3& v) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct FieldCodec<glm::vec4> : FieldCodecBase<glm::vec4> {
    static const char* Name() { return "vector4"; }
    static void Read(const Json& j, glm::vec4& v, ReadContext&) { v = field_detail::ReadVector(j, 4); }
    static Json Write(const glm::vec4& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

/// Rotations are stored as Euler angles in degrees: [x, y, z].
template <>
struct FieldCodec<glm::quat> : FieldCodecBase<glm::quat> {
    static const char* Name() { return "rotation"; }
    static void Read(const Json& j, glm::quat& v, ReadContext&) {
        v = Math::Euler(glm::vec3(field_detail::ReadVector(j, 3)));
    }
    static Json Write(const glm::quat& v) {
        const glm::vec3 e = Math::EulerAngles(v);
        return Json::array({e.x, e.y, e.z});
    }
};

/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : FieldCodecBase<Color> {
    static const char* Name() { return "color"; }
    static void Read(const Json& j, Color& v, ReadContext& ctx);
    static Json Write(const Color& v) { return Json::array({v.r, v.g, v.b, v.a}); }
};

template <NamedEnum E>
struct FieldCodec<E> : FieldCodecBase<E> {
    static const char* Name() { return "enum"; }
    static void Read(const Json& j, E& v, ReadContext&) {
        if (j.is_string()) {
            for (const auto& [name, value] : EnumNames<E>::names)
                if (j.get<std::string>() == name) {
                    v = value;
                    return;
                }
        } else if (j.is_number_integer()) {
            for (const auto& [name, value] : EnumNames<E>::names)
                if (j.get<long long>() == static_cast<long long>(value)) {
                    v = value;
                    return;
                }
        }
        std::string expected = "one of";
        for (const auto& [name, value] : EnumNames<E>::names) expected += std::string(" ") + name;
        field_detail::Fail(expected, j);
    }
    static Json Write(const E& v) {
        for (const auto& [name, value] : EnumNames<E>::names)
            if (value == v) return name;
        return static_cast<long long>(v);
    }
};

template <class V>
struct FieldCodec<std::vector<V>> {
    static const char* Name() { return "list"; }
    static void Read(const Json& j, std::vector<V>& v, ReadContext& ctx) {
        if (!j.is_array()) field_detail::Fail("a list", j);
        v.clear();
        v.resize(j.size());  // sized first: deferred references keep pointing at their element
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<V>::Read(j[i], v[i], ctx);
            } catch (const DataError& e) {
                throw DataError("element " + std::to_string(i) + ": " + e.what());
            }
        }
    }
    static Json Write(const std::vector<V>& v) {
        Json out = Json::array();
        for (const V& e : v) out.push_back(FieldCodec<V>::Write(e));
        return out;
    }
    static void Copy(const std::vector<V>& src, std::vector<V>& dst, const CopyContext& ctx) {
        dst.resize(src.size());
        for (std::size_t i = 0; i < src.size(); ++i) FieldCodec<V>::Copy(src[i], dst[i], ctx);
    }
};

namespace field_detail {
/// How a stored reference names its target: a path in the same file, a template or a data asset.
struct ReferenceName {
    enum Kind { Path, Template, Asset } kind;
    std::string name;
};
ReferenceName ParseReference(const Json& j);
std::string Quote(const std::string& s);
}  // namespace field_detail

/// References: a string path to an object of the same file ("Holder/Anchor", "" for the file's
/// root object), {"template": "Ball"}, or {"asset": "AnchorData"}; null for none. A reference to
/// a component type picks that object's first component of the type.
template <class T>
struct FieldCodec<Ref<T>> {
    static const char* Name() { return "reference"; }
    static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        v.reset();
        if (j.is_null()) return;
        auto ref = field_detail::ParseReference(j);
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            if (ref.kind == field_detail::ReferenceName::Template)
                throw DataError("expected a data asset, got a template");
            DataAsset& asset = ctx.Asset(ref.name);
            T* typed = dynamic_cast<T*>(&asset);
            if (!typed) throw DataError("data asset " + field_detail::Quote(ref.name) + " is not of the expected type");
            v = typed;
        } else {
            if (ref.kind == field_detail::ReferenceName::Asset)
                throw DataError("expected a scene object, got a data asset");
            if (ref.kind == field_detail::ReferenceName::Template) {
                v = Pick(ctx.Template(ref.name), "template " + field_detail::Quote(ref.name));
                return;
            }
            Ref<T>* target = &v;
            std::string path = ref.name;
            ctx.Defer([target, path, &ctx] {
                GameObject* found = ctx.FindPath(path);
                if (!found) throw DataError("no object at path " + field_detail::Quote(path));
                *target = Pick(*found, "object " + field_detail::Quote(path));
            });
        }
    }
    static Json Write(const Ref<T>& v) {
        T* target = v.get();
        if (!target) return nullptr;
        if constexpr (std::is_base_of_v<DataAsset, T>) {
            return Json{{"asset", target->name()}};
        } else if constexpr (std::is_same_v<T, GameObject>) {
            return target->path();
        } else {
            return target->gameObject().path();
        }
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const CopyContext& ctx) {
        T* target = src.get();
        dst = target ? static_cast<T*>(ctx.Map(target)) : nullptr;
    }

private:
    static T* Pick(GameObject& object, const std::string& what) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return &object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            return &object.transform();
        } else {
            T* component = object.GetComponent<T>();
            if (!component) throw DataError(what + " has no component of the referenced type");
            return component;
        }
    }
};
