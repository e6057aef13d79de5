// GlimmerHut's entry point: the engine starts the game library's application with the program's games.
#include <string>

#include "app/GameList.h"
#include "gamelib/GameLib.h"
#include "platform/api/program.h"
#include "shell/CGameEngine.h"
#include "shell/ExitStatus.h"
#include "shell/WinMain.h"

namespace {

nuv::microedition::midlet::DMIDletPtr createGameLib() { return new gamelib::GameLib(glimmerhut::kMenuList); }

}  // namespace

int main(int argc, char** argv) {
  std::u16string commandLine;
  switch (platform::startProgram(argc, argv, commandLine)) {
    case platform::StartRefusal::kScript:
      return shell::kScriptUnusable;
    case platform::StartRefusal::kDataFolder:
      return shell::kFailed;
    case platform::StartRefusal::kNone:
      break;
  }
  CGameEngine::setMIDletFactory(createGameLib);
  const int code = WinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
  platform::endProgram();
  // A display that went away ended the run in order, as a close does, but it is no end of the player's.
  return code == shell::kEndedByPlayer && platform::displayWasLost() ? shell::kFailed : code;
}
