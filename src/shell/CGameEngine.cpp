// The engine's life: construction, Run with its device probes, init, the loop, tick and shutdown.
#include "shell/CGameEngine.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/lang/DExceptionBase.h"
#include "core/lang/DSystem.h"
#include "core/rms/DRecordStore.h"
#include "net/messaging/DMessageConnection.h"
#include "platform/api/settings.h"
#include "platform/api/sync.h"
#include "platform/api/sysinfo.h"
#include "platform/api/tickcount.h"
#include "shell/ErrorBox.h"
#include "shell/ExitStatus.h"
#include "shell/hal/ScreenHAL.h"
#include "shell/lcdui/DFont.h"
#include "shell/log/ProgramLogs.h"
#include "sound/DManager.h"

using nuv::lang::DExceptionBase;
using nuv::lang::DStringPtr;
using nuv::microedition::lcdui::DDisplay;
using nuv::microedition::lcdui::DDisplayablePtr;
using nuv::microedition::midlet::DMIDlet;
using nuv::microedition::midlet::DMIDletPtr;
using nuv::wireless::messaging::DMessageConnection;

namespace {

// The registered engine: set by setInstance, cleared by the destructor only while it still names
// that engine, and read by WndProc and the static calls.
CGameEngine* engineInstance = nullptr;
CGameEngine::MIDletFactory midletFactory = nullptr;
SHFullScreenProc fullScreenEntry = nullptr;
SHSetImeModeProc setImeModeEntry = nullptr;

// Every 100th loop pass sleeps 1 ms and restarts the count, so a loop that only polls still yields
// the processor.
constexpr int32_t kPassesPerRest = 100;
constexpr DWORD kRestMs = 1;
// Either side reaching 480 makes the screen high resolution: 480 x 640 is, 240 x 320 is not.
constexpr int32_t kHiResSize = 480;
constexpr WORD kDisplayModeSize = 192;
// The OEM info must equal kReferenceBoard and the platform type must equal kSmartphonePlatform,
// while kSpecialKeysOem need only appear within the OEM info.
constexpr std::u16string_view kReferenceBoard = u"Handheld Reference Board";
constexpr std::u16string_view kSmartphonePlatform = u"SmartPhone";
constexpr std::u16string_view kSpecialKeysOem = u"KOVS100";
constexpr int32_t kRotatedBoardOrientation = 3;
constexpr UINT kPlatformTypeChars = 255;
constexpr UINT kOemInfoChars = 256;

// Fills a zero-filled buffer of maxChars + 1 characters, its size passed in bytes (512 for 255),
// then cuts the text at the first zero; a failed call gives an empty text.
std::u16string systemText(UINT action, UINT maxChars) {
  std::u16string text(maxChars + 1, u'\0');
  if (!SystemParametersInfoW(action, static_cast<UINT>(text.size() * sizeof(WCHAR)), text.data(), 0)) return {};
  text.resize(std::u16string_view(text.c_str()).size());
  return text;
}

// A test-only request that asks for just the orientation fills it in; 90, 180 and 270 degrees map
// to 1, 2 and 3, and anything else or a failed call maps to 0.
int32_t currentOrientation() {
  DEVMODEW mode{};
  mode.dmSize = kDisplayModeSize;
  mode.dmFields = DM_DISPLAYORIENTATION;
  if (ChangeDisplaySettingsEx(nullptr, &mode, nullptr, CDS_TEST, nullptr) != DISP_CHANGE_SUCCESSFUL) return 0;
  switch (mode.dmDisplayOrientation) {
    case DMDO_90:
      return 1;
    case DMDO_180:
      return 2;
    case DMDO_270:
      return 3;
    default:
      return 0;
  }
}

// The program's folder does not move while the program runs: a run reads it once, and the next reads it anew.
struct ProgramFolderKept {
  // Tied to Run's frame, so the folder is forgotten on a return and on an exception alike.
  ProgramFolderKept() { nuv::lang::DSystem::keepProgramFolder(); }
  ~ProgramFolderKept() { nuv::lang::DSystem::forgetProgramFolder(); }
  ProgramFolderKept(const ProgramFolderKept&) = delete;
  ProgramFolderKept& operator=(const ProgramFolderKept&) = delete;
};

}  // namespace

