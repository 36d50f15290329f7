/*
 * Checks how Vibration turns a request into a call on the attached motor, a count and a line in
 * the trace file. The fixture attaches a motor that only records, so a test can compare what was
 * asked with what arrived. Motor, count and trace are shared by the process, so the fixture
 * detaches and closes after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/app/TraceFile.h"
#include "platform/haptics/Vibration.h"
#include "platform/haptics/internal/VibrationMotor.h"
#include "support/TempDir.h"

namespace {
struct Buzz {
    float seconds, strength;
};
class VibrationService : public ::testing::Test {
protected:
    void SetUp() override {
        // The callback holds `this`, so it must be detached before the fixture is destroyed.
        VibrationMotor::Attach([this](float s, float k) { motor.push_back({s, k}); });
    }
    void TearDown() override {
        VibrationMotor::Detach();
        // Done here as well, so the trace is closed even when a failed ASSERT leaves a test early.
        TraceFile::Close();
    }
    std::vector<Buzz> motor;
};
}  // namespace

// The motor gets sane values whatever the caller asks; nonsense asks for nothing and is not
// counted or traced.
TEST_F(VibrationService, TheMotorGetsACutDurationAndAClampedStrengthOrNothing) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float seconds, strength;
        bool made;
        float gotSeconds, gotStrength;
    };
    // Durations are cut from above, so 5 s and infinity both become the longest allowed, while
    // zero, negative and NaN durations are refused. Strength never refuses a request: 7 becomes 1,
    // -1 becomes 0 and NaN becomes full strength.
    const Case cases[] = {
        {0.05f, 0.6f, true, 0.05f, 0.6f}, {5.0f, 1.0f, true, Vibration::kLongestSeconds, 1.0f},
        {inf, 0.5f, true, 1.0f, 0.5f},    {0.1f, 7.0f, true, 0.1f, 1.0f},
        {0.1f, -1.0f, true, 0.1f, 0.0f},  {0.1f, nan, true, 0.1f, 1.0f},
        {0.0f, 1.0f, false, 0, 0},        {-0.2f, 1.0f, false, 0, 0},
        {nan, 1.0f, false, 0, 0},         {-inf, 1.0f, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seconds) + " s at " + std::to_string(c.strength));
        motor.clear();
        // The count runs on across rows and tests, so only its growth is compared.
        const long before = Vibration::Count();
        EXPECT_EQ(Vibration::Vibrate(c.seconds, c.strength), c.made);
        EXPECT_EQ(Vibration::Count() - before, c.made ? 1 : 0);
        // An ASSERT, because motor[0] is read below and must exist.
        ASSERT_EQ(motor.size(), c.made ? 1u : 0u);
        if (!c.made) continue;
        EXPECT_FLOAT_EQ(motor[0].seconds, c.gotSeconds);
        EXPECT_FLOAT_EQ(motor[0].strength, c.gotStrength);
    }
}

// Headless there is no motor: the trace file is where a run shows its vibrations.
TEST_F(VibrationService, EveryRequestIsATraceLineAndWorksWithoutAMotor) {
    VibrationMotor::Detach();
    TempDir dir;
    std::string error;
    ASSERT_TRUE(TraceFile::Open((dir / "t.jsonl").string(), error)) << error;
    EXPECT_TRUE(Vibration::Vibrate(0.05f, 0.6f));
    // A refused request must leave no line, which is why one line is expected from two calls.
    EXPECT_FALSE(Vibration::Vibrate(0.0f));
    // Closed before reading, so the line is in the file.
    TraceFile::Close();
    std::ifstream in(dir / "t.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["type"], "vibrate");
    EXPECT_FLOAT_EQ(lines[0]["seconds"].get<float>(), 0.05f);
    EXPECT_FLOAT_EQ(lines[0]["strength"].get<float>(), 0.6f);
}
