#pragma once
#include <exception>
#include <string>

namespace SaveTool {
/// What a failed decryption says, as a player's file would report it: the format's own message
/// ("File destroyed", "File size mismatch") or the kind and text of the underlying failure.
std::string DescribeFailure(const std::exception_ptr& failure);
}  // namespace SaveTool
