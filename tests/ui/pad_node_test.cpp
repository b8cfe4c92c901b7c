// SPDX-FileCopyrightText: 2026 The Pulzan32 developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

// The path a real pad takes, without SDL: a pad reported with its device
// node is read when the node wakes the watch, not polled. A directory stands
// in for /dev/input and another for sysfs, and a FIFO for the node, which
// the test writes to as the kernel would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/sdl/gamepad.h"

namespace {

namespace fs = std::filesystem;
namespace pad = host::sdl::pad;

class PadNodeTest : public ::testing::Test {
  protected:
    PadNodeTest() {
        char pattern[] = "/tmp/pulzan-pad-node-XXXXXX";
        root_ = ::mkdtemp(pattern);
        devices_ = root_ / "dev/input";
        node_ = devices_ / "event0";
        fs::create_directories(devices_);
        // The node's device lists a keyboard's keys, so that nothing here
        // starts SDL: the pad is reported by the test alone.
        fs::create_directories(root_ / "sys/event0/device/capabilities");
        std::ofstream(root_ / "sys/event0/device/capabilities/key") << "fffffffffffffffe\n";
        EXPECT_EQ(::mkfifo(node_.c_str(), 0600), 0);
        pad::SetDirectoriesForTesting(devices_.c_str(), (root_ / "sys").c_str());
        pad::Start([](int) {}, "");
    }
    ~PadNodeTest() override {
        pad::Stop();
        pad::SetDirectoriesForTesting(nullptr, nullptr);
        fs::remove_all(root_);
    }

    fs::path root_;
    fs::path devices_, node_;
};

// Bytes on the node wake the watch, which drains them; the node's end (the
// pad pulled out) ends its watch, and the pad is polled until SDL sees it go.
TEST_F(PadNodeTest, APadsNodeWakesTheWatchAndItsEndIsSeen) {
    pad::AddPadForTesting(7, node_.string());
    ASSERT_TRUE(QTest::qWaitFor([] { return pad::Watched().pads == 1; }));
    EXPECT_EQ(pad::Watched().nodes, 1);
    EXPECT_FALSE(pad::Watched().polling);
    EXPECT_EQ(pad::Watched().nodeWakes, 0);

    const int writer = ::open(node_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    const std::string event(24, 'e');  // the size of a kernel input event
    for (int k = 0; k < 3; ++k) {
        const long wakes = pad::Watched().nodeWakes;
        ASSERT_EQ(::write(writer, event.data(), event.size()), 24);
        EXPECT_TRUE(QTest::qWaitFor([wakes] { return pad::Watched().nodeWakes > wakes; }));
        int waiting = -1;
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return ::ioctl(writer, FIONREAD, &waiting) == 0 && waiting == 0;
        })) << "the node was not drained";
    }
    EXPECT_FALSE(pad::Watched().polling);

    ::close(writer);
    EXPECT_TRUE(QTest::qWaitFor([] { return pad::Watched().nodes == 0; }));
    EXPECT_EQ(pad::Watched().pads, 1);
    EXPECT_TRUE(pad::Watched().polling);
}

// A pad without a node, or with one outside the device directory, is never
// opened there: it is polled.
TEST_F(PadNodeTest, APadWithoutANodeInTheDeviceDirectoryIsPolled) {
    const fs::path elsewhere = root_ / "event9";
    ASSERT_EQ(::mkfifo(elsewhere.c_str(), 0600), 0);
    const struct {
        const char* name;
        std::string node;
    } cases[] = {
        {"no node (a virtual pad)", ""},
        {"a node outside the device directory", elsewhere.string()},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pad::AddPadForTesting(++id, c.node);
        ASSERT_TRUE(QTest::qWaitFor([id] { return pad::Watched().pads == id; }));
        EXPECT_EQ(pad::Watched().nodes, 0);
        EXPECT_TRUE(pad::Watched().polling);
    }
}

}  // namespace
