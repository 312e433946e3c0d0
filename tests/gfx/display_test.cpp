// The display wrapper opening and closing the screen. Built twice: beside a Data/Tidewar.ini of 240 x 320,
// and in a folder without one.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/display.h"
#include "platform/headless/headless_host.h"
#include "platform/winsys.h"

namespace {

HWND TestWindow() {
  static HWND window = [] {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.lpszClassName = WTEXT("GfxTestClass");
    RegisterClassW(&wc);
    return CreateWindowExW(0, WTEXT("GfxTestClass"), WTEXT("gfx"), WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                           nullptr, nullptr, nullptr);
  }();
  return window;
}

constexpr DWORD kShow = SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON;

}   // namespace

TEST(ModuleDir, IsTheExecutablesFolderWithATrailingBackslash) {
  std::u16string dir = GetModuleDir();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.front(), u'\\');
  EXPECT_EQ(dir.back(), u'\\');
  EXPECT_EQ(dir.find(u'/'), std::u16string::npos);
  WCHAR full[4096];
  DWORD n = GetModuleFileNameW(nullptr, full, 4096);
  ASSERT_GT(n, dir.size());
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(full), dir.size()), dir);
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(full) + dir.size(), n - dir.size()).find(u'\\'),
            std::u16string::npos);
}

#if GFX_SETTINGS_PRESENT

constexpr DWORD kHide = SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON;

TEST(Display, OpensAtTheConfiguredSizeAndGivesTheScreenBack) {
  HWND window = TestWindow();
  ASSERT_NE(window, nullptr);
  CDisplay display;
  ASSERT_NE(display.gapiDisplay, nullptr);
  EXPECT_EQ(display.backBuffer, nullptr);
  ASSERT_EQ(display.Open(window), 0);
  EXPECT_EQ(display.width, 240);
  EXPECT_EQ(display.height, 320);
  EXPECT_EQ(display.bpp, 16);
  ASSERT_NE(display.backBuffer, nullptr);
  EXPECT_EQ(display.backBuffer->GetWidth(), 240u);
  EXPECT_EQ(display.backBuffer->GetHeight(), 320u);
  ASSERT_NE(display.input, nullptr);
  EXPECT_FALSE(Shell().taskBarVisible);
  EXPECT_EQ(Shell().lastFullScreenFlags, kHide);
  GDKEYLIST keys = {};
  EXPECT_EQ(display.GetKeyList(&keys), 0);
  POINT p{10, 20};
  EXPECT_EQ(display.DeviceToLogical(&p), 0);

  EXPECT_EQ(display.Close(), 0);
  EXPECT_TRUE(Shell().taskBarVisible);
  EXPECT_EQ(Shell().lastFullScreenFlags, kShow);
  // A second close (the game object's destructor after shutdown) is harmless.
  const int shows = Shell().taskBarShowCalls;
  EXPECT_NE(display.Close(), 0);
  EXPECT_TRUE(Shell().taskBarVisible);
  EXPECT_EQ(Shell().taskBarShowCalls, shows + 1);
  EXPECT_FALSE(display.gapiDisplay->IsOpen());
}

// The window's scale the settings ask for reaches the host with the screen's size; the host alone
// decides what to make of it.
TEST(Display, HandsTheHostTheWindowScaleOfTheSettings) {
  for (int32_t scale : {0, 3}) {
    CDisplay display;
    display.windowScale = scale;
    ASSERT_EQ(display.Open(TestWindow()), 0);
    EXPECT_EQ(HeadlessHost().openedScale, scale);
    display.Close();
  }
}

// The settings file is still open while the screen opens, and the desktop's libraries start then: they
// print to whatever descriptor they take for stderr, so the file must not be open for writing.
TEST(Display, HoldsTheSettingsFileForReadingAloneWhileTheScreenOpens) {
  const std::string settings = std::filesystem::canonical("/proc/self/exe").parent_path() / "Data/Tidewar.ini";
  std::vector<int> accessModes;
  HeadlessHost().SetOpenScreenHook([&] {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
      std::error_code error;
      const std::filesystem::path target = std::filesystem::read_symlink(entry.path(), error);
      if (error || target != settings) continue;
      accessModes.push_back(::fcntl(std::stoi(entry.path().filename().string()), F_GETFL) & O_ACCMODE);
    }
  });
  CDisplay display;
  const int32_t opened = display.Open(TestWindow());
  HeadlessHost().SetOpenScreenHook(nullptr);
  ASSERT_EQ(opened, 0);
  display.Close();
  ASSERT_FALSE(accessModes.empty()) << "the settings file was not open while the screen opened";
  for (int mode : accessModes) EXPECT_EQ(mode, O_RDONLY) << settings << " is held open for writing";
}

#else

TEST(Display, WithoutTheSettingsFileOpenFailsAndCloseStillGivesTheTaskBarBack) {
  CDisplay display;
  EXPECT_EQ(display.Open(TestWindow()), 0x300001);
  EXPECT_EQ(display.backBuffer, nullptr);
  EXPECT_EQ(display.input, nullptr);
  EXPECT_TRUE(Shell().taskBarVisible);
  EXPECT_NE(display.Close(), 0);   // the display never opened
  EXPECT_TRUE(Shell().taskBarVisible);
  EXPECT_EQ(Shell().lastFullScreenFlags, kShow);
}

#endif
