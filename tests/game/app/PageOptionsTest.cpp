/*
 * Checks that the name and value pairs given to a page end up as the same options, with the same
 * limits and the same wording of errors, as the command line's flags. Each test hands pairs to
 * ParsePageOptions and looks at both halves of the result: the options that were set and the
 * warnings for those left out.
 */
#include "app/PageOptions.h"

#include <gtest/gtest.h>

using Query = std::vector<std::pair<std::string, std::string>>;

TEST(PageOptions, ReadsWhatTheCommandLineReads) {
    // Level and seed are the largest values their types hold, 2^31 - 1 and 2^64 - 1, so a parser
    // with a narrower range on the way would show.
    const PageOptions page = ParsePageOptions(
        {{"level", "2147483647"}, {"seed", "18446744073709551615"}, {"dt", "0.05"}, {"autoplay", "smart"}});
    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(page.warnings.empty()) << page.warnings.front();
    EXPECT_EQ(page.options.level, 2147483647);
    EXPECT_EQ(page.options.seed, 18446744073709551615u);
    EXPECT_DOUBLE_EQ(page.options.frameTime, 0.05);
    EXPECT_TRUE(page.fixedFrameTime);
    // Must stop the test on failure, as the next lines read through the pointer.
    ASSERT_TRUE(page.autoplay);
    EXPECT_EQ(page.autoplay->Name(), "smart");
    EXPECT_FALSE(page.trace);
}

// A value the command line refuses (it would exit 2) is left out with the command line's words.
TEST(PageOptions, LeavesOutWhatTheCommandLineRefuses) {
    struct Case {
        Query query;
        std::string warning;
    };
    for (const Case& c : {
             // 2147483648 is one more than an int holds. 4294967298 is 2^32 + 2 and would turn
             // into the valid level 2 if it were cut to 32 bits, so the range has to be checked
             // before the value is narrowed.
             Case{{{"level", "2147483648"}},
                  "level=2147483648: --level: '2147483648' is not a level number (1 or more)"},
             Case{{{"level", "4294967298"}}, "--level: '4294967298' is not a level number"},
             Case{{{"level", "0"}}, "--level: '0' is not a level number"},
             Case{{{"level", "-3"}}, "--level: '-3' is not a level number"},
             Case{{{"level", ""}}, "--level: '' is not a level number"},
             Case{{{"seed", "99999999999999999999"}}, "--seed: '99999999999999999999' is not a non-negative integer"},
             Case{{{"seed", "-1"}}, "--seed: '-1' is not a non-negative integer"},
             Case{{{"dt", "0"}}, "--dt: '0' is not a frame time"},
             Case{{{"autoplay", "sometimes"}}, "ignoring the page option autoplay=sometimes: --autoplay:"},
             Case{{{"trace", "maybe"}}, "trace=maybe: not 1, true, 0 or false"},
             Case{{{"levle", "3"}}, "levle=3: the page takes level, seed, autoplay, dt and trace"},
         }) {
        const PageOptions page = ParsePageOptions(c.query);
        ASSERT_EQ(page.warnings.size(), 1u) << c.query.front().first << "=" << c.query.front().second;
        EXPECT_NE(page.warnings.front().find(c.warning), std::string::npos) << page.warnings.front();
        // Every option is checked in every case, so a refused value may not leave a trace of
        // itself in another option either.
        EXPECT_EQ(page.options.level, std::nullopt);
        EXPECT_EQ(page.options.seed, std::nullopt);
        EXPECT_FALSE(page.fixedFrameTime);
        EXPECT_FALSE(page.autoplay);
        EXPECT_FALSE(page.trace);
    }
}

TEST(PageOptions, TraceIsASwitch) {
    for (const auto& [value, on] : std::vector<std::pair<std::string, bool>>{
             {"", true}, {"1", true}, {"true", true}, {"0", false}, {"false", false}, {"off", false}}) {
        const PageOptions page = ParsePageOptions({{"trace", value}});
        EXPECT_EQ(page.trace, on) << "trace=" << value;
        EXPECT_TRUE(page.warnings.empty());
    }
    EXPECT_FALSE(ParsePageOptions({{"trace", "1"}, {"trace", "0"}}).trace) << "the later value wins";
}
