#pragma once
#include <string>

class AnchorPositionData;

/// Authoring step for anchor data: loads the reference chain scene at `scenePath` (relative to
/// the asset folder), lets one physics step configure the connected anchors of its balls' joints,
/// hands those joints, in scene order, to `data` and runs its SaveData. Returns false with
/// `error` set when the scene cannot be loaded or holds no ball.
bool CaptureAnchors(const std::string& scenePath, AnchorPositionData& data, std::string& error);
