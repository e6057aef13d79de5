// Window classes and windows: a table of the program's windows, one of which the desktop shows.
#include "platform/api/window.h"

#include <algorithm>
#include <list>
#include <string>
#include <utility>

#include "platform/api/gdi.h"
#include "platform/api/handle.h"
#include "platform/api/windowing.h"
#include "platform/device/device.h"
#include "platform/host/desktop.h"
#include "platform/host/instance.h"
#include "platform/host/signals.h"

// One window. Handles are pointers into the windows list. An entry with remoteProcess set is a
// placeholder that FindWindowW makes for another instance's window; most calls refuse it and never
// call its proc, which stays null.
struct HWND__ {
  std::u16string className;
  std::u16string title;
  WNDPROC proc = nullptr;
  LONG_PTR userData = 0;
  HBRUSH background = nullptr;
  int width = 0;
  int height = 0;
  bool topLevel = false;
  bool visible = false;
  bool needsPaint = false;
  int remoteProcess = 0;  // nonzero: the window of another running instance
};

namespace {

// A registered class. CreateWindowExW copies its proc and brush into each window, so unregistering
// it leaves existing windows untouched.
struct WindowClass {
  std::u16string name;
  WNDPROC proc;
  HBRUSH background;
};

// Windows live on the main thread only, like the handheld's message queue that serves them.
std::list<WindowClass> classes;
std::list<HWND__> windows;  // a list keeps handles stable
// The first local top-level window. It alone is tied to the desktop window and to the published
// single-instance entry.
HWND mainHandle = nullptr;
// What GetForegroundWindow reports. ShowWindow sets it directly, while setForeground also posts
// WM_ACTIVATE.
bool foreground = false;
// Set when the main window is first shown; takeExposePending reads it once and clears it.
bool exposePending = false;

// Names match exactly, case included.
WindowClass* findClass(std::u16string_view name) {
  for (WindowClass& c : classes) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

// The linear search keeps a stale or foreign pointer from ever being dereferenced. Clearing bit 0
// works because HWND__ objects are aligned to more than one byte. Example: &w | 1 maps back to &w.
HWND validWindow(HWND window) {
  // The handheld lets callers tag a handle's lowest bit; it never names another window.
  auto* plain = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(window) & ~uintptr_t{1});
  for (HWND__& w : windows) {
    if (&w == plain) return plain;
  }
  return nullptr;
}

}  // namespace

ATOM RegisterClassW(const WNDCLASSW* windowClass) {
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr || windowClass->lpfnWndProc == nullptr) return 0;
  if (findClass(windowClass->lpszClassName) != nullptr) return 0;
  classes.push_back({windowClass->lpszClassName, windowClass->lpfnWndProc, windowClass->hbrBackground});
  // The atom is the class count after adding. Nothing here turns it back into a class; lookups go
  // by name.
  return static_cast<ATOM>(classes.size());
}

BOOL UnregisterClassW(LPCWSTR className, HINSTANCE) {
  if (className == nullptr) return FALSE;
  for (const HWND__& w : windows) {
    // Remote placeholders are passed over, since their class belongs to another process.
    if (w.remoteProcess == 0 && w.className == className) return FALSE;  // still in use
  }
  auto it = std::find_if(classes.begin(), classes.end(), [&](const WindowClass& c) { return c.name == className; });
  if (it == classes.end()) return FALSE;
  classes.erase(it);
  return TRUE;
}

