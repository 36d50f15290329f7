#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"
#include "support/TempDir.h"

/// A fresh engine with an asset folder of its own; tests write the files they need.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        AssetDatabase::SetRoot(assets_.path());
    }
    void TearDown() override {
        Engine::Reset();
        AssetDatabase::Clear();
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto path = assets_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    TempDir assets_;
};
