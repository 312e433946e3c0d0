// Our window system, shell and system services: one window class and window, a message queue with
// peek/translate/dispatch semantics, the task bar modelled as a window whose shown/hidden state is kept,
// the millisecond tick count, sleep, the executable's name, a per-thread last error, debugger output,
// a message box and one extra thread. Everything here works before main() and after static destruction:
// its state is created on first use and never destroyed.
#pragma once
#include <cstddef>
#include <string>
#include "platform/wintypes.h"

struct WNDCLASSW {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra, cbWndExtra;
  HINSTANCE hInstance;
  void* hIcon;
  void* hCursor;
  void* hbrBackground;
  const WCHAR* lpszMenuName;
  const WCHAR* lpszClassName;
};

// Window classes and windows.
uint16_t RegisterClassW(const WNDCLASSW* wc);
HWND CreateWindowExW(DWORD exStyle, const WCHAR* className, const WCHAR* title, DWORD style, int x, int y, int w, int h,
                     HWND parent, void* menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
BOOL UpdateWindow(HWND window);
BOOL MoveWindow(HWND window, int x, int y, int w, int h, BOOL repaint);
HWND FindWindowW(const WCHAR* className, const WCHAR* title);
HWND GetActiveWindow();
int GetSystemMetrics(int index);
LRESULT DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void* LoadCursorW(HINSTANCE instance, const WCHAR* name);
void* GetSysColorBrush(int index);
#define IDC_ARROW (reinterpret_cast<const WCHAR*>(uintptr_t(32512)))

// Message queue.
BOOL PeekMessageW(MSG* msg, HWND window, UINT first, UINT last, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Shell.
BOOL SHFullScreen(HWND window, DWORD flags);

// System services.
DWORD GetTickCount();
void Sleep(DWORD ms);
// Long work that runs between frames (the start-up's loading) calls this after each piece: in a web page,
// whose one thread the browser shares, it gives the browser a turn once the work has gone on for a few
// milliseconds since the last wait, so that the page never stops answering for long. Nothing else
// happens meanwhile, no time passes on the game's clock, and on the desktop it does nothing.
void YieldWhenBusy();
DWORD GetModuleFileNameW(void* module, WCHAR* buffer, DWORD size);
// The executable's whole path in the game's form (backslash separators), read into a buffer that grows
// until the name fits: an install folder may be deeper than any fixed size. Empty when it cannot be read.
std::u16string ModuleFileName();
// The executable's whole path as the system gives it (slashes; a backslash is part of a name); empty
// when it cannot be read.
std::string NativeModuleFileName();
void SetLastError(DWORD code);
DWORD GetLastError();
void OutputDebugStringW(const WCHAR* text);
int MessageBoxW(HWND window, const WCHAR* text, const WCHAR* caption, UINT type);

typedef DWORD (*LPTHREAD_START_ROUTINE)(void* param);
HANDLE CreateThread(void* security, size_t stack, LPTHREAD_START_ROUTINE routine, void* param, DWORD flags, DWORD* id);
DWORD ResumeThread(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
DWORD WaitForSingleObject(HANDLE thread, DWORD ms);
BOOL CloseHandle(HANDLE handle);

// Inspection for tests and the hosts: what the shell was last told, the task bar's state.
struct ShellState {
  DWORD lastFullScreenFlags = 0;
  int fullScreenCalls = 0;
  bool taskBarVisible = true;
  int taskBarShowCalls = 0;
  int taskBarHideCalls = 0;
};
ShellState& Shell();
HWND MainWindow();   // the game's window, or null
int PendingMessageCount();   // messages to be handled before the next frame (input held for a later frame not counted)
void ClearMessageQueue();   // tests only
std::uint32_t ThreadPriorityOf(HANDLE thread);
void SetScreenMetrics(int width, int height);   // the display reports its logical size