HWND CreateWindowExW(DWORD, LPCWSTR className, LPCWSTR windowName, DWORD style, int, int, int width, int height,
                     HWND parent, HMENU, HINSTANCE, LPVOID) {
  constexpr DWORD kNoSuchClass = 1407;  // the handheld's ERROR_CANNOT_FIND_WND_CLASS
  WindowClass* windowClass = className ? findClass(className) : nullptr;
  if (windowClass == nullptr) {
    SetLastError(kNoSuchClass);
    return nullptr;
  }
  HWND__ w;
  w.className = windowClass->name;
  w.title = windowName ? windowName : u"";
  w.proc = windowClass->proc;
  w.background = windowClass->background;
  w.width = std::max(width, 0);
  w.height = std::max(height, 0);
  w.topLevel = parent == nullptr;

  // The order matters. Publishing comes first, so a second start never opens a desktop window. If
  // the desktop then fails to open, the entry is withdrawn, so no other start finds an instance
  // that is not there.
  bool becomesMain = w.topLevel && mainHandle == nullptr;
  if (becomesMain && !platform::publishWindow(w.className, w.title)) {
    // Another instance got there between our search and now: leave it in front, make nothing, and tell the
    // caller that it is a second start rather than a failure.
    platform::bringInstanceForward(platform::findPublishedWindow(w.className, w.title));
    SetLastError(ERROR_ALREADY_EXISTS);
    return nullptr;
  }
  if (becomesMain && !platform::openDesktop(w.title)) {
    // A run nobody could see or play is no running instance.
    platform::unpublishWindow();
    SetLastError(ERROR_GEN_FAILURE);
    return nullptr;
  }
  windows.push_back(std::move(w));
  HWND window = &windows.back();
  if (becomesMain) mainHandle = window;
  // The window is in the list and mainHandle is set before WM_CREATE, so the proc can already use
  // its handle. The result is ignored, so a proc cannot refuse its creation.
  window->proc(window, WM_CREATE, 0, 0);
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  return window;
}

BOOL DestroyWindow(HWND window) {
  window = validWindow(window);
  if (window == nullptr || window->remoteProcess != 0) return FALSE;
  // WM_DESTROY goes out while the handle is still valid. For the main window, the desktop and the
  // published entry are then released and the flags reset, so a later top-level window becomes
  // main again.
  window->proc(window, WM_DESTROY, 0, 0);
  if (window == mainHandle) {
    platform::closeDesktop();
    platform::unpublishWindow();
    mainHandle = nullptr;
    foreground = false;
    exposePending = false;
  }
  // Queued messages for the window are dropped before its entry is erased, so none is delivered to
  // a freed handle.
  platform::discardMessages(window);
  windows.remove_if([window](const HWND__& w) { return &w == window; });
  return TRUE;
}

BOOL IsWindow(HWND window) { return validWindow(window) != nullptr; }

