/*
 * Hands argument lists straight to ParseCommandLine and checks the options or the error text that
 * come back, without starting the program. An empty error means the arguments were accepted.
 * Refusals are matched by a part of the message, so the wording quoted in a case has to change
 * together with the parser's. The result holds the error and the headless flag itself, and the
 * other settings read here in its options.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, ReadsEveryOption) {
    // Flags without a value stand directly before other options, such as --mute before
    // --audio-wav, so one that swallowed the next argument would show up.
    const CommandLine c = ParseCommandLine({"--headless", "--dt",    "0.02",   "--frames",   "100",         "--seconds",
                                            "3.5",        "--seed",  "42",     "--data-dir", "/tmp/d",      "--level",
                                            "5",          "--input", "in.txt", "--trace",    "t.jsonl",     "--size",
                                            "300x400",    "--quiet", "--fps",  "--mute",     "--audio-wav", "a.wav"});
    ASSERT_TRUE(c.error.empty()) << c.error;
    const AppOptions& o = c.options;
    EXPECT_TRUE(c.headless);
    EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
    EXPECT_EQ(o.frameLimit, 100);
    // Dereferencing needs a value in timeLimit, which --seconds supplies here.
    EXPECT_DOUBLE_EQ(*o.timeLimit, 3.5);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.level, 5);
    EXPECT_EQ(o.inputScript, "in.txt");
    EXPECT_EQ(o.traceFile, "t.jsonl");
    EXPECT_EQ(o.width, 300);
    EXPECT_EQ(o.height, 400);
    EXPECT_TRUE(o.quiet);
    EXPECT_TRUE(o.fps);
    EXPECT_TRUE(o.mute);
    EXPECT_EQ(o.audioWav, "a.wav");
    EXPECT_EQ(o.msaa, std::nullopt) << "no --msaa: the device decides";
    // 0 is a given value, distinct from no value at all.
    EXPECT_EQ(ParseCommandLine({"--msaa", "0"}).options.msaa, 0);
    EXPECT_EQ(ParseCommandLine({"--resolution-scale", "0.75"}).options.resolutionScale, 0.75f);
}

TEST(CommandLine, RefusesBadValuesWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The step count in the message is the run's time over the frame length: 10 / 1e-7 = 1e+08 for
    // ten seconds, and 2 / 1e-300 = 2e+300 with --seconds 2. The latter is far beyond any built-in
    // integer type.
    for (const Case& c : {Case{{"--level", "0"}, "--level: '0' is not a level number (1 or more)"},
                          Case{{"--level", "x"}, "--level: 'x' is not a level number"},
                          Case{{"--dt", "-1"}, "--dt: '-1' is not a frame time"},
                          // Ten seconds of frames this short would never end.
                          Case{{"--dt", "1e-7"},
                               "--dt: a frame shorter than 0.0001 s needs --frames N (the run "
                               "would step 1e+08 frames)"},
                          Case{{"--dt", "1e-300", "--seconds", "2"}, "(the run would step 2e+300 frames)"},
                          Case{{"--size", "12"}, "--size: '12' is not a size WxH"},
                          Case{{"--data-dir", ""}, "--data-dir: '' is not a folder"},
                          Case{{"--msaa", "3"}, "--msaa: '3' is not a multisample count (0, 2, 4 or 8)"},
                          Case{{"--msaa", "-4"}, "--msaa: '-4' is not a multisample count"},
                          Case{{"--resolution-scale", "0"}, "--resolution-scale: '0' is not a resolution scale"},
                          Case{{"--resolution-scale", "-0.7"}, "'-0.7' is not a resolution scale"},
                          Case{{"--resolution-scale", "nan"}, "'nan' is not a resolution scale"},
                          Case{{"--resolution-scale", "0.4"},
                               "'0.4' is not a resolution scale (a share of the "
                               "screen's, 0.5 to 1)"},
                          Case{{"--frames"}, "--frames needs a value"}, Case{{"--fly"}, "unknown option '--fly'"}}) {
        const CommandLine result = ParseCommandLine(c.args);
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(CommandLine, AShortFrameIsTakenWithAFrameCount) {
    // Fifty frames bound the run, so the minimum frame length does not apply.
    const CommandLine c = ParseCommandLine({"--dt", "1e-7", "--frames", "50"});
    EXPECT_EQ(c.error, "");
    EXPECT_DOUBLE_EQ(c.options.frameTime, 1e-7);
    // The limit itself is allowed: only a frame shorter than 0.0001 s needs a count.
    EXPECT_EQ(ParseCommandLine({"--dt", "0.0001"}).error, "");
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string usage = UsageText();
    // The names are listed by hand, so a new option is checked only once it is added here.
    for (const char* flag : {"--headless", "--validate", "--level", "--data-dir", "--seed", "--dt", "--frames",
                             "--seconds", "--input", "--trace", "--screenshot", "--msaa", "--resolution-scale",
                             "--debug-draw", "--fps", "--mute", "--audio-wav", "--help"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}
