// Takes over Xlib's end of the program when the X connection breaks. libX11 is SDL's, already loaded: it is
// reached through the loader, so the program gains no link to it.
#include "platform/host/display_loss.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>

#include "platform/host/signals.h"

namespace platform {

namespace {

using IoErrorHandler = int (*)(Display*);
using IoErrorExitHandler = void (*)(Display*, void*);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);
using SetIoErrorExitHandler = void (*)(Display*, IoErrorExitHandler, void*);

// Main thread only: Xlib meets the break in the call that asked the server, and only the window's calls do.
Display* watched = nullptr;
void (*onLost)() = nullptr;
bool told = false;
IoErrorHandler earlier = nullptr;

// Xlib's first word on a broken connection. Its own says so and ends nothing since 1.7; another display's
// (a message box's) keeps it.
int sayBroken(Display* display) {
  if (display != watched && earlier != nullptr) return earlier(display);
  return 0;
}

// In place of Xlib's exit: the program ends in order instead. Returning lets Xlib make the display one whose
// calls fail at once.
void broken(Display* display, void*) {
  if (told) return;
  told = true;
  std::fprintf(stderr, "GlimmerHut: the display %s was lost (its X server went away); the run ends as a close does\n",
               DisplayString(display));
  if (onLost != nullptr) onLost();
}

}  // namespace

bool watchDisplayLoss(void* display, void (*lost)()) {
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return false;
  auto setHandler = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
  auto setExitHandler = reinterpret_cast<SetIoErrorExitHandler>(dlsym(xlib, "XSetIOErrorExitHandler"));
  // SDL keeps the library loaded as long as it has the display.
  dlclose(xlib);
  if (setHandler == nullptr || setExitHandler == nullptr) return false;
  // A request written to the gone server must fail, so that Xlib learns of the loss.
  letBrokenPipesFail();
  watched = static_cast<Display*>(display);
  onLost = lost;
  told = false;
  const IoErrorHandler before = setHandler(sayBroken);
  if (before != sayBroken) earlier = before;
  setExitHandler(watched, broken, nullptr);
  return true;
}

}  // namespace platform
