// The save file reader over arbitrary bytes: every input is either read back or refused with one
// of the format's own failures; nothing else may escape, crash or leak.
#include <cstddef>
#include <cstdint>

#include "FuzzScratch.h"
#include "persistence/CryptoHelpException.h"
#include "persistence/Encryption.h"
#include "platform/crypto/CipherError.h"
#include "platform/files/BinaryReader.h"
#include "platform/files/Files.h"

using MorvGames::SaveSystem::CryptoHelpException;
using MorvGames::SaveSystem::Encryption;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto in = Fuzz::Scratch() / "stored";
    const auto out = Fuzz::Scratch() / "plain";
    Fuzz::WriteFile(in, Fuzz::Text(data, size));
    try {
        Encryption::DecryptFile(in, out, "fuzzing password");
    } catch (const CryptoHelpException&) {
    } catch (const Crypto::CipherError&) {
    } catch (const EndOfDataError&) {
    }
    return 0;
}
