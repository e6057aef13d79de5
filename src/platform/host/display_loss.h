// Learns that the X server the desktop window lives on went away (a desktop session that died), instead of
// Xlib ending the program there and then.
#pragma once

namespace platform {

// Watches the Xlib display (a Display*) of SDL's window. When its connection breaks, stderr says so and `lost`
// runs once, on the thread that met the break, and the program goes on: the calls on that display fail
// from then on without asking it anything; from here on SIGPIPE ends nothing, so that a request written to the
// gone server fails instead of ending the program. False, and Xlib ends the program as before, where the
// libX11 SDL loaded cannot hand that over (before 1.7) or none is loaded.
bool watchDisplayLoss(void* display, void (*lost)());

}  // namespace platform
