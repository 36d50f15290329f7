// Save-file encryption against the openssl command on the same 256 MiB file, in the same run.
// Prints each benchmark's median and its ratio to the matching openssl figure. Runs once with the
// files on disk (BALLCHAIN_BENCH_DIR, default the system's temporary folder), where EncryptFile's
// crash-safe replace waits for the disk, and once in /dev/shm, where flushing costs nothing.
//   build/release/bench/bench_save_crypto [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "persistence/Encryption.h"
#include "persistence/Resource.h"
#include "platform/Log.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/files/Files.h"
#include "platform/loop/Application.h"

using MorvGames::SaveSystem::Encryption;
namespace fs = std::filesystem;

namespace {
constexpr std::size_t kFileBytes = 256u << 20;
constexpr const char* kPassword = "Tulk$-WXBNp42:~&83{K}T8Y4=6MV?*TDh5r2QHWZNBQ";
// Fixed key and vector for the openssl command: its speed does not depend on them.
const std::string kKeyHex(64, '7');
const std::string kIvHex(32, '3');

struct Workspace {
    fs::path dir;
    fs::path plain, stored, restored, toolCipher, toolPlain;

    explicit Workspace(const fs::path& parent) : dir(parent / "ballchain-bench-save") {
        fs::create_directories(dir);
        plain = dir / "plain", stored = dir / "stored", restored = dir / "restored";
        toolCipher = dir / "tool-cipher", toolPlain = dir / "tool-plain";
        std::string bytes(kFileBytes, '\0');
        Crypto::RandomBytes({reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()});
        Files::WriteAtomically(plain, bytes);
        Encryption::EncryptFile(plain, stored, kPassword);
        Openssl("enc -aes-256-cbc" + Key() + InOut(plain, toolCipher));
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    static std::string Key() { return " -K " + kKeyHex + " -iv " + kIvHex; }
    static std::string InOut(const fs::path& in, const fs::path& out) {
        return " -in '" + in.string() + "' -out '" + out.string() + "'";
    }
    static void Openssl(const std::string& args) {
        std::string command = "openssl " + args + " >/dev/null";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    }
};

void CountBytes(benchmark::State& state) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(kFileBytes));
}

// The benchmarks of one folder; `where` names it in the results.
void RegisterFor(const std::string& where, Workspace& w) {
    auto add = [&](const std::string& name, std::function<void(benchmark::State&)> body) {
        benchmark::RegisterBenchmark((name + "/" + where).c_str(),
                                     [body](benchmark::State& state) {
                                         for (auto _ : state) body(state);
                                         CountBytes(state);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(9)
            ->ReportAggregatesOnly(true);
    };
    Workspace* ws = &w;
    add("OpensslEncrypt",
        [ws](auto&) { ws->Openssl("enc -aes-256-cbc" + ws->Key() + ws->InOut(ws->plain, ws->toolCipher)); });
    add("EncryptFile", [ws](auto&) { Encryption::EncryptFile(ws->plain, ws->stored, kPassword); });
    // openssl enc with its output flushed to disk, as EncryptFile's crash-safe replace does.
    add("OpensslEncryptSync", [ws](benchmark::State& state) {
        ws->Openssl("enc -aes-256-cbc" + ws->Key() + ws->InOut(ws->plain, ws->toolCipher));
        if (std::system(("sync '" + ws->toolCipher.string() + "'").c_str()) != 0) state.SkipWithError("sync failed");
    });
    add("OpensslDecrypt",
        [ws](auto&) { ws->Openssl("enc -d -aes-256-cbc" + ws->Key() + ws->InOut(ws->toolCipher, ws->toolPlain)); });
    add("DecryptFile", [ws](auto&) { Encryption::DecryptFile(ws->stored, ws->restored, kPassword); });
    add("OpensslSha256", [ws](auto&) { ws->Openssl("dgst -sha256 '" + ws->plain.string() + "'"); });
}

// One write of a Resource: the 4-byte record written, encrypted into its 96-byte file and put
// in place crash-safely (two flushes to disk and a rename).
void RegisterResourceSave(const std::string& where, const fs::path& folder) {
    benchmark::RegisterBenchmark(("ResourceSave/" + where).c_str(),
                                 [folder](benchmark::State& state) {
                                     Application::SetPersistentDataPath(folder);
                                     MorvGames::SaveSystem::Resource coins;
                                     coins.setName("Coins");
                                     coins.Enable();
                                     std::int32_t amount = 0;
                                     for (auto _ : state) coins.SetAmount(++amount);
                                     coins.RemoveStoredFile();
                                 })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(9)
        ->ReportAggregatesOnly(true);
}

// Keeps the medians and prints each figure against its reference at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nmedians and ratios (below 1.10 meets a 10 %% target):\n");
        for (const char* where : {"/disk", "/memory"}) {
            Ratio("EncryptFile", "OpensslEncrypt", where);
            Ratio("EncryptFile", "OpensslEncryptSync", where);
            Ratio("DecryptFile", "OpensslDecrypt", where);
            Ratio("DecryptFile", "OpensslSha256", where);
        }
        for (const char* where : {"/disk", "/memory"}) {
            std::string name = std::string("ResourceSave") + where;
            if (medians_.count(name)) std::printf("  %-20s %8.0f us per save\n", name.c_str(), medians_[name]);
        }
    }

private:
    void Ratio(std::string ours, std::string reference, const std::string& where) {
        ours += where, reference += where;
        if (!medians_.count(ours) || !medians_.count(reference)) return;
        std::printf("  %-20s %8.1f ms / %-26s %8.1f ms = %.3f\n", ours.c_str(), medians_[ours], reference.c_str(),
                    medians_[reference], medians_[ours] / medians_[reference]);
    }
    std::map<std::string, double> medians_;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    const char* chosen = std::getenv("BALLCHAIN_BENCH_DIR");
    Workspace disk(chosen ? fs::path(chosen) : fs::temp_directory_path());
    RegisterFor("disk", disk);
    // Memory-backed files make flushing free, which leaves the cipher and digest work alone.
    std::optional<Workspace> memory;
    if (fs::is_directory("/dev/shm")) RegisterFor("memory", memory.emplace("/dev/shm"));
    Log::SetEcho(false);  // every save logs a line
    RegisterResourceSave("disk", disk.dir);
    if (memory) RegisterResourceSave("memory", memory->dir);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
