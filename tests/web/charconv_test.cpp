// The floating-point conversions web/include/charconv adds for the browser build, checked against a
// table of what the standard says. scripts/test-web runs it twice: built natively, where the C++
// library's own conversions answer (so the table itself is right), and built with Emscripten, where the
// browser build's do.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <system_error>

namespace {
int passed = 0, failed = 0;

void Check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
    } else {
        ++failed;
        std::printf("FAIL %s\n", what.c_str());
    }
}

struct Case {
    const char* text;
    size_t length;           // characters the conversion may read (the text can go on past them)
    std::chars_format format;
    std::errc error;
    size_t used;             // characters taken
    double value;            // the value read; with an error, the value must stay as it was (−7)
};

constexpr double kUntouched = -7.0;
const auto general = std::chars_format::general, fixed = std::chars_format::fixed,
           scientific = std::chars_format::scientific, hex = std::chars_format::hex;

const Case kDoubles[] = {
    {"12.5", 4, general, {}, 4, 12.5},
    {"-3", 2, general, {}, 2, -3.0},
    {"1.5abc", 6, general, {}, 3, 1.5},
    {"123456", 3, general, {}, 3, 123.0},             // stops at `last` though digits follow
    {"2e3", 3, general, {}, 3, 2000.0},
    {"0x1p3", 5, general, {}, 1, 0.0},                // no hexadecimal unless asked for
    {"-0x10", 5, general, {}, 2, -0.0},
    {"1e5", 3, fixed, {}, 1, 1.0},                    // fixed: no exponent
    {"1e2", 3, scientific, {}, 3, 100.0},
    {"12", 2, scientific, std::errc::invalid_argument, 0, kUntouched},  // scientific needs its exponent
    {"1p3", 3, hex, {}, 3, 8.0},
    {"-a", 2, hex, {}, 2, -10.0},
    {"+1", 2, general, std::errc::invalid_argument, 0, kUntouched},
    {" 1", 2, general, std::errc::invalid_argument, 0, kUntouched},
    {"", 0, general, std::errc::invalid_argument, 0, kUntouched},
    {"abc", 3, general, std::errc::invalid_argument, 0, kUntouched},
    {"1e400", 5, general, std::errc::result_out_of_range, 5, kUntouched},
    {"inf", 3, general, {}, 3, HUGE_VAL},
};

void CheckDoubles() {
    for (const Case& c : kDoubles) {
        double value = kUntouched;
        const auto [ptr, ec] = std::from_chars(c.text, c.text + c.length, value, c.format);
        const std::string what = std::string("from_chars(\"") + std::string(c.text, c.length) + "\")";
        Check(ec == c.error, what + ": error");
        if (ec == std::errc::invalid_argument) {
            Check(ptr == c.text, what + ": an invalid text is not taken");
        } else {
            Check(static_cast<size_t>(ptr - c.text) == c.used, what + ": characters taken");
        }
        Check(value == c.value && std::signbit(value) == std::signbit(c.value), what + ": value");
    }
    double nan = kUntouched;
    const char* text = "nan";
    std::from_chars(text, text + 3, nan);
    Check(std::isnan(nan), "from_chars(\"nan\")");
}

void CheckFloats() {
    float value = -7.0f;
    const char* quarter = "0.25";
    auto [ptr, ec] = std::from_chars(quarter, quarter + 4, value);
    Check(ec == std::errc() && value == 0.25f, "float from_chars(\"0.25\")");
    value = -7.0f;
    const char* big = "3.5e39";
    auto [bigPtr, bigEc] = std::from_chars(big, big + std::strlen(big), value);
    Check(bigEc == std::errc::result_out_of_range && value == -7.0f, "float from_chars(\"3.5e39\"): out of range");
    (void)ptr;
    (void)bigPtr;
}

void CheckToChars() {
    char buffer[16];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, 1.23456, std::chars_format::fixed, 4);
    Check(ec == std::errc() && std::string(buffer, end) == "1.2346", "to_chars(1.23456, fixed, 4)");
    auto [negEnd, negEc] = std::to_chars(buffer, buffer + sizeof buffer, -0.5f, std::chars_format::fixed, 2);
    Check(negEc == std::errc() && std::string(buffer, negEnd) == "-0.50", "to_chars(-0.5f, fixed, 2)");
    char small[4];
    auto [smallEnd, smallEc] = std::to_chars(small, small + sizeof small, 123.25, std::chars_format::fixed, 2);
    Check(smallEc == std::errc::value_too_large && smallEnd == small + sizeof small, "to_chars into too small a buffer");
}
}  // namespace

int main() {
    CheckDoubles();
    CheckFloats();
    CheckToChars();
    std::printf("charconv: %d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
