#pragma once

/// Vibrations in the browser: the page's vibration call (phones; desktop browsers have none and
/// ignore it). Attach once at start.
namespace WebVibration {
void Attach();
}
