/*
 * Starts a game on a level whose path data is faulty and expects the start to fail with a message
 * that names the object, the component and, where there is one, the field. The faults are found
 * while the scene loads, before a frame runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Log.h"
#include "support/GameHarness.h"

namespace {
// One faulty track: a label for the trace, the whole JSON component list and a fragment of the
// expected message.
struct BadTrack {
    const char* what;
    const char* components;
    const char* message;
};

// Each scene holds one object "Track" with the given components; none must load.
const BadTrack kBadTracks[] = {
    {"one point", R"([{"type": "SplinePath", "points": [[0, 0, 0]]}])",
     "object 'Track', component 'SplinePath': a path needs at least two control points, it has 1"},
    {"no points", R"([{"type": "SplinePath"}])", "a path needs at least two control points, it has 0"},
    {"key starts before the path",
     R"([{"type": "SplinePath", "points": [[0,0,0],[0,0,9]]},
         {"type": "SplineMesh", "spline": "Track", "sizeModifier": [{"outerStart": -0.1, "outerEnd": 0.5, "size": 1}]}])",
     "object 'Track', component 'SplineMesh', field 'sizeModifier': element 0: outerStart must be a fraction of the "
     "path from 0 to 1"},
    {"key ends after the path",
     R"([{"type": "SplinePath", "points": [[0,0,0],[0,0,9]]},
         {"type": "SplineMesh", "spline": "Track", "sizeModifier": [{"outerStart": 0.2, "outerEnd": 1.5, "size": 1}]}])",
     "outerEnd must be a fraction of the path from 0 to 1, got 1.5"},
    {"mesh without a path", R"([{"type": "SplineMesh"}])", "component 'SplineMesh': a path mesh needs a path"},
};
}  // namespace

TEST(BadPathData, EveryBadTrackIsRefusedAtLoadWithAMessageNamingTheObject) {
    for (const BadTrack& bad : kBadTracks) {
        SCOPED_TRACE(bad.what);
        // A new harness for each row keeps the assets and objects of one bad track away from the
        // next.
        GameHarness game;
        game.WriteAsset("build.json", R"({"scenes": ["Level.json"]})");
        game.WriteAsset("Level.json",
                        std::string(R"({"objects": [{"name": "Track", "components": )") + bad.components + "}]}");
        // Capturing has to begin before the start, because the refusal is logged during that call.
        LogCapture log;
        EXPECT_FALSE(game.Start(0));
        EXPECT_TRUE(log.Contains(bad.message)) << log.Text();
    }
}