// A second engine ends the process at once with status 0; the C streams are flushed first because
// std::_Exit neither flushes nor runs destructors.
CGameEngine::CGameEngine() {
  if (engineInstance != nullptr) {
    shell::showError(u"GameEngine already exists!");
    std::fflush(nullptr);
    std::_Exit(0);
  }
  setInstance();
  // Record stores live under the running application's name.
  nuv::microedition::rms::DRecordStore::setAppNameSource([] { return getAppProperty(u"app.name"); });
}

CGameEngine::~CGameEngine() {
  if (nuv::microedition::media::DManager::isSoundStarted()) nuv::microedition::media::DManager::doneSound();
  DMessageConnection::doneMessaging();
  splashBitmap.reset();
  if (engineInstance == this) engineInstance = nullptr;
  display = nullptr;
  midlet = nullptr;
}

void CGameEngine::setInstance() { engineInstance = this; }

CGameEngine* CGameEngine::instance() { return engineInstance; }

// Returns false with no window when initWindow fails, as when another start is already running; a
// display context that cannot open sets kFailed.
bool CGameEngine::Run(HINSTANCE instance, int32_t width, int32_t height) {
  const ProgramFolderKept folder;
  if (!initWindow(instance)) return false;
  splashStart = GetTickCount();
  splashShowing = true;

  ScreenHAL::DisplayParams params;
  params.W = width;
  params.H = height;
  params.O = currentOrientation();
  params.S = 1;
  if (systemText(SPI_GETOEMINFO, kOemInfoChars) == kReferenceBoard) params.O = kRotatedBoardOrientation;

  displayContext = ScreenHAL::DisplayContext::open(window, params);
  if (!displayContext) {
    exitStatus = shell::kFailed;
    return false;
  }
  hiRes = params.W >= kHiResSize || params.H >= kHiResSize;
  smartphone = systemText(SPI_GETPLATFORMTYPE, kPlatformTypeChars) == kSmartphonePlatform;
  specialKeysDevice = systemText(SPI_GETOEMINFO, kOemInfoChars).find(kSpecialKeysOem) != std::u16string::npos;

  bool started = false;
  try {
    started = init(window);
    if (started) {
      // The loop ends when WM_CLOSE or a quit clears running, or when a pass reports that the
      // MIDlet stopped.
      while (running != 0) {
        if (!runLoopPass()) break;
      }
    }
    // The application's own word on how it ended, before shutdown lets it go.
    if (!midlet.isNull() && midlet->exitStatus != shell::kEndedByPlayer) exitStatus = midlet->exitStatus;
  } catch (...) {
    // The error box comes from the caller; the display and the window go now, so the engine can be
    // released and another one start.
    releaseWindow();
    throw;
  }
  // A failed start releases the display and the window too: nothing is left to the process's end.
  shutdown();
  releaseWindow();
  return started;
}

// The class is unregistered last because Windows will not unregister a class while one of its
// windows exists.
void CGameEngine::releaseWindow() {
  if (displayContext) {
    displayContext->close();
    displayContext.reset();
  }
  DestroyWindow(window);
  window = nullptr;
  UnregisterClassW(windowClass, hInstance);
}

// Blocks in GetMessageW while inactive or while an event-driven MIDlet wants no frame, else takes
// at most one message without waiting; GetMessageW's 0 is a quit, and its -1 is an error that is
// passed over.
bool CGameEngine::runLoopPass() {
  MSG msg;
  if (inactive || (eventDriven && !frameRequested)) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      running = 0;
    } else if (got != -1) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  } else if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    // A quit taken while polling ends the loop just as one taken while waiting.
    if (msg.message == WM_QUIT) running = 0;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (++passCounter >= kPassesPerRest) {
    Sleep(kRestMs);
    passCounter = 0;
  }
  if (!inactive) {
    // Cleared before the tick, so a frame requested during the tick makes the next pass poll
    // rather than block.
    frameRequested = false;
    if (!tick()) return false;
    waitWhileIdle();
  }
  return true;
}

