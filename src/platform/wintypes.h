// Basic types and constants of our small window system. The game was written against a handheld's
// window system; these are our own definitions of the pieces it uses, with values we chose.
#pragma once
#include <cstdint>

typedef unsigned short WCHAR;   // 16-bit text code unit, as the utility library exports it
typedef int32_t LONG;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t BOOL;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef int32_t HRESULT;

#ifndef TRUE
#define TRUE 1
#define FALSE 0
#endif

// A wide string literal in our 16-bit text type: WTEXT("Tidewar").
#define WTEXT(s) (reinterpret_cast<const WCHAR*>(u"" s))

struct RECT {
  LONG left, top, right, bottom;
};
struct POINT {
  LONG x, y;
};

struct Window;   // window record, owned by the window system
typedef Window* HWND;
struct ThreadRecord;   // thread record, owned by the window system
typedef ThreadRecord* HANDLE;
typedef void* HINSTANCE;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
};

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// Window messages.
enum : UINT {
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_ACTIVATE = 0x0006,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_KEYDOWN = 256,
  WM_KEYUP = 257,
  WM_MOUSEMOVE = 512,
  WM_LBUTTONDOWN = 513,
  WM_LBUTTONUP = 514,
  WM_LBUTTONDBLCLK = 515,
};

enum : UINT { WA_INACTIVE = 0, WA_ACTIVE = 1, WA_CLICKACTIVE = 2 };
enum : UINT { PM_NOREMOVE = 0, PM_REMOVE = 1 };
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOW = 5, SW_MINIMIZE = 6 };
enum : int { SM_CXSCREEN = 0, SM_CYSCREEN = 1 };
enum : UINT { CS_VREDRAW = 0x1, CS_HREDRAW = 0x2 };
enum : DWORD { WS_POPUP = 0x80000000u, WS_VISIBLE = 0x10000000u };
enum : DWORD { WS_EX_TOPMOST = 0x8 };
enum : int { CW_USEDEFAULT = int(0x80000000u) };
enum : int { COLOR_WINDOW = 5 };
enum : UINT { MB_OK = 0 };
enum : DWORD { CREATE_SUSPENDED = 0x4 };
enum : int { THREAD_PRIORITY_NORMAL = 0, THREAD_PRIORITY_ABOVE_NORMAL = 2 };
enum : DWORD { INFINITE = 0xffffffffu, WAIT_OBJECT_0 = 0, WAIT_TIMEOUT = 258 };

// Shell full-screen flags.
enum : DWORD {
  SHFS_SHOWTASKBAR = 0x01,
  SHFS_HIDETASKBAR = 0x02,
  SHFS_SHOWSIPBUTTON = 0x04,
  SHFS_HIDESIPBUTTON = 0x08,
  SHFS_SHOWSTARTICON = 0x10,
  SHFS_HIDESTARTICON = 0x20,
};

// Virtual-key codes the hosts translate into.
enum : UINT {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_F1 = 0x70,
  VK_F11 = 0x7A,
};

// Error codes the game compares against.
enum : DWORD { ERROR_INVALID_INDEX = 1734, ERROR_NULL_FILE = 10009 };
#define E_OUTOFMEMORY HRESULT(0x8007000E)

inline LONG LoWordSigned(LPARAM l) { return int16_t(uint16_t(uint32_t(l) & 0xffff)); }
inline LONG HiWordSigned(LPARAM l) { return int16_t(uint16_t((uint32_t(l) >> 16) & 0xffff)); }
inline LPARAM MakePointParam(int x, int y) {
  return LPARAM((uint32_t(uint16_t(int16_t(x)))) | (uint32_t(uint16_t(int16_t(y))) << 16));
}

inline BOOL PtInRect(const RECT* r, POINT p) {
  return p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
