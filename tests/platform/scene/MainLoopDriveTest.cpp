#include "platform/time/MainLoop.h"
#include <gtest/gtest.h>
#include <string>

// A front end's frames on a desktop: Drive runs them until one says stop, ends once, then returns (a
// browser page drives the same callbacks from its display refreshes instead).
TEST(MainLoopDriveTest, RunsFramesUntilOneStopsThenEndsOnceAndReturns) {
    std::string trace;
    int frames = 0;
    MainLoop::Drive([&] {
        trace += 'f';
        return ++frames < 3;
    },
                    [&] { trace += 'e'; });
    trace += 'r';
    EXPECT_EQ(trace, "fffer");
    EXPECT_FALSE(MainLoop::drivenByPage());
}