void CGameEngine::waitWhileIdle() {
  // Until the MIDlet's next step is due nothing is to be done but take input: wait for it rather than poll.
  if (running == 0 || splashShowing || eventDriven || midlet.isNull()) return;
  // The wait ends early on any input or message: with an idle time of 16 it sleeps up to 16 ms,
  // less if a key arrives.
  int32_t idle = midlet->idleTime();
  if (idle > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(idle), QS_ALLINPUT);
}

// While the splash shows, neither messaging nor the MIDlet runs; the splash ends at the first tick
// after the tick count passes splashStart.
bool CGameEngine::tick() {
  if (splashShowing) {
    if (GetTickCount() > splashStart) splashShowing = false;
    return true;
  }
  DMessageConnection::pollListeners();
  if (midlet.isNull()) return false;
  midlet->tick();
  return midlet->running != 0;
}

// Sound and messaging stay started when init returns false; the destructor finishes them.
bool CGameEngine::init(HWND) {
  nuv::microedition::media::DManager::initSound();
  DMessageConnection::initMessaging(window);
  // A log asked for that cannot be made stops the start; anything else is for the last-chance handler.
  if (!shell::openProgramLogs()) {
    exitStatus = shell::kFailed;
    return false;
  }
  midlet = createMIDlet();
  // Any value of screen.scale2x turns doubling on, but only on a high-resolution screen.
  if (hiRes && !midlet->getAppProperty(u"screen.scale2x").isNull()) pixelDoubling = true;
  display = new DDisplay(displayContext.get());
  try {
    midlet->startApp();
  } catch (DExceptionBase* e) {
    constexpr uint32_t kAnyException = 0;
    std::unique_ptr<DExceptionBase> owned = nuv::lang::catchException(e, kAnyException);
    shell::showUnhandled(u"StartApp", *owned, false);
    exitStatus = shell::kUnhandledFailure;
    return false;
  }
  return midlet->running != 0;
}

// Run calls it after a failed init as well; the logs close before the MIDlet's destroyApp runs.
void CGameEngine::shutdown() {
  shell::closeProgramLogs();
  if (!midlet.isNull()) midlet->destroyApp(true);
  nuv::microedition::lcdui::DFont::releaseCache();
  DMIDlet::releaseCurrent();
  midlet = nullptr;
  display = nullptr;
}

void CGameEngine::pause() {
  nuv::microedition::media::DManager::pauseOutput();
  if (!midlet.isNull()) midlet->pauseApp();
}

// With no display only the sound resumes; otherwise the current displayable is told it is shown
// again.
void CGameEngine::resume() {
  nuv::microedition::media::DManager::resumeOutput();
  if (display.isNull()) return;
  DDisplayablePtr current = display->getCurrent();
  if (!current.isNull()) current->showNotify();
}

bool CGameEngine::isInBackground() { return GetForegroundWindow() != window || inactive; }

DStringPtr CGameEngine::getAppProperty(DStringPtr key) {
  if (engineInstance == nullptr || engineInstance->midlet.isNull()) return nullptr;
  return engineInstance->midlet->getAppProperty(key);
}

// Makes the next loop pass poll and tick instead of blocking; without an engine it does nothing.
void CGameEngine::requestFrame() {
  if (engineInstance != nullptr) engineInstance->frameRequested = true;
}

void CGameEngine::setMIDletFactory(MIDletFactory factory) { midletFactory = factory; }

DMIDletPtr CGameEngine::createMIDlet() { return midletFactory ? midletFactory() : nullptr; }

SHFullScreenProc CGameEngine::shellFullScreen() { return fullScreenEntry; }

SHSetImeModeProc CGameEngine::shellSetImeMode() { return setImeModeEntry; }

void CGameEngine::setShellEntries(SHFullScreenProc fullScreen, SHSetImeModeProc setImeMode) {
  fullScreenEntry = fullScreen;
  setImeModeEntry = setImeMode;
}
