#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/scenes/AssetDatabase.h"
#include "support/TempDir.h"

/// A data folder and an asset folder of their own for each test, and ways to look at the files.
class SaveableFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes assets/data/<name>.json and loads the data assets, as a run of the game does.
    void WriteAssetFile(const std::string& name, const std::string& fieldsJson, const std::string& type);
    /// Forgets the loaded assets and loads them again from their files: the next run.
    void NextRun();
    template <class T>
    T& Asset(const std::string& name) {
        T* asset = AssetDatabase::Find<T>(name);
        if (!asset) throw std::runtime_error("no asset " + name);
        return *asset;
    }

    /// The stored file of an asset named `name`, under the current password.
    std::filesystem::path StoredFile(const std::string& name) const;
    /// The record in that file, read with the format's own reader; nullopt when there is none.
    std::optional<std::int32_t> StoredValue(const std::string& name) const;
    /// Every file name in the data folder.
    std::vector<std::string> DataFiles() const;

    TempDir data;
    TempDir assets;
};
