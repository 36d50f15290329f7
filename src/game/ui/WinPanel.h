#pragma once
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"

/// What the win panel says about the run, on the panel's own object: when the screen manager
/// shows the panel, the ribbon names the level ("LEVEL 7 CLEAR!"), the stars count how the run
/// went (one to three, from the share of the chain's balls that reached the end zone, as the
/// ball counter tallied it) and fill in one after another, and the message and the detail line
/// fit the result ("Great run!", "9 of 11 balls made it").
class WinPanel final : public Component {
public:
    static void Reflect(Fields<WinPanel>& f);
    void ValidateLoaded() const override;

    /// Stars for a run that brought `keptShare` (0..1) of its balls to the end zone: three from
    /// `threeStars`, two from `twoStars`, else one (a won level earns at least one).
    static int StarsFor(float keptShare, float twoStars, float threeStars);
    /// The stars of the run on show (0 before the panel has shown).
    int stars() const { return _stars; }

protected:
    void OnEnable() override;

private:
    void FillStars();

    Ref<TextLabel> _title;
    Ref<TextLabel> _message;
    Ref<TextLabel> _detail;
    std::vector<Ref<Transform>> _starFills;  // the gold of each star, left to right, scale 0 when empty
    float _twoStars = 0.4f;
    float _threeStars = 0.65f;
    float _firstStarDelay = 0.7f;  // s after the panel starts to slide in
    float _starInterval = 0.3f;    // s between two stars
    int _stars = 0;
};
