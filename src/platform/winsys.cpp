#include "platform/winsys.h"

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <algorithm>
#include <vector>

#include "platform/end_signals.h"
#include "platform/files.h"
#include "platform/host.h"
#include "platform/never_destroyed.h"
#include "platform/winsys_queue.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/page_suspend.h"
#include "platform/web/web_clock.h"
#endif

struct Window {
  std::u16string className;
  std::u16string title;
  WNDPROC proc = nullptr;
  bool visible = false;
  bool shownOnce = false;
  int x = 0, y = 0, w = 0, h = 0;
};

struct ThreadRecord {
  std::mutex m;
  std::condition_variable cv;
  std::thread thread;
  bool resumed = false;
  bool done = false;
  bool joined = false;
  int priority = THREAD_PRIORITY_NORMAL;
  LPTHREAD_START_ROUTINE routine = nullptr;
  void* param = nullptr;
  DWORD exitCode = 0;
};

namespace {

struct ClassRecord {
  std::u16string name;
  WNDCLASSW wc;
};

// The window system's state. Created on first use and never destroyed, so the game object's
// constructor (before main) and destructor (after static destruction) can still use it.
struct WinSys {
  std::mutex mu;
  std::vector<ClassRecord> classes;
  std::vector<Window*> windows;
  // Destroyed windows are kept, never freed: a handle that outlives its window then never names a
  // window created later at the same address.
  std::vector<Window*> destroyed;
  CMessageQueue queue;
  Window* mainWindow = nullptr;
  Window* activeWindow = nullptr;
  Window* taskBar = nullptr;
  ShellState shell;

  WinSys() {
    taskBar = new Window;
    taskBar->className = u"HHTaskbar";
    taskBar->visible = true;
    windows.push_back(taskBar);
  }
};

WinSys& W() { return NeverDestroyed([] { return new WinSys; }); }

std::u16string ToU16(const WCHAR* s) {
  std::u16string out;
  if (s)
    for (; *s; ++s) out.push_back(char16_t(*s));
  return out;
}

bool Alive(HWND window) {
  WinSys& w = W();
  for (Window* win : w.windows)
    if (win == window) return true;
  return false;
}

thread_local DWORD t_lastError = 0;

}   // namespace

uint16_t RegisterClassW(const WNDCLASSW* wc) {
  if (!wc || !wc->lpszClassName) return 0;
  WinSys& w = W();
  std::lock_guard<std::mutex> lock(w.mu);
  w.classes.push_back({ToU16(wc->lpszClassName), *wc});
  return uint16_t(w.classes.size());
}

HWND CreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* title, DWORD style, int x, int y, int width,
                     int height, HWND parent, void* menu, HINSTANCE instance, void* param) {
  WinSys& w = W();
  Window* win = nullptr;
  {
    std::lock_guard<std::mutex> lock(w.mu);
    std::u16string name = ToU16(className);
    const ClassRecord* cls = nullptr;
    for (const ClassRecord& c : w.classes)
      if (c.name == name) cls = &c;
    if (!cls) return nullptr;
    win = new Window;
    win->className = name;
    win->title = ToU16(title);
    win->proc = cls->wc.lpfnWndProc;
    // Position and size are the window manager's on the desktop; remember what we were asked.
    win->x = x == CW_USEDEFAULT ? 0 : x;
    win->y = y == CW_USEDEFAULT ? 0 : y;
    win->w = width == CW_USEDEFAULT ? 0 : width;
    win->h = height == CW_USEDEFAULT ? 0 : height;
    w.windows.push_back(win);
    if (!w.mainWindow) w.mainWindow = win;
  }
  if (win->proc) win->proc(win, WM_CREATE, 0, 0);
  if (style & WS_VISIBLE) ShowWindow(win, SW_SHOW);
  return win;
}

BOOL DestroyWindow(HWND window) {
  WinSys& w = W();
  if (!Alive(window)) return FALSE;
  if (window->proc) window->proc(window, WM_DESTROY, 0, 0);
  std::lock_guard<std::mutex> lock(w.mu);
  for (size_t i = 0; i < w.windows.size(); ++i)
    if (w.windows[i] == window) w.windows.erase(w.windows.begin() + long(i));
  w.destroyed.push_back(window);
  if (w.mainWindow == window) w.mainWindow = nullptr;
  if (w.activeWindow == window) w.activeWindow = nullptr;
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  WinSys& w = W();
  if (!window || !Alive(window)) return FALSE;
  if (window == w.taskBar) {
    if (command == SW_HIDE) {
      w.shell.taskBarVisible = false;
      ++w.shell.taskBarHideCalls;
    } else {
      w.shell.taskBarVisible = true;
      ++w.shell.taskBarShowCalls;
    }
    return TRUE;
  }
  bool wasVisible = window->visible;
  // Minimising is the handheld's answer to losing focus; a desktop window stays where it is.
  if (command == SW_MINIMIZE) return wasVisible;
  window->visible = command != SW_HIDE;
  // Showing the window the first time activates it, as the window system does for a new top window.
  if (window->visible && !window->shownOnce) {
    window->shownOnce = true;
    w.activeWindow = window;
    if (window->proc) window->proc(window, WM_ACTIVATE, WA_ACTIVE, 0);
  }
  return wasVisible;
}

