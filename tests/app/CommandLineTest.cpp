// Bad input on the command line never starts a run that goes on for ever or quietly does something else:
// the program names the flag or the tape file (with its line), says what is wrong and what is expected,
// and exits with status 2 before anything starts.
#include "SkeinProcess.h"
#include "platform/store/TempFolder.h"
#include <fstream>
#include <iterator>

namespace {

// One refused command line: the arguments added after a valid headless start, and a piece of the
// message that stderr must contain.
struct BadFlag {
    std::vector<std::string> args;
    const char* said;
};

// GoogleTest finds this by argument type and prints the arguments when a case fails, instead of
// the struct's raw bytes; it has to stay in BadFlag's namespace.
void PrintTo(const BadFlag& c, std::ostream* out) {
    for (const std::string& a : c.args) *out << a << ' ';
}

class BadFlagTest : public testing::TestWithParam<BadFlag> {};

TEST_P(BadFlagTest, IsRefusedWithStatusTwo) {
    TempFolder data;
    // The case's arguments go last, so the empty --data-dir case gives that flag twice and the
    // second, empty value must still be refused.
    std::vector<std::string> args{"--headless", "--data-dir", data.path().string()};
    args.insert(args.end(), GetParam().args.begin(), GetParam().args.end());
    const SkeinProcess::Ended run = SkeinProcess::Run(args, 60.0);
    // A status means something only if the child ended by itself and not by a signal, hence both
    // checks.
    EXPECT_TRUE(run.exited && run.status == 2) << run.Describe();
    EXPECT_NE(run.err.find(GetParam().said), std::string::npos) << run.Describe();
    EXPECT_FALSE(std::filesystem::exists(data / "progress.db")) << "nothing may start on a bad flag";
}

// The values sit at or beyond the edges of each range. nan fails every comparison, so a plain "too
// small or too large" test would let it through. 18446744073709551616 is 2^64, one more than a
// 64-bit seed holds, while 2147483647 still fits an int and must be caught by the level limit
// itself. The frame limit matches the seconds limit at 60 frames a second: 604800 × 60 = 36288000.
// Tests are named by index because flags contain characters that GoogleTest does not allow in
// names, so a case inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Flags, BadFlagTest,
    testing::Values(
        BadFlag{{"--seconds", "-1"}, "--seconds: must be a number of seconds above 0 and at most 604800, not '-1'"},
        BadFlag{{"--seconds", "nan"}, "--seconds: must be a number of seconds above 0"},
        BadFlag{{"--seconds", "inf"}, "--seconds: must be a number of seconds above 0"},
        BadFlag{{"--seconds", "1e300"}, "--seconds: must be a number of seconds above 0"},
        BadFlag{{"--frames", "0"}, "--frames: must be a whole number from 1 to 36288000, not '0'"},
        BadFlag{{"--frames", "-3"}, "--frames: must be a whole number from 1"},
        BadFlag{{"--frames", "99999999999999999999"}, "--frames: must be a whole number from 1"},
        BadFlag{{"--frames", "2.5"}, "--frames: must be a whole number from 1"},
        BadFlag{{"--width", "0"}, "--width: must be a whole number from 1 to 16384, not '0'"},
        BadFlag{{"--height", "100000"}, "--height: must be a whole number from 1 to 16384"},
        BadFlag{{"--seed", "18446744073709551616"}, "--seed: must be a whole number from 0 to 18446744073709551615"},
        BadFlag{{"--seed", "-1"}, "--seed: must be a whole number from 0"},
        BadFlag{{"--at", "-1"}, "--at: must be a number of seconds from 0 to 604800, not '-1'"},
        BadFlag{{"--bench-frames", "0"}, "--bench-frames: must be a whole number from 1 to 1000000, not '0'"},
        BadFlag{{"--level", "2147483647"}, "--level: must be a whole number from 1 to 1000001"},
        BadFlag{{"--level", "0"}, "--level: must be a whole number from 1"},
        BadFlag{{"--levels", "2147483646-2147483647"}, "--levels: level numbers go up to 1000001"},
        BadFlag{{"--levels", "3-1"}, "--levels: the range must start at 1 or above and not run backwards"},
        BadFlag{{"--data-dir", ""}, "--data-dir: must not be empty"},
        BadFlag{{"--record", ""}, "--record: must not be empty"}),
    [](const testing::TestParamInfo<BadFlag>& info) { return "Case" + std::to_string(info.index); });

// The name becomes part of the test's name, so it must be unique and made of letters and digits;
// text is the whole content of the tape file.
struct BadTape {
    const char* name;
    const char* text;
    const char* said;  // after "<file>: "
};

void PrintTo(const BadTape& c, std::ostream* out) { *out << c.name; }

class BadTapeTest : public testing::TestWithParam<BadTape> {};

TEST_P(BadTapeTest, IsRefusedWithItsLineAndStatusTwo) {
    TempFolder data;
    const auto tape = data / "run.txt";
    WriteBytes(tape, GetParam().text);
    const SkeinProcess::Ended run =
        SkeinProcess::Run({"--headless", "--data-dir", data.path().string(), "--replay", tape.string()}, 60.0);
    EXPECT_TRUE(run.exited && run.status == 2) << run.Describe();
    // The message must give the tape's path just as it was passed to --replay, followed by the
    // line at fault.
    EXPECT_NE(run.err.find(tape.string() + ": " + GetParam().said), std::string::npos) << run.Describe();
}

