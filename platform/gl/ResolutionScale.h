#pragma once

/// The share of the screen's resolution the 3D scene is drawn at, chosen from the frame times
/// so a device that cannot fill its screen in a frame's time keeps its frame rate; the
/// interface is drawn at the full resolution whatever this says. Never below kMinimum.
///
/// Frames are judged in runs of kWindow by their mean without the longest and the shortest,
/// so a lone long frame (a scene load, a hidden window) moves nothing, and frames that come in
/// bursts (two at once, then a long wait) count at the rate they come. A run slower than the
/// period lowers the scale at once by as much as its cost says (pixels cost in proportion to
/// the scale squared); runs that keep the period try a step up now and then, and a step that
/// costs the period is taken back and tried again only after twice as long.
class ResolutionScale {
public:
    static constexpr float kMinimum = 0.5f;
    /// Frames averaged for one decision.
    static constexpr int kWindow = 12;
    /// Frames on time before the first step up is tried.
    static constexpr int kFirstProbe = 120;

    /// Holds the scale at `scale` (clamped to kMinimum..1), whatever the frames take: a fixed
    /// choice (--resolution-scale, screenshots).
    void Fix(float scale);
    /// Lets the frame times choose again, from `from` (clamped to kMinimum..1): frames on time
    /// try steps up from there as from any lowered scale.
    void Adapt(float from = 1.0f);
    bool fixed() const { return fixed_; }

    /// After a drawn frame: `frameSeconds` from the previous drawn frame to this one, `period`
    /// the time a frame has at the rate aimed at. Returns whether the scale changed.
    bool FrameDone(double frameSeconds, double period);
    float scale() const { return scale_; }

private:
    void Change(float to);

    float scale_ = 1.0f;
    bool fixed_ = false;
    double loads_[kWindow] = {};  // frame time / period of the run so far
    int counted_ = 0;
    int onTime_ = 0;  // frames on time since the last change
    int probeAfter_ = kFirstProbe;
    float probedFrom_ = 0.0f;  // the scale a step up left, while it is on trial (0: none)
};
