/*
 * Sorts a pass's mesh copies into contiguous ranges by counting. Add records the copies and their
 * runs, Build sizes the batches from the runs and then copies each run into place, and Clear
 * empties the lists for the next round.
 */
#include "platform/gl/InstanceBatches.h"

void InstanceBatches::Clear() {
    added_.clear();
    ordered_.clear();
    runs_.clear();
    batches_.clear();
}

void InstanceBatches::Add(const void* mesh, const MeshInstance& instance) {
    if (!runs_.empty() && runs_.back().mesh == mesh)
        ++runs_.back().count;
    else
        runs_.push_back({mesh, static_cast<int>(added_.size()), 1});
    added_.push_back(instance);
}

void InstanceBatches::Build(bool grouped) {
    batches_.clear();
    batchOfRun_.clear();
    for (const Batch& run : runs_) {
        int into = -1;
        // Meshes are few next to copies, and copies of one mesh tend to come together: a plain
        // search over the batches made so far is cheap.
        if (grouped)
            for (std::size_t b = 0; b < batches_.size() && into < 0; ++b)
                if (batches_[b].mesh == run.mesh) into = static_cast<int>(b);
        // Ungrouped, the search is skipped and `into` stays -1, so each run opens its own batch.
        if (into < 0) {
            into = static_cast<int>(batches_.size());
            batches_.push_back({run.mesh, 0, 0});
        }
        batches_[static_cast<std::size_t>(into)].count += run.count;
        batchOfRun_.push_back(into);
    }
    cursor_.resize(batches_.size());
    int first = 0;
    for (std::size_t b = 0; b < batches_.size(); ++b) {
        // Grouped runs A2 B1 A3 give A first 0, count 5, and B first 5, count 1. A's cursor stands
        // at 2 after its first run, where the last three copies then go.
        batches_[b].first = cursor_[b] = first;
        first += batches_[b].count;
    }
    ordered_.resize(added_.size());
    for (std::size_t r = 0; r < runs_.size(); ++r) {
        int& at = cursor_[static_cast<std::size_t>(batchOfRun_[r])];
        for (int i = 0; i < runs_[r].count; ++i)
            ordered_[static_cast<std::size_t>(at++)] = added_[static_cast<std::size_t>(runs_[r].first + i)];
    }
}
