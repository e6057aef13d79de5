// Reading a maze map's rows of cells, as the game measures the first map and loads every map.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/io/DInputStream.h"
#include "core/lang/DString.h"
#include "gamelib/TableLines.h"

namespace gobbler {

class MapRows {
 public:
  // Reads what is left of the stream, which stays open. `columns` is the width every row must have, or 0 to
  // measure it from the first row.
  MapRows(nuv::io::DInputStream& in, nuv::lang::DStringPtr name, int32_t columns);

  // The next row's cells, the bytes that are no cell passed over; false after the last row. Every line ends
  // in CR LF; the line ends and blank lines after the last row add no row. A line the game cannot read is
  // refused naming the file, the line and what is wrong with it (ResourceDamage): a line end other than CR
  // LF, an empty line before a row, a row of another width.
  bool next(std::string_view& cells);
  // The width of every row: as given, or measured from the first row.
  int32_t columns() const { return columns_; }
  // The rows given so far.
  int32_t rows() const { return rows_; }

 private:
  [[noreturn]] void refuseLine(int32_t line, nuv::lang::DStringPtr why) const;

  gamelib::TableLines lines_;
  nuv::lang::DStringPtr name_;
  int32_t columns_;
  int32_t rows_ = 0;
  std::string cells_;  // a row's cells, when its line holds bytes that are no cell
};

}  // namespace gobbler
