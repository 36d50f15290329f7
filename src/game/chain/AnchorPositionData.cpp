#include "chain/AnchorPositionData.h"

#include <algorithm>
#include <stdexcept>

#include "platform/Random.h"

BALLCHAIN_DATA_ASSET(AnchorPositionData);

void AnchorPositionData::Reflect(Fields<AnchorPositionData>& f) {
    f.Field("configurableJoints", &AnchorPositionData::configurableJoints)
        .Field("savedAnchorPositions", &AnchorPositionData::savedAnchorPositions)
        .Field("_currentIndex", &AnchorPositionData::_currentIndex);
}

// A stored index below 0 would hand out an anchor before the first one.
void AnchorPositionData::OnEnable() { SetCurrentIndex(_currentIndex); }

void AnchorPositionData::SetCurrentIndex(int value) { _currentIndex = std::max(value, 0); }

glm::vec3 AnchorPositionData::GetRandomAnchorPosition() {
    const int n = static_cast<int>(savedAnchorPositions.size());
    // Without this a random draw from an empty range would index past the end.
    if (n == 0) throw std::runtime_error("anchor data '" + name() + "' holds no saved anchor positions");
    if (_currentIndex < n - 1) return savedAnchorPositions[static_cast<std::size_t>(++_currentIndex)];
    return savedAnchorPositions[static_cast<std::size_t>(Random::Range(0, n))];
}

void AnchorPositionData::SaveData() {
    savedAnchorPositions.assign(configurableJoints.size(), glm::vec3(0.0f));
    for (std::size_t i = 0; i < configurableJoints.size(); ++i)
        savedAnchorPositions[i] = configurableJoints[i]->connectedAnchor();
}
