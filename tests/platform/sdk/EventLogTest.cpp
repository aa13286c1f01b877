/*
 * Tests the event log in its file and memory forms. Events are stamped with the time summed by
 * Tick, kept in a bounded recent list, passed to a listener, and written as one JSON line each
 * when a file is open. Tests using files work in their own folder under the test temp directory,
 * clear it first and remove it at the end. They cover reopening, a path that cannot be opened, and
 * rotation by size.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/sdk/EventLog.h"

namespace {

// Removes leftovers of an earlier run, which would add lines to an appended file. The folder
// itself is not created; a test that needs it must make it.
std::filesystem::path Scratch(const char* name) {
    const auto dir = std::filesystem::path(::testing::TempDir()) / name;
    std::filesystem::remove_all(dir);
    return dir;
}

std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(EventLogTest, AppendsAcrossRunsWithASessionMarker) {
    const auto dir = Scratch("skein_eventlog_runs");
    const auto path = dir / "data" / "events.jsonl";  // folders are made
    {
        // The inner scope destroys this log before the next one opens the same path, as two
        // separate runs would.
        EventLog log(path);
        ASSERT_TRUE(log.WritesToFile());
        log.Tick(0.25f);
        log.Append("publisherSdk", "ready");
    }
    {
        EventLog log(path);
        log.Append("haptics", "pulse", {{"strength", "2"}, {"t", "spoof"}});
    }
    const auto lines = Lines(path);
    // Two runs, each with a session marker and one event. The second log's clock starts again at
    // 0.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(R"("event":"session_start")"), std::string::npos);
    EXPECT_EQ(lines[1], R"({"t":0.25,"service":"publisherSdk","event":"ready"})");
    EXPECT_NE(lines[2].find(R"("event":"session_start")"), std::string::npos);
    // An attribute cannot overwrite the stamp.
    EXPECT_EQ(lines[3], R"({"t":0.0,"service":"haptics","event":"pulse","strength":"2","_t":"spoof"})");
    std::filesystem::remove_all(dir);
}

TEST(EventLogTest, UnopenableFileKeepsWorkingInMemoryAndSaysSoOnce) {
    const auto dir = Scratch("skein_eventlog_blocked");
    std::filesystem::create_directories(dir);
    // A plain file stands where a folder is needed, so the log path below it cannot be opened.
    std::ofstream(dir / "file") << "not a folder";

    ::testing::internal::CaptureStderr();
    EventLog log(dir / "file" / "events.jsonl");
    // Repeated appends would expose a warning given per event instead of once.
    for (int i = 0; i < 5; ++i) log.Append("serviceSdk", "ad.show");
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_FALSE(log.WritesToFile());
    EXPECT_EQ(log.Recent().size(), 5u);
    EXPECT_NE(err.find("events.jsonl"), std::string::npos) << err;
    EXPECT_NE(err.find("memory"), std::string::npos) << err;
    // The first and last occurrence are the same position only if the name does not appear twice.
    EXPECT_EQ(err.find("EventLog"), err.rfind("EventLog")) << "said more than once:\n" << err;
    std::filesystem::remove_all(dir);
}

TEST(EventLogTest, RecentKeepsTheLastEventsInOrder) {
    EventLog log(3);
    for (int i = 0; i < 10; ++i) {
        log.Append("s", std::to_string(i));
        const auto recent = log.Recent();
        ASSERT_EQ(recent.size(), std::min(i + 1, 3));
        EXPECT_EQ(recent.back().event, std::to_string(i));
        // With a limit of 3 the oldest kept event is i - 2: after event 9 the list holds 7, 8 and
        // 9. Earlier on, it is still event 0.
        EXPECT_EQ(recent.front().event, std::to_string(std::max(0, i - 2)));
    }
}

TEST(EventLogTest, ListenerGetsEachEventWithItsLineAndTime) {
    EventLog log;
    std::vector<std::string> heard;
    // The listener must be set before the append, since it is called for events as they arrive.
    log.SetListener([&](const LoggedEvent& e, std::string_view line) {
        heard.push_back(e.event + " " + std::string(line));
    });
    log.Tick(1.0f / 3.0f);
    log.Append("analyticsSdk", "initialize");
    ASSERT_EQ(heard.size(), 1u);
    // Milliseconds, without float noise.
    EXPECT_EQ(heard[0], R"(initialize {"t":0.333,"service":"analyticsSdk","event":"initialize"})");
}

// The log never grows past its limit: it is renamed to events.jsonl.1 (replacing the older one) and a new
// file begins, so the two together stay under twice the limit and the newest events are always kept.
TEST(EventLogTest, RotatesAtItsSizeKeepingOneOlderFile) {
    const auto dir = Scratch("skein_eventlog_rotate");
    const auto path = dir / "events.jsonl";
    // += adds the suffix to the file name itself, whereas / would make a path below it.
    auto older = path;
    older += ".1";
    constexpr int64_t kLimit = 4096;
    for (int run = 0; run < 2; ++run) {  // the size of a file left by an earlier run counts too
        EventLog log(path);
        log.SetMaxBytes(kLimit);
        // Each line takes about 60 bytes, so 200 of them make roughly 12,000 and pass the limit
        // more than once per run. The run offset keeps numbers distinct, ending at 1199.
        for (int i = 0; i < 200; ++i) log.Append("analyticsSdk", "tick", {{"n", std::to_string(run * 1000 + i)}});
        EXPECT_TRUE(log.WritesToFile());
    }
    // Checked first because file_size throws for a missing file.
    ASSERT_TRUE(std::filesystem::exists(older));
    EXPECT_LE(std::filesystem::file_size(path), static_cast<uintmax_t>(kLimit));
    EXPECT_LE(std::filesystem::file_size(older), static_cast<uintmax_t>(kLimit));
    const std::vector<std::string> lines = Lines(path);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("\"n\":\"1199\""), std::string::npos) << lines.back();
    // Exactly two entries in the folder: repeated rotations replace the older file instead of
    // piling up more.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 2);
}

}  // namespace
