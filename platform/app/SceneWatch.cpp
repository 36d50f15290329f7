/*
 * Compares the modification times of the active scene's files with remembered ones and reloads the
 * scene when one differs. Poll drives everything: it limits how often the disk is looked at, takes
 * a new baseline through Watch when the scene or run has changed, and otherwise lets the result of
 * AssetDatabase::Refresh decide between showing problems and loading.
 */
#include "platform/app/SceneWatch.h"

#include "platform/Log.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneManager.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/text/UIText.h"

namespace fs = std::filesystem;

namespace {
// A file that cannot be read gets the smallest time instead of an exception, so its vanishing
// counts as one change and its return as another.
fs::file_time_type Stamp(const fs::path& file) {
    std::error_code ec;
    const fs::file_time_type t = fs::last_write_time(file, ec);
    return ec ? fs::file_time_type::min() : t;
}
}  // namespace

SceneWatch::~SceneWatch() = default;

std::vector<fs::path> SceneWatch::files() const {
    std::vector<fs::path> out;
    for (const auto& [file, stamp] : stamps_) out.push_back(file);
    return out;
}

void SceneWatch::Watch(int buildIndex) {
    scene_ = buildIndex;
    run_ = Engine::runNumber();
    stamps_.clear();
    for (const fs::path& file : AssetDatabase::FilesOfScene(buildIndex)) stamps_[file] = Stamp(file);
}

void SceneWatch::Poll(double realSeconds) {
    sinceLook_ += realSeconds;
    if (sinceLook_ < period_) return;
    // Starting again from zero, not subtracting the period, means a long frame causes one look and
    // no run of catch-up looks.
    sinceLook_ = 0.0;
    const int active = Engine::ActiveScene().buildIndex();
    if (active < 0) return;
    // A scene entered by other means is only given a baseline; edits made before this moment cause
    // no reload.
    if (active != scene_ || run_ != Engine::runNumber()) {
        Watch(active);
        return;
    }
    bool changed = false;
    for (auto& [file, stamp] : stamps_) {
        const fs::file_time_type now = Stamp(file);
        if (now != stamp) {
            // The new time is kept before the check, so a refused scene is not checked again until
            // a file changes once more. The loop goes on after a hit, so files saved together
            // cause one reload.
            stamp = now;
            changed = true;
        }
    }
    if (!changed) return;

    problems_ = AssetDatabase::Refresh(active);
    if (!problems_.empty()) {
        std::string text = "The level was not reloaded: " + std::to_string(problems_.size()) + " problem(s)";
        Log::Error("watch: " + AssetDatabase::BuildList()[static_cast<std::size_t>(active)] +
                   " was not reloaded, it would be refused:");
        for (const std::string& p : problems_) {
            Log::Error("  " + p);
            text += "\n" + p;
        }
        Show(text);
        return;
    }
    Show("");
    ++reloads_;
    Log::Info("watch: reloading " + AssetDatabase::BuildList()[static_cast<std::size_t>(active)]);
    SceneManager::LoadScene(active);
    Watch(active);  // a template or data asset may have been added to the scene or taken out
}

void SceneWatch::Show(const std::string& text) {
    if (text.empty()) {
        if (overlay_) overlay_->SetActive(false);
        return;
    }
    // Made on the first problem and kept across scene loads, so later problems reuse it. If it
    // cannot be made, Poll has already logged the problems.
    if (!overlay_) {
        try {
            GameObject& overlay = Instantiate(AssetDatabase::Template("WatchProblems"));
            DontDestroyOnLoad(overlay);
            overlay_ = &overlay;
        } catch (const std::exception& e) {
            Log::Error(std::string("watch: cannot show the problems on the screen: ") + e.what());
            return;
        }
    }
    overlay_->SetActive(true);
    if (UIText* label = overlay_->GetComponentInChildren<UIText>()) label->setText(text);
}
