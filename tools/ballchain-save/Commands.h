#pragma once
#include <string>
#include <vector>

// The tool's commands; each returns the process exit code.
namespace SaveTool {
int List(const std::vector<std::string>& args);
int Show(const std::vector<std::string>& args);
int Verify(const std::vector<std::string>& args);
int Encrypt(const std::vector<std::string>& args);
int Decrypt(const std::vector<std::string>& args);
}  // namespace SaveTool
