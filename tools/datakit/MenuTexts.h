// The text keys the shared in-game menu shows on its entries, from the game library's own lists: the
// standard entries on the start and the pause page, and the effect and music levels their entries cycle
// through. The checkers look them up and measure them as the menu shows them.
#pragma once

#include <string>
#include <vector>

namespace datakit {

std::vector<std::string> menuEntryKeys();

}  // namespace datakit
