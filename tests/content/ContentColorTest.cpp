// The one colour syntax of every content file.
#include "content/ContentColor.h"
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>

namespace {
using nlohmann::json;

struct ColourCase {
    const char* text;               // the value as a file writes it
    std::optional<Color> expected;  // nothing: refused
};

// Runs the one test body below once per ColourCase, so a new form needs only a new row.
class ContentColorTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ContentColorTest, ReadsTheSameInEveryFile) {
    const ColourCase& c = GetParam();
    // The text is JSON, not a bare colour: a string carries its own quotes, hence the raw literals
    // in the table. Text that is not valid JSON would throw here and not count as a refused
    // colour.
    const std::optional<Color> read = ContentColor::Parse(json::parse(c.text));
    // Stops on a mismatch, so below this line a colour that was read has an expected one to
    // compare with.
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.text;
    if (read) {
        // The tolerance is far below one byte step (1/255, about 0.004), so a hex channel that is
        // off by one still fails.
        EXPECT_NEAR(read->r, c.expected->r, 1e-6f) << c.text;
        EXPECT_NEAR(read->g, c.expected->g, 1e-6f) << c.text;
        EXPECT_NEAR(read->b, c.expected->b, 1e-6f) << c.text;
        EXPECT_NEAR(read->a, c.expected->a, 1e-6f) << c.text;
    }
}

// Lists hold three or four numbers from 0 to 1, with alpha 1 when it is left out; that is why
// [255, 0, 0] is refused. "#+12ab3" has the right length, but its plus sign would get past a
// number parser that accepts signs.
INSTANTIATE_TEST_SUITE_P(
    Forms, ContentColorTest,
    ::testing::Values(
        ColourCase{R"("#12ab34")", Color::FromBytes(0x12, 0xab, 0x34)},
        ColourCase{R"("#12AB34")", Color::FromBytes(0x12, 0xab, 0x34)},
        ColourCase{R"("#12ab3480")", Color::FromBytes(0x12, 0xab, 0x34, 0x80)},
        ColourCase{"[1, 0.5, 0]", Color(1.0f, 0.5f, 0.0f, 1.0f)},
        ColourCase{"[0, 0, 1, 0.25]", Color(0.0f, 0.0f, 1.0f, 0.25f)},
        ColourCase{"[0, 0, 0]", Color(0.0f, 0.0f, 0.0f, 1.0f)},
        // Not hex: once read as #000012 without complaint.
        ColourCase{R"("#12zz34")", std::nullopt},
        ColourCase{R"("#12ab3")", std::nullopt},
        ColourCase{R"("#12ab345")", std::nullopt},
        ColourCase{R"("#12ab34801")", std::nullopt},
        ColourCase{R"("12ab34")", std::nullopt},
        ColourCase{R"("#")", std::nullopt},
        ColourCase{R"("")", std::nullopt},
        ColourCase{R"("#+12ab3")", std::nullopt},
        ColourCase{R"("red")", std::nullopt},
        ColourCase{"[1, 0]", std::nullopt},
        ColourCase{"[1, 0, 0, 1, 0]", std::nullopt},
        ColourCase{"[1.5, 0, 0]", std::nullopt},
        ColourCase{"[0, -0.1, 0]", std::nullopt},
        ColourCase{"[0, 0, 0, 2]", std::nullopt},
        ColourCase{R"(["1", 0, 0])", std::nullopt},
        ColourCase{"[255, 0, 0]", std::nullopt},
        ColourCase{"16777215", std::nullopt},
        ColourCase{"null", std::nullopt}));
}  // namespace
