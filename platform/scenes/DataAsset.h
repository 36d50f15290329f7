#pragma once
#include <string>

#include "platform/objects/Object.h"

/// An editor-made data object shared by every scene: loaded once per run from a JSON file in
/// assets/data/ ({"type": "AnchorPositionData", "name": "...", fields...}), then enabled once.
/// Classes register with BALLCHAIN_DATA_ASSET(Type) and list their stored fields in Reflect.
class DataAsset : public Object {
public:
    ~DataAsset() override = default;

    /// The file the asset was loaded from ("" for one made in code).
    const std::string& sourceFile() const { return sourceFile_; }

    /// Called once after the asset's fields have been read (and for assets made in code, when
    /// the maker calls Enable()).
    virtual void OnEnable() {}
    virtual void OnDisable() {}

    /// Runs OnEnable once; later calls do nothing. Failures are logged, never thrown.
    void Enable();
    bool isEnabled() const { return enabled_; }

protected:
    DataAsset() = default;

private:
    friend class AssetDatabase;
    std::string sourceFile_;
    bool enabled_ = false;
};