BOOL UpdateWindow(HWND window) { return Alive(window) ? TRUE : FALSE; }

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  if (!Alive(window)) return FALSE;
  window->x = x;
  window->y = y;
  window->w = width;
  window->h = height;
  return TRUE;
}

HWND FindWindowW(const WCHAR* className, const WCHAR* title) {
  WinSys& w = W();
  std::lock_guard<std::mutex> lock(w.mu);
  std::u16string name = ToU16(className);
  for (Window* win : w.windows)
    if (win->className == name && (!title || win->title == ToU16(title))) return win;
  return nullptr;
}

HWND GetActiveWindow() { return W().activeWindow; }
HWND MainWindow() { return W().mainWindow; }

namespace {
int g_screenWidth = 240;
int g_screenHeight = 320;
}   // namespace

void SetScreenMetrics(int width, int height) {
  g_screenWidth = width;
  g_screenHeight = height;
}

int GetSystemMetrics(int index) {
  // The game's logical screen: the display's size once it is open.
  if (index == SM_CXSCREEN) return g_screenWidth;
  if (index == SM_CYSCREEN) return g_screenHeight;
  return 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CLOSE) DestroyWindow(window);
  return 0;
}

void* LoadCursorW(HINSTANCE, const WCHAR*) { return nullptr; }
void* GetSysColorBrush(int) { return nullptr; }

BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove) {
  WinSys& w = W();
  MSG next;
  {
    std::lock_guard<std::mutex> lock(w.mu);
    if (w.queue.Next(next, remove & PM_REMOVE)) {
      if (msg) *msg = next;
      return TRUE;
    }
  }
  // Nothing to handle before the frame: the host turns what the player did meanwhile into messages.
  Host().PumpEvents();
  // A signal that ends the program closes the window, as its close button does (end_signals.h).
  static bool closing = false;
  if (!closing && EndSignalled() && MainWindow()) {
    closing = true;
    DestroyWindow(MainWindow());
  }
#ifdef __EMSCRIPTEN__
  // A page nobody sees runs no frames: while the game has its display suspended the queue waits for
  // what the page does next (shown again, the window's activation) instead of letting a frame run.
  while (PageSuspended()) {
    {
      std::lock_guard<std::mutex> lock(w.mu);
      if (w.queue.Next(next, remove & PM_REMOVE)) {
        if (msg) *msg = next;
        return TRUE;
      }
    }
    WaitForPageShown();
    Host().PumpEvents();
  }
#endif
  std::lock_guard<std::mutex> lock(w.mu);
  if (w.queue.Next(next, remove & PM_REMOVE)) {
    if (msg) *msg = next;
    return TRUE;
  }
  if (remove & PM_REMOVE) w.queue.FrameRuns();
  return FALSE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg || !msg->hwnd || !Alive(msg->hwnd) || !msg->hwnd->proc) return 0;
  return msg->hwnd->proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WinSys& w = W();
  std::lock_guard<std::mutex> lock(w.mu);
  w.queue.Post({window, message, wParam, lParam, Host().Ticks()});
  return TRUE;
}

void PostQuitMessage(int exitCode) { PostMessageW(nullptr, WM_QUIT, WPARAM(exitCode), 0); }

int PendingMessageCount() {
  WinSys& w = W();
  std::lock_guard<std::mutex> lock(w.mu);
  return w.queue.Ready();
}

void ClearMessageQueue() {
  WinSys& w = W();
  std::lock_guard<std::mutex> lock(w.mu);
  w.queue.Clear();
}

BOOL SHFullScreen(HWND window, DWORD flags) {
  ShellState& s = W().shell;
  s.lastFullScreenFlags = flags;
  ++s.fullScreenCalls;
  return TRUE;
}

ShellState& Shell() { return W().shell; }

DWORD GetTickCount() { return Host().Ticks(); }

#ifdef __EMSCRIPTEN__
namespace {
// The longest the page works without giving the browser a turn, in the start-up's loading: well under
// the 50 ms a task may take before the browser counts it long, on a phone's processor a few times
// slower than a desktop's.
constexpr double kBusySliceMs = 10;
}   // namespace
// Straight to the page's wait, not through the host's virtual call: the wait hands control to the
// browser, and only the functions on a direct path to it need the build's stack unwinding.
void Sleep(DWORD ms) { WebSleep(ms); }
void YieldWhenBusy() { WebYieldWhenBusy(kBusySliceMs); }
#else
void Sleep(DWORD ms) { Host().SleepMs(ms); }
void YieldWhenBusy() {}
#endif

#ifdef __EMSCRIPTEN__
// In a web page the game's files are packed into the page's file system under /tidewar, and the
// program stands among them as it does in its install folder.
constexpr char kWebModulePath[] = "/tidewar/tidewar";
#endif

