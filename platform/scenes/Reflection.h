#pragma once
#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/objects/Object.h"

using Json = nlohmann::json;

class GameObject;
class Transform;
class Component;
class DataAsset;

/// A value in a data file that cannot be used. The message says what is wrong with the value;
/// the loader adds the file, object path, component and field.
class DataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A DataError about one field of a component, for checks made once the whole file is read
/// (ValidateLoaded): the loader names the field with the file, object and component.
class FieldError : public DataError {
public:
    FieldError(std::string field, const std::string& message) : DataError(message), field_(std::move(field)) {}
    const std::string& field() const { return field_; }

private:
    std::string field_;
};

/// Whether the editor shows a stored field (both are read from and written to data files).
enum class Visibility { Shown, Hidden };

/// What a field reader needs from the loader: lookups of objects by path in the file being read,
/// of templates and data assets by name, and a way to resolve references once every object of
/// the file exists.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// The object at `path` ("Holder/Anchor") in the file being read, or null.
    virtual GameObject* FindPath(const std::string& path) = 0;
    /// The root of the template `name`, loading it if needed; throws DataError when missing or broken.
    virtual GameObject& Template(const std::string& name) = 0;
    /// The data asset `name`; throws DataError when there is none.
    virtual DataAsset& Asset(const std::string& name) = 0;
    /// Runs `resolve` after every object of the file exists (it may throw DataError).
    virtual void Defer(std::function<void()> resolve) = 0;
};

/// Maps the objects of a template or live hierarchy to their copies while it is instantiated.
/// Pairs are added while the copies are made, then Seal sorts them once for Map: a flat list
/// instead of a table node per copied object.
struct CopyContext {
    std::vector<std::pair<const Object*, Object*>> copies;
    void Add(const Object& original, Object& copy) { copies.emplace_back(&original, &copy); }
    void Seal() { std::sort(copies.begin(), copies.end()); }
    /// The copy of `original` if it lies inside the copied hierarchy, else `original` itself.
    Object* Map(Object* original) const {
        const auto it = std::lower_bound(copies.begin(), copies.end(), original,
                                         [](const auto& entry, const Object* key) { return entry.first < key; });
        return it != copies.end() && it->first == original ? it->second : original;
    }
};

/// Reads, writes and copies one kind of field value. Specialised below for every stored type.
template <class V, class Enable = void>
struct FieldCodec;

/// One stored field of a component or data asset.
struct FieldInfo {
    std::string name;
    std::string type;
    Visibility visibility = Visibility::Shown;
    std::function<void(Object&, const Json&, ReadContext&)> read;
    std::function<void(const Object&, Object&, const CopyContext&)> copy;
    std::function<Json(const Object&)> write;
    /// The component cannot work with the field left empty (a reference not set, an empty list);
    /// validation names such fields, loading accepts them.
    bool required = false;
    /// Whether the field holds something: a reference that is set, a list that is not empty;
    /// every other kind of value counts as set.
    std::function<bool(const Object&)> isSet;
};

namespace field_detail {
template <class V>
bool IsSet(const V&) {
    return true;
}
template <class U>
bool IsSet(const Ref<U>& v) {
    return static_cast<bool>(v);
}
template <class E>
bool IsSet(const std::vector<E>& v) {
    return !v.empty();
}
}  // namespace field_detail

enum class TypeKind { Component, DataAsset };

/// The reflection table of one registered class: its name, fields and factory.
struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Component;
    std::type_index type = typeid(void);
    std::vector<FieldInfo> fields;
    std::function<std::unique_ptr<Object>()> create;

    const FieldInfo* Find(std::string_view field) const;
    /// The values of a newly made instance, as they would be written to a data file.
    Json Defaults() const;
};

/// Builder handed to a class's static Reflect(Fields<T>&).
template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class V, class C>
    Fields& Field(std::string name, V C::*member, Visibility visibility = Visibility::Shown) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the class or a base");
        FieldInfo f;
        f.name = std::move(name);
        f.type = FieldCodec<V>::Name();
        f.visibility = visibility;
        f.read = [member](Object& o, const Json& j, ReadContext& ctx) {
            FieldCodec<V>::Read(j, static_cast<T&>(o).*member, ctx);
        };
        f.copy = [member](const Object& src, Object& dst, const CopyContext& ctx) {
            FieldCodec<V>::Copy(static_cast<const T&>(src).*member, static_cast<T&>(dst).*member, ctx);
        };
        f.write = [member](const Object& o) { return FieldCodec<V>::Write(static_cast<const T&>(o).*member); };
        f.isSet = [member](const Object& o) { return field_detail::IsSet(static_cast<const T&>(o).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    /// Marks the field added last as required (see FieldInfo::required).
    Fields& Required() {
        if (!info_.fields.empty()) info_.fields.back().required = true;
        return *this;
    }
    /// An editor caption shown above the fields that follow; no effect on data.
    Fields& Header(std::string_view) { return *this; }

private:
    TypeInfo& info_;
};

/// Every registered component and data-asset class, by name and by C++ type.
class TypeRegistry {
public:
    template <class T>
    static bool RegisterComponent(const char* name) {
        return Register<T>(name, TypeKind::Component);
    }
    template <class T>
    static bool RegisterDataAsset(const char* name) {
        return Register<T>(name, TypeKind::DataAsset);
    }
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    static std::vector<const TypeInfo*> All();

private:
    template <class T>
    static bool Register(const char* name, TypeKind kind) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->kind = kind;
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Object>(new T()); };
        if constexpr (requires(Fields<T> & f) { T::Reflect(f); }) {
            Fields<T> fields(*info);
            T::Reflect(fields);
        }
        return Add(std::move(info));
    }
    static bool Add(std::unique_ptr<TypeInfo> info);
};

/// Registers a component class for data files and instantiation; put it in the class's .cpp.
#define BALLCHAIN_COMPONENT(Type) \
    [[maybe_unused]] static const bool ballchain_registered_##Type = TypeRegistry::RegisterComponent<Type>(#Type)
/// Registers a data-asset class; put it in the class's .cpp.
#define BALLCHAIN_DATA_ASSET(Type) \
    [[maybe_unused]] static const bool ballchain_registered_##Type = TypeRegistry::RegisterDataAsset<Type>(#Type)

// ---- enumerations ---------------------------------------------------------------------------

/// Specialise to store an enumeration by name: static constexpr std::pair<const char*, E> names[].
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names;
};

#include "platform/scenes/FieldCodecs.inl"
