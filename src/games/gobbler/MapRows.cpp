// Reading a maze map's rows of cells, as the game measures the first map and loads every map.
#include "games/gobbler/MapRows.h"

#include <array>

#include "gamelib/ResourceDamage.h"
#include "games/gobbler/GobblerData.h"

namespace gobbler {

using nuv::lang::DStringPtr;

namespace {

constexpr char kCells[] = {data::kOpenCell,    data::kWallCell,      data::kPlayerCell,
                           data::kRedHomeCell, data::kGreenHomeCell, data::kPortalCell,
                           data::kDoorCell,    data::kDotCell,       data::kPowerDotCell};

// By byte: whether it is a cell.
constexpr std::array<bool, 256> kIsCell = [] {
  std::array<bool, 256> table{};
  for (char c : kCells) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

bool isCell(char byte) { return kIsCell[static_cast<unsigned char>(byte)]; }

}  // namespace

MapRows::MapRows(nuv::io::DInputStream& in, DStringPtr name, int32_t columns)
    : lines_(in, u"the maze's"), name_(std::move(name)), columns_(columns) {}

bool MapRows::next(std::string_view& cells) {
  int32_t firstBlank = 0;  // the first line without cells since the last row; 0 when none
  std::string_view line;
  while (gamelib::ResourceDamage::reading(name_, [&] { return lines_.next(line); })) {
    cells = line;
    size_t i = 0;
    while (i < line.size() && isCell(line[i])) ++i;
    if (i < line.size()) {
      cells_.assign(line.substr(0, i));
      for (; i < line.size(); ++i)
        if (isCell(line[i])) cells_.push_back(line[i]);
      cells = cells_;
    }
    // A line of no cells counts only when a row follows it.
    if (cells.empty()) {
      if (firstBlank == 0) firstBlank = lines_.number();
      continue;
    }
    if (firstBlank != 0) refuseLine(firstBlank, u" has no cells");
    const auto width = static_cast<int32_t>(cells.size());
    if (columns_ == 0) {
      columns_ = width;
    } else if (width != columns_) {
      refuseLine(lines_.number(),
                 ((DStringPtr(u" has ") + width) + (width == 1 ? u" cell" : u" cells") + u"; the maze is " + columns_) +
                     u" wide, measured from the first map");
    }
    ++rows_;
    return true;
  }
  return false;
}

void MapRows::refuseLine(int32_t line, DStringPtr why) const {
  gamelib::ResourceDamage::refuse(name_, (DStringPtr(u"line ") + line) + why);
}

}  // namespace gobbler