std::string NativeModuleFileName() {
#ifdef __EMSCRIPTEN__
  return kWebModulePath;
#else
  char tmp[4096];
  ssize_t n = ::readlink("/proc/self/exe", tmp, sizeof tmp);
  if (n > 0 && size_t(n) < sizeof tmp) return std::string(tmp, size_t(n));
  // A path longer than the kernel's link buffer: ask again with a bigger one.
  std::vector<char> big(1 << 16);
  n = ::readlink("/proc/self/exe", big.data(), big.size());
  return n > 0 ? std::string(big.data(), size_t(n)) : std::string();
#endif
}

DWORD GetModuleFileNameW(void* module, WCHAR* buffer, DWORD size) {
  if (!buffer || size == 0) return 0;
  const std::string path = NativeModuleFileName();
  if (path.empty()) return 0;
  // Report it in the handheld's form, with backslash separators.
  DWORD count = 0;
  for (unsigned char c : path) {
    if (count + 1 >= size) {
      buffer[count] = 0;
      SetLastError(122);   // the buffer is too small
      return size;
    }
    buffer[count++] = WCHAR(c == '/' ? '\\' : c);
  }
  buffer[count] = 0;
  return count;
}

std::u16string ModuleFileName() {
  std::vector<WCHAR> buffer(260);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    // A name that filled the buffer may have been cut short: ask again with room to spare. No real
    // path is a megabyte long; past that, keep what was read.
    if (n + 1 < buffer.size() || buffer.size() >= (1u << 20))
      return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), std::min<size_t>(n, buffer.size() - 1));
    buffer.resize(buffer.size() * 2);
  }
}

void SetLastError(DWORD code) { t_lastError = code; }
DWORD GetLastError() { return t_lastError; }

void OutputDebugStringW(const WCHAR* text) {
  if (!text || !Host().DebugOutputEnabled()) return;
  std::string s = NarrowLatin1(text);
  std::fputs(s.c_str(), stderr);
}

int MessageBoxW(HWND window, const WCHAR* text, const WCHAR* caption, UINT type) {
  Host().ShowMessage(caption ? NarrowLatin1(caption) : std::string(), text ? NarrowLatin1(text) : std::string());
  return 1;
}

HANDLE CreateThread(void* security, size_t stack, LPTHREAD_START_ROUTINE routine, void* param, DWORD flags, DWORD* id) {
  if (!routine) return nullptr;
#ifdef __EMSCRIPTEN__
  // A web page has one thread, and nothing is made to look as if it ran beside the game: no thread is
  // created. What the game's one extra thread does runs from the frame waits instead
  // (src/platform/web/web_clock.h).
  SetLastError(50);   // not supported
  return nullptr;
#else
  // Thread records are never freed: the game's destructor may still touch its thread after static
  // destruction.
  ThreadRecord* t = new ThreadRecord;
  t->routine = routine;
  t->param = param;
  t->resumed = !(flags & CREATE_SUSPENDED);
  t->thread = std::thread([t] {
    {
      std::unique_lock<std::mutex> lock(t->m);
      t->cv.wait(lock, [t] { return t->resumed; });
    }
    DWORD code = t->routine(t->param);
    std::lock_guard<std::mutex> lock(t->m);
    t->exitCode = code;
    t->done = true;
    t->cv.notify_all();
  });
  if (id) *id = 1;
  return t;
#endif
}

DWORD ResumeThread(HANDLE thread) {
  if (!thread) return DWORD(-1);
  std::lock_guard<std::mutex> lock(thread->m);
  DWORD previous = thread->resumed ? 0 : 1;
  thread->resumed = true;
  thread->cv.notify_all();
  return previous;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
  if (!thread) return FALSE;
  // Best effort: the desktop scheduler gives an unprivileged program no higher priority; we keep
  // the value so the game's choice can be checked.
  thread->priority = priority;
  return TRUE;
}

std::uint32_t ThreadPriorityOf(HANDLE thread) { return thread ? uint32_t(thread->priority) : 0; }

DWORD WaitForSingleObject(HANDLE thread, DWORD ms) {
  if (!thread) return WAIT_OBJECT_0;
  std::unique_lock<std::mutex> lock(thread->m);
  if (ms == INFINITE) {
    thread->cv.wait(lock, [thread] { return thread->done; });
  } else if (!thread->cv.wait_for(lock, std::chrono::milliseconds(ms), [thread] { return thread->done; })) {
    return WAIT_TIMEOUT;
  }
  if (!thread->joined) {
    thread->joined = true;
    lock.unlock();
    thread->thread.join();
  }
  return WAIT_OBJECT_0;
}

BOOL CloseHandle(HANDLE thread) {
  if (!thread) return FALSE;
  // Only a thread that has ended and been waited for can go; a running one keeps its record.
  {
    std::lock_guard<std::mutex> lock(thread->m);
    if (!thread->joined) return TRUE;
  }
  delete thread;
  return TRUE;
}
