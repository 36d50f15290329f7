#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/scenes/internal/AssetSource.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/scenes/"
#endif
// Engine-internal: what a scene file's builder asks of the asset database, so that the builder
// and the database do not include each other.
#include <string>

class DataAsset;
class GameObject;

/// The templates and data assets a scene or template file may name.
class AssetSource {
public:
    /// The template called `name`, loaded on first use; throws DataError when there is none.
    virtual GameObject& Template(const std::string& name) = 0;
    /// The data asset called `name`, or null.
    virtual DataAsset* FindAsset(const std::string& name) = 0;

protected:
    ~AssetSource() = default;
};

/// The asset database of the running engine as an AssetSource.
AssetSource& DatabaseAssets();
