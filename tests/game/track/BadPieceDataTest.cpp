// Track pieces and end zones that a level file leaves incomplete are refused before the level
// runs, naming the file, object, component and field.
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "support/PieceFixture.h"

namespace {
struct BadPiece {
    // A single object without the list around it; the test adds the brackets.
    const char* object;  // one scene object, as JSON
    // Looked for as part of the log, so the message may hold more text before and after it.
    const char* expected;
};

// Rows break one thing and supply what would otherwise be reported first: the first hole has its
// text but no cover, the second a cover but no text. Shares of 150 and -1 lie on either side of
// the range. For the peg board, the missing reference that gets named changes with `_range`: the
// camera at 0, the stick template at 3. Infinity and NaN are written as strings because JSON has
// no numbers for them.
const BadPiece kBadPieces[] = {
    {R"({"name": "Hole", "children": [{"name": "L", "components": [{"type": "TextLabel"}]}],
         "components": [{"type": "EndGameHole", "scoreText": "Hole/L"}]})",
     "object 'Hole', component 'EndGameHole', field '_cover'"},
    {R"({"name": "Hole", "children": [{"name": "Lid"}], "components": [{"type": "EndGameHole", "_cover": "Hole/Lid"}]})",
     "object 'Hole', component 'EndGameHole', field 'scoreText'"},
    {R"({"name": "Zone", "components": [{"type": "EndGameController", "_coverPercent": 150}]})",
     "object 'Zone', component 'EndGameController', field '_coverPercent'"},
    {R"({"name": "Zone", "components": [{"type": "EndGameController", "_coverPercent": -1}]})",
     "object 'Zone', component 'EndGameController', field '_coverPercent'"},
    {R"({"name": "Gate", "components": [{"type": "BallAugmenter", "_ballAmountToAdd": 3}]})",
     "object 'Gate', component 'BallAugmenter', field '_ballCountText'"},
    {R"({"name": "Zone", "components": [{"type": "HoldToSpeed"}]})",
     "object 'Zone', component 'HoldToSpeed', field '_objectToShow'"},
    {R"({"name": "Zone", "components": [{"type": "ReleaseToStop"}]})",
     "object 'Zone', component 'ReleaseToStop', field '_objectToShow'"},
    {R"({"name": "Root", "components": [{"type": "RootEdgeController"}]})",
     "object 'Root', component 'RootEdgeController', field 'playerPathFollower'"},
    {R"({"name": "Edge", "components": [{"type": "EdgeController", "_rootSize": 3}]})",
     "object 'Edge', component 'EdgeController', field '_testSphere'"},
    {R"({"name": "Edge", "children": [{"name": "Bare"}],
         "components": [{"type": "EdgeController", "_rootSize": 3, "_testSphere": "Edge/Bare"}]})",
     "object 'Edge', component 'EdgeController', field '_testSphere': the root template needs a SplinePositioner"},
    {R"({"name": "Board", "components": [{"type": "EndGamePlinko", "_range": 0}]})",
     "object 'Board', component 'EndGamePlinko', field '_transitionCam'"},
    {R"({"name": "Board", "components": [{"type": "EndGamePlinko", "_range": 3}]})",
     "object 'Board', component 'EndGamePlinko', field '_stickTemplate'"},
    {R"({"name": "Hole", "components": [{"type": "PlinkoHole", "_multiplier": 2}]})",
     "object 'Hole', component 'PlinkoHole', field '_multiplierText'"},
    {R"({"name": "Arm", "components": [{"type": "PeriodicMotion", "period": 0}]})",
     "object 'Arm', component 'PeriodicMotion', field 'period'"},
    {R"({"name": "Arm", "components": [{"type": "PeriodicMotion", "mode": "Slide", "amplitude": -1}]})",
     "object 'Arm', component 'PeriodicMotion', field 'amplitude'"},
    {R"({"name": "Arm", "components": [{"type": "PeriodicMotion", "amplitude": "Infinity"}]})",
     "object 'Arm', component 'PeriodicMotion', field 'amplitude'"},
    {R"({"name": "Arm", "components": [{"type": "PeriodicMotion", "period": "NaN"}]})",
     "object 'Arm', component 'PeriodicMotion', field 'period'"},
    {R"({"name": "Arm", "components": [{"type": "PeriodicMotion", "axis": [0, 0, 0]}]})",
     "object 'Arm', component 'PeriodicMotion', field 'axis'"},
};
}  // namespace

TEST(BadPieceData, AMissingReferenceOrAnImpossibleShareIsRefusedBeforeTheLevelRuns) {
    for (const BadPiece& bad : kBadPieces) {
        // Prints the object's JSON with any failure, since all rows share the same checks.
        SCOPED_TRACE(bad.object);
        // A new rig for each row, so one refused scene cannot affect the next.
        PieceFixture rig;
        // Must exist before LoadRig, which is where the refusal is logged.
        LogCapture log;
        // The brackets turn the row's object into the list of extra scene objects. Loading itself
        // has to fail, and no frame is run.
        EXPECT_FALSE(rig.LoadRig(std::string("[") + bad.object + "]"));
        // The file is checked apart from the object, component and field, so the wording between
        // them is left open.
        EXPECT_TRUE(log.Contains("scenes/Test.json")) << log.Text();
        EXPECT_TRUE(log.Contains(bad.expected)) << log.Text();
    }
}