constexpr const char* kHeader = "skein-input 1 seed=7\n";

INSTANTIATE_TEST_SUITE_P(
    Tapes, BadTapeTest,
    testing::Values(
        BadTape{"NoHeader", "0 1 10 10 0\n", "line 1: not a skein input tape"},
        BadTape{"SeedWithText", "skein-input 1 seed=7x\n", "line 1: the seed '7x' is not a whole number"},
        BadTape{"NegativeSeed", "skein-input 1 seed=-1\n", "line 1: the seed '-1' is not a whole number"},
        BadTape{"SeedTooLarge", "skein-input 1 seed=99999999999999999999\n", "line 1: the seed"},
        BadTape{"DownNotAFlag", "skein-input 1 seed=7\n0 2 10 10 0\n", "line 2: 'down' must be 0 or 1"},
        BadTape{"BackNotAFlag", "skein-input 1 seed=7\n0 1 10 10 5\n", "line 2: 'back' must be 0 or 1"},
        BadTape{"FractionalDown", "skein-input 1 seed=7\n0 1.5 10 10 0\n", "line 2: 'down' must be 0 or 1"},
        BadTape{"PositionNotANumber", "skein-input 1 seed=7\n0 1 nan 10 0\n", "line 2: x and y must be pixel positions"},
        BadTape{"PositionFarOff", "skein-input 1 seed=7\n0 1 10 1e30 0\n", "line 2: x and y must be pixel positions"},
        BadTape{"TrailingField", "skein-input 1 seed=7\n0 1 10 10 0 9\n", "line 2: unexpected '9' after the five fields"},
        BadTape{"MissingField", "skein-input 1 seed=7\n0 1 10 10\n", "line 2: 'back' must be 0 or 1"},
        BadTape{"FractionalFrame", "skein-input 1 seed=7\n1.5 1 10 10 0\n", "line 2: the frame must be a whole number"},
        BadTape{"NegativeFrame", "skein-input 1 seed=7\n-1 1 10 10 0\n", "line 2: the frame must be a whole number"},
        BadTape{"FramesGoBack", "skein-input 1 seed=7\n5 1 10 10 0\n\n3 0 10 10 0\n", "line 4: frame 3 does not come after frame 5"}),
    [](const testing::TestParamInfo<BadTape>& info) { return std::string(info.param.name); });

// The same tape with Windows line endings is a good tape.
TEST(TapeTest, CarriageReturnsAreAccepted) {
    TempFolder data;
    const auto tape = data / "run.txt";
    // The header's text is 20 characters long, so index 20 is its newline, replaced here by CR LF.
    // A change to the length of kHeader must change this index too.
    WriteBytes(tape, std::string(kHeader).replace(20, 1, "\r\n") + "0 0 10 10 0\r\n");
    // This tape passes the check and the game really runs, so --frames gives it an end.
    const SkeinProcess::Ended run = SkeinProcess::Run(
        {"--headless", "--data-dir", data.path().string(), "--replay", tape.string(), "--frames", "5"}, 120.0);
    EXPECT_TRUE(run.exited && run.status == 0) << run.Describe();
}

}  // namespace

namespace {
// `skein --cook-runner OUT` winds the yarn with the shipped settings and writes what the game ships;
// settings it cannot use are named, with status 1 and nothing written.
TEST(CookRunnerTest, WritesTheShippedYarnOrNamesTheBadSetting) {
    TempFolder data;
    // The yarn folder does not exist yet; the command has to create it.
    const auto out = data / "yarn" / "cooked.json";
    SkeinProcess::Ended run = SkeinProcess::Run({"--cook-runner", out.string()}, 120.0);
    EXPECT_TRUE(run.exited && run.status == 0) << run.Describe();
    EXPECT_NE(run.out.find("cooked 11 parts"), std::string::npos) << run.Describe();
    const auto bytes = [](const std::filesystem::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Compared byte for byte with the cooked file among the assets, so a change to the shipped
    // settings or the winding needs that file cooked again. EXPECT_TRUE keeps both contents out of
    // the failure output.
    EXPECT_TRUE(bytes(out) == bytes(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "runner" / "cooked.json"));

    const auto config = data / "config";
    // The bad setting goes into a copy, leaving the shipped settings untouched; the other files
    // stay valid, so cooker.json alone is at fault.
    std::filesystem::copy(SkeinProcess::ConfigDir(), config);
    WriteBytes(config / "cooker.json", R"({"heightSpeed": "fast"})");
    const auto other = data / "other.json";
    run = SkeinProcess::Run({"--config", config.string(), "--cook-runner", other.string()}, 120.0);
    // Status 1, not the 2 of a bad flag: the command line is fine here and the content is not.
    EXPECT_TRUE(run.exited && run.status == 1) << run.Describe();
    EXPECT_NE(run.err.find("config/cooker.json: 'heightSpeed' must be a number"), std::string::npos) << run.Describe();
    EXPECT_FALSE(std::filesystem::exists(other));
}
}  // namespace
