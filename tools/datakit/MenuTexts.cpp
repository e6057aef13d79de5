// The in-game menu's entry texts, each once.
#include "MenuTexts.h"

#include <algorithm>

#include "GameTable.h"
#include "gamelib/MenuFlow.h"

namespace datakit {

// Collects the keys in first-seen order: the standard entries, then the effect levels, then the
// music levels. A null slot adds nothing, and a key met a second time is dropped, so an entry
// whose pause-page key equals its own key appears once.
std::vector<std::string> menuEntryKeys() {
  std::vector<std::string> keys;
  auto add = [&](const char16_t* key) {
    if (key != nullptr && std::find(keys.begin(), keys.end(), ascii(key)) == keys.end()) keys.push_back(ascii(key));
  };
  for (const gamelib::MenuEntryKeys& entry : gamelib::kStandardMenu) {
    add(entry.key);
    add(entry.pausedKey);
  }
  for (const char16_t* key : gamelib::GameMenu::kSfxLevelKeys) add(key);
  for (const char16_t* key : gamelib::GameMenu::kMusicLevelKeys) add(key);
  return keys;
}

}  // namespace datakit
