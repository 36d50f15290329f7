/*
 * Turns a captured exception into one line of text by rethrowing it and letting the handler for
 * its type choose the prefix.
 */
#include "Failure.h"

#include "persistence/CryptoHelpException.h"
#include "platform/crypto/CipherError.h"
#include "platform/files/BinaryReader.h"
#include "platform/files/Files.h"

namespace SaveTool {
std::string DescribeFailure(const std::exception_ptr& failure) {
    try {
        // The pointer must not be null. Handlers are tried in order, so std::exception stays last;
        // earlier, it would catch derived types and lose their prefix.
        std::rethrow_exception(failure);
    } catch (const MorvGames::SaveSystem::CryptoHelpException& e) {
        return e.what();
    } catch (const MorvGames::SaveSystem::RecordTooLongError& e) {
        return std::string("too long: ") + e.what();
    } catch (const Crypto::CipherError& e) {
        return std::string("cipher failure: ") + e.what();
    } catch (const EndOfDataError& e) {
        return std::string("too short: ") + e.what();
    } catch (const FileError& e) {
        return std::string("file failure: ") + e.what();
    } catch (const std::exception& e) {
        return e.what();
    }
}
}  // namespace SaveTool
