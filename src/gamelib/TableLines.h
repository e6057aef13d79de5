// The lines of a table read line by line (plain text tables, image tables, the games' level files), with the
// rule they share: every line ends in CR LF, and empty lines may only end the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/io/DInputStream.h"
#include "core/lang/DString.h"
#include "core/lang/DbyteArray.h"

namespace gamelib {

class TableLines {
 public:
  // Reads what is left of the stream, which stays open. `whose` names the lines where a line end is refused:
  // u"the table's" gives "line 2 ends in a line feed alone; the table's lines end in CR LF".
  TableLines(nuv::io::DInputStream& in, const char16_t* whose);

  // Lines after this one are not read: the table ends there, whatever follows.
  void endAfterLine(int32_t last) { last_ = last; }
  // Lines of text, keys and values: a byte none of them holds is refused (see next).
  void refuseNonText() { textOnly_ = true; }

  // The next line without its line end; false at the end of the table: at the end of the data, after the
  // last line to read, or where nothing but empty lines is left. The last line may end at the end of the
  // data. A line that cannot be read is refused by its number, as an IOException whose message says why: a
  // line that ends in a line feed or a carriage return alone, an empty line with a line after it, and in
  // lines of text a control byte other than tab, or a UTF-8 byte-order mark.
  bool next(std::string_view& line);
  // The number of the line next gave last, from 1.
  int32_t number() const { return number_; }
  // The bytes after the line next gave last, for data that goes on otherwise.
  std::string_view rest() const { return {begin_ + at_, size_ - at_}; }
  // In lines of text, where the line next gave last holds its first tab or byte from 0x80: bytes text may
  // hold, but no key of the game's own tables does. npos when it holds none.
  size_t oddByteAt() const { return oddAt_; }

  // A line as text: one character per byte, widened as a signed value (bytes from 0x80 become 0xFF80 on).
  static nuv::lang::DStringPtr text(std::string_view line);
  // Bytes as a message shows them: printable ASCII as it is, a tab as <TAB>, any other byte as <0x00>; cut
  // after 40 bytes.
  static std::u16string shown(std::string_view bytes);

 private:
  [[noreturn]] void refuseLineEnd(int32_t line, const char16_t* how) const;
  [[noreturn]] void refuseText(const char* byte, bool first) const;

  nuv::lang::DbyteArrayPtr bytes_;
  const char* begin_ = nullptr;
  size_t size_ = 0;
  size_t at_ = 0;
  int32_t number_ = 0;
  int32_t last_ = INT32_MAX;
  bool textOnly_ = false;
  size_t oddAt_ = std::string_view::npos;
  const char16_t* whose_;
};

}  // namespace gamelib
