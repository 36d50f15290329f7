#pragma once
#include <stdexcept>

namespace Crypto {
/// The cipher layer refused its input (bad padding, a partial final block) or failed inside.
class CipherError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
}  // namespace Crypto
