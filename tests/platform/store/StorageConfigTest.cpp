/*
 * Checks how storage settings are loaded, both from the real config folder in the source tree and
 * from JSON passed as text. Good input is judged by the values that come out, bad input by the
 * message of the StorageConfigError it must raise.
 */
#include <gtest/gtest.h>
#include "platform/store/StorageConfig.h"

namespace {

TEST(StorageConfigTest, TheShippedFileAndAnEmptyOneLoad) {
    const StorageConfig shipped = StorageConfig::LoadFromFolder(std::filesystem::path(SKEIN_SOURCE_DIR) / "assets" / "config");
    EXPECT_GT(shipped.commitIntervalSeconds, 0.0);
    EXPECT_LE(shipped.commitIntervalSeconds, 1.0) << "a kill may lose at most the last second of play";
    // Fields left out keep the value of a default-constructed StorageConfig, so an empty object is
    // valid input.
    EXPECT_EQ(StorageConfig::FromJsonText("{}").eventLogMaxBytes, StorageConfig{}.eventLogMaxBytes);
}

TEST(StorageConfigTest, BadValuesNameTheFileAndTheField) {
    struct Case {
        const char* text;
        const char* said;
    };
    // Both sides of a limit appear: -1 and 61 fall just outside 0 to 60. The twenty-digit byte
    // count is whole but exceeds 64 bits, so it must be refused, not wrapped.
    const Case cases[] = {
        {R"({"commitIntervalSeconds": -1})", "storage.json: 'commitIntervalSeconds' must be a number of seconds from 0 to 60"},
        {R"({"commitIntervalSeconds": 61})", "'commitIntervalSeconds' must be a number of seconds from 0 to 60"},
        {R"({"commitIntervalSeconds": "1"})", "'commitIntervalSeconds' must be a number of seconds"},
        {R"({"commitIntervalSeconds": 1e400})", "storage.json: not valid JSON"},
        {R"({"eventLogMaxBytes": 100})", "storage.json: 'eventLogMaxBytes' must be a whole number of bytes from 4096"},
        {R"({"eventLogMaxBytes": 5000.5})", "'eventLogMaxBytes' must be a whole number of bytes"},
        {R"({"eventLogMaxBytes": 99999999999999999999})", "'eventLogMaxBytes' must be a whole number of bytes"},
        {R"({"commitEvery": 1})", "storage.json: 'commitEvery' is not a known field"},
        {R"([1])", "storage.json: must hold one object of settings"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            StorageConfig::FromJsonText(c.text);
            ADD_FAILURE() << "accepted";
        } catch (const StorageConfigError& e) {
            // Matching a substring lets a case leave out the file name or the end of the message.
            EXPECT_NE(std::string(e.what()).find(c.said), std::string::npos) << e.what();
        }
    }
}

}  // namespace
