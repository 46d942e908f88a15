/*
 * Tests window geometry and the single-instance lock. The fixture starts and stops video around
 * each window test, so each one creates its own window; the lock tests need no video and run as
 * plain tests. Together they check how the client rectangle follows the frame, how panels and
 * window borders shrink the work area, how full screen maps game pixels onto a scaled viewport,
 * and where the lock file may be made.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "runtime/host/system/InstanceLock.h"
#include "runtime/host/window/SdlWindow.h"
#include "runtime/host/window/Window.h"
#include "runtime/host/window/WindowMessages.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TestDirectory.h"

namespace {

class HostWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(HostVideoStart()); }
  void TearDown() override { HostVideoStop(); }
};

TEST_F(HostWindowTest, ClientRectangleFollowsTheFrame) {
  // Here the client rectangle equals the rectangle given at creation. After a new frame only the
  // client's size, 960 x 720, is checked, and once the window is gone the query fails.
  ASSERT_NE(HostWindowCreate("t", HostWindowStyle::Windowed, HostRect{100, 50, 740, 530}), 0u);
  HostRect client;
  ASSERT_TRUE(HostWindowClientRect(&client));
  EXPECT_EQ(client.left, 100);
  EXPECT_EQ(client.top, 50);
  EXPECT_EQ(client.right, 740);
  EXPECT_EQ(client.bottom, 530);
  HostWindowSetFrameRect(HostRect{10, 20, 970, 740});
  ASSERT_TRUE(HostWindowClientRect(&client));
  EXPECT_EQ(client.right - client.left, 960);
  EXPECT_EQ(client.bottom - client.top, 720);
  HostWindowDestroy();
  EXPECT_FALSE(HostWindowClientRect(&client));
}

TEST_F(HostWindowTest, TheWorkAreaLeavesOutPanelsAndTheWindowsBorders) {
  // A 1920 x 1080 desktop with a 32-pixel panel on top, a window with a
  // 37-pixel title bar and 2-pixel sides.
  int width = -1, height = -1;
  // Below the panel the area is 1920 x 1048. Taking away 2 + 2 for the sides leaves 1916 wide, and
  // taking away 37 + 2 for the title bar and bottom border leaves 1009 high. Borders wider than
  // the area give 0, not a negative size.
  HostClientSizeInside(HostRect{0, 32, 1920, 1080}, HostRect{2, 37, 2, 2}, &width, &height);
  EXPECT_EQ(width, 1916);
  EXPECT_EQ(height, 1009);
  HostClientSizeInside(HostRect{0, 0, 10, 10}, HostRect{8, 8, 8, 8}, &width, &height);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);

  // Here the display has no panel and the window no borders.
  ASSERT_NE(HostWindowCreate("t", HostWindowStyle::Windowed, HostRect{0, 0, 640, 480}), 0u);
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0);
  // With neither panel nor borders, the client size equals SDL's usable bounds of display 0.
  HostWorkAreaClientSize(&width, &height);
  EXPECT_EQ(width, usable.w);
  EXPECT_EQ(height, usable.h);
}

TEST_F(HostWindowTest, FullScreenShowsTheGameScreenScaledToTheDesktop) {
  ASSERT_NE(HostWindowCreate("t", HostWindowStyle::Windowed, HostRect{0, 0, 640, 480}), 0u);
  // Older messages are discarded so the loop below sees only what the style change queued.
  HostDiscardMessages();
  HostWindowSetStyle(HostWindowStyle::FullScreen);
  // The change of style stands for a change of display mode.
  HostMessage m;
  bool sawChange = false;
  while (HostPeekMessage(&m)) {
    HostRemoveMessage();
    if (m.id == HostMessageId::DisplayChange) {
      sawChange = true;
      // p2 and p3 report the 640 x 480 mode.
      EXPECT_EQ(m.p1, 32);
      EXPECT_EQ(m.p2, 640);
      EXPECT_EQ(m.p3, 480);
    }
  }
  EXPECT_TRUE(sawChange);
  // In full screen the client rectangle takes the size set here, 640 x 400, starting at the
  // origin.
  HostWindowSetFrameRect(HostRect{0, 0, 640, 400});
  HostRect client;
  ASSERT_TRUE(HostWindowClientRect(&client));
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(client.bottom, 400);

  // Window pixels and game pixels map onto each other through the viewport.
  const SDL_Rect v = HostPictureViewport();
  // The viewport keeps the client's 640:400 shape; comparing cross products means no division has
  // to round.
  EXPECT_EQ(static_cast<int64_t>(v.w) * 400, static_cast<int64_t>(v.h) * 640);
  // The viewport's centre in window pixels maps to the client's centre (320, 200), and back to the
  // same window pixel.
  int x = v.x + v.w / 2;
  int y = v.y + v.h / 2;
  HostWindowPixelsToClient(&x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 200);
  HostClientToWindowPixels(&x, &y);
  EXPECT_EQ(x, v.x + v.w / 2);
  EXPECT_EQ(y, v.y + v.h / 2);
}

TEST(InstanceLock, ASecondHolderOfTheSameNameIsRefused) {
  // The process id in the name keeps concurrent runs from sharing a lock.
  const std::string name = "MovanLockTest-" + std::to_string(getpid());
  ASSERT_TRUE(HostAcquireInstanceLock(name.c_str()));
  // What another process finds: the same name is taken, another is free.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child reports all three results through its exit status, which is 0 only if the held name
  // was refused, another name was free and a switched-off lock let the held name through. _exit
  // ends the child without running its exit handlers or static destructors.
  if (child == 0) {
    const bool same = HostAcquireInstanceLock(name.c_str());
    const bool other = HostAcquireInstanceLock((name + "-other").c_str());
    HostSetInstanceLockEnabled(false);
    const bool switchedOff = HostAcquireInstanceLock(name.c_str());
    _exit(!same && other && switchedOff ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Once the parent releases it, the same name can be taken again.
  HostReleaseInstanceLock();
  EXPECT_TRUE(HostAcquireInstanceLock(name.c_str()));
  HostReleaseInstanceLock();
}

TEST(InstanceLock, LivesInTheUsersRuntimeFolderAndRefusesALinkThere) {
  TestDirectory runtime;
  // The owner-only mode 0700 makes this runtime folder one the lock may use.
  ASSERT_EQ(chmod(runtime.Path().c_str(), 0700), 0);
  const ScopedEnvironmentVariable scoped("XDG_RUNTIME_DIR", runtime.Path());
  const std::string path = HostInstanceLockPath("MovanLinkTest");
  ASSERT_EQ(path.rfind(runtime.Path() + "/", 0), 0u) << path;

  TestDirectory elsewhere;
  const std::string target = elsewhere.File("made.lock");
  // A symbolic link sits where the lock file belongs and points into another folder.
  ASSERT_EQ(symlink(target.c_str(), path.c_str()), 0);
  // The player still starts, but no file appears at the link's target.
  EXPECT_TRUE(HostAcquireInstanceLock("MovanLinkTest"));
  HostReleaseInstanceLock();
  EXPECT_FALSE(FileExists(target));
}

TEST(InstanceLock, AFolderOthersMayWriteIsNotUsed) {
  TestDirectory shared;
  // Mode 0777 lets anyone write the folder, so the lock path must lie outside it.
  ASSERT_EQ(chmod(shared.Path().c_str(), 0777), 0);
  const ScopedEnvironmentVariable scoped("XDG_RUNTIME_DIR", shared.Path());
  const std::string path = HostInstanceLockPath("MovanLinkTest");
  EXPECT_NE(path.rfind(shared.Path() + "/", 0), 0u) << path;
  // With an empty path there is no folder to inspect.
  if (!path.empty()) {
    // The fallback is a folder of this user's own that nobody else may enter.
    struct stat st;
    const std::string folder = path.substr(0, path.rfind('/'));
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(st.st_mode & 077, 0u);
  }
}

}  // namespace
