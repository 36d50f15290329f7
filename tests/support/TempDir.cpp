/*
 * Makes a uniquely named temporary folder and deletes it with its contents at the end.
 */
#include "support/TempDir.h"

#include <unistd.h>
#include <atomic>
#include <random>
#include <string>

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path() / ("ballchain-test-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter++) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // Passing an error_code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}