BOOL ShowWindow(HWND window, int command) {
  window = validWindow(window);
  if (window == nullptr || window->remoteProcess != 0) return FALSE;
  bool wasVisible = window->visible;
  // Any command other than SW_HIDE shows the window. The return value is the earlier visibility.
  window->visible = command != SW_HIDE;
  if (window->visible && !wasVisible) {
    window->needsPaint = true;
    if (window == mainHandle) {
      platform::showDesktopWindow(true);
      platform::showScreenOnDesktop(true);
      // Foreground is set directly, with no WM_ACTIVATE, unlike setForeground.
      foreground = true;
      // The desktop shows the window a moment later and asks for a paint then, like the handheld's shell.
      exposePending = true;
    }
  } else if (!window->visible && wasVisible && window == mainHandle) {
    // Hiding the main window hides only the desktop window; foreground stays as it was.
    platform::showDesktopWindow(false);
  }
  return wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
  window = validWindow(window);
  if (window == nullptr || window->remoteProcess != 0) return FALSE;
  // Paints synchronously, and only a visible window that was marked; otherwise it does nothing and
  // still succeeds.
  if (window->visible && window->needsPaint) window->proc(window, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT*, BOOL) {
  window = validWindow(window);
  if (window == nullptr || window->remoteProcess != 0) return FALSE;
  window->needsPaint = true;
  return TRUE;
}

// Remote placeholders are allowed here and give 0 by 0, since their sizes are never set.
BOOL GetClientRect(HWND window, RECT* rect) {
  window = validWindow(window);
  if (window == nullptr || rect == nullptr) return FALSE;
  *rect = {0, 0, window->width, window->height};
  return TRUE;
}

HWND FindWindowW(LPCWSTR className, LPCWSTR windowName) {
  for (HWND__& w : windows) {
    if (w.remoteProcess != 0 || !w.topLevel) continue;
    if ((className == nullptr || w.className == className) && (windowName == nullptr || w.title == windowName))
      return &w;
  }
  // A remote search needs both names, which are what another instance publishes.
  if (className == nullptr || windowName == nullptr) return nullptr;
  int process = platform::findPublishedWindow(className, windowName);
  if (process == 0) return nullptr;
  // A remote window found before is reused, so each process keeps one entry. A new one stays in
  // the list, since DestroyWindow refuses remote windows.
  for (HWND__& w : windows) {
    if (w.remoteProcess == process && w.className == className && w.title == windowName) return &w;
  }
  HWND__ remote;
  remote.className = className;
  remote.title = windowName;
  remote.topLevel = true;
  remote.visible = true;
  remote.remoteProcess = process;
  windows.push_back(std::move(remote));
  return &windows.back();
}

BOOL SetForegroundWindow(HWND window) {
  window = validWindow(window);
  if (window == nullptr) return FALSE;
  if (window->remoteProcess != 0) return platform::bringInstanceForward(window->remoteProcess) ? TRUE : FALSE;
  // Only the main window can be brought forward; any other local window gives FALSE.
  if (window != mainHandle) return FALSE;
  platform::raiseDesktopWindow();
  platform::setForeground(true);
  return TRUE;
}

HWND GetForegroundWindow() { return foreground ? mainHandle : nullptr; }

LONG_PTR GetWindowLongPtrW(HWND window, int index) {
  window = validWindow(window);
  if (window == nullptr || window->remoteProcess != 0) return 0;
  if (index == GWL_WNDPROC) return reinterpret_cast<LONG_PTR>(window->proc);
  if (index == GWL_USERDATA) return window->userData;
  return 0;
}

LONG_PTR SetWindowLongPtrW(HWND window, int index, LONG_PTR value) {
  window = validWindow(window);
  if (window == nullptr || window->remoteProcess != 0) return 0;
  // The old value is read before the change. An unknown index returns 0 and changes nothing. A
  // null proc is ignored, so a window keeps a proc for the messages sent to it unconditionally.
  LONG_PTR old = GetWindowLongPtrW(window, index);
  if (index == GWL_WNDPROC && value != 0) window->proc = reinterpret_cast<WNDPROC>(value);
  if (index == GWL_USERDATA) window->userData = value;
  return old;
}

LRESULT CallWindowProcW(WNDPROC proc, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

LRESULT DefWindowProcW(HWND window, UINT message, WPARAM, LPARAM) {
  if (message == WM_CLOSE) {
    DestroyWindow(window);
  } else if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
  }
  return 0;
}

int GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN) return platform::device().screenWidth;
  if (index == SM_CYSCREEN) return platform::device().screenHeight;
  return 0;
}

HDC__* BeginPaint(HWND window, PAINTSTRUCT* paint) {
  window = validWindow(window);
  if (window == nullptr || paint == nullptr) return nullptr;
  *paint = {};
  paint->rcPaint = {0, 0, window->width, window->height};
  paint->hdc = GetDC(window);
  // The whole client area is erased with the class brush only when the window was marked;
  // needsPaint is cleared in any case.
  if (window->needsPaint && window->background != nullptr) {
    FillRect(paint->hdc, &paint->rcPaint, window->background);
    paint->fErase = TRUE;
  }
  window->needsPaint = false;
  return paint->hdc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (validWindow(window) == nullptr || paint == nullptr) return FALSE;
  if (paint->hdc != nullptr) ReleaseDC(window, paint->hdc);
  return TRUE;
}

namespace platform {

HWND mainWindow() { return mainHandle; }

bool isForeground() { return foreground; }

void setForeground(bool active) {
  // Nothing happens without a main window or when nothing changes, so WM_ACTIVATE is posted only
  // on a real change.
  if (mainHandle == nullptr || active == foreground) return;
  foreground = active;
  PostMessageW(mainHandle, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

void exposeMainWindow() {
  // Only a visible main window is marked; a hidden one would never be found by windowNeedingPaint.
  if (mainHandle != nullptr && mainHandle->visible) mainHandle->needsPaint = true;
}

bool takeExposePending() { return std::exchange(exposePending, false); }

HWND windowNeedingPaint() {
  // Returns the first marked window in creation order, one per call.
  for (HWND__& w : windows) {
    if (w.remoteProcess == 0 && w.visible && w.needsPaint) return &w;
  }
  return nullptr;
}

WNDPROC windowProc(HWND window) {
  window = validWindow(window);
  // Null for remote placeholders, whose proc is never set.
  return window && window->remoteProcess == 0 ? window->proc : nullptr;
}

}  // namespace platform
