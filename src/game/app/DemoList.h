#pragma once
#include <optional>
#include <string>
#include <vector>

/// The template's demonstration scenes: a build list of their own (demos.json in the asset
/// folder), each played by its name, the scene file's name without folder and extension
/// ("swipe-lanes").
namespace DemoList {
inline constexpr const char* kFile = "demos.json";

/// The name `--demo NAME` plays the scene at `scenePath` by.
std::string NameOf(const std::string& scenePath);
/// Reads the list's scene paths. Refuses, saying why, a list the build list reader refuses and
/// one where a demo has no name or shares it with another: such a demo could not be chosen.
bool Read(std::vector<std::string>& scenePaths, std::string& error);
/// Checks scene paths read from the list as Read does; the problem, or "" when there is none.
std::string ProblemOf(const std::vector<std::string>& scenePaths);
/// The build index of the demo named `name` in `scenePaths`, or nothing.
std::optional<int> Find(const std::vector<std::string>& scenePaths, const std::string& name);
}  // namespace DemoList
