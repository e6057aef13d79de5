// The one global key-to-text table: filled from ".txt" resources (plain bytes with CR LF, or data-stream
// UTF strings), looked up by key, and list values split at a separator.
#pragma once

#include <cstdint>

#include "core/io/DInputStream.h"
#include "core/lang/DString.h"
#include "core/lang/DStringArray.h"
#include "core/util/DHashtable.h"

namespace gamelib {

class TextTable {
 public:
  TextTable() = delete;

  // Made with the application's globals; every load replaces its contents.
  static inline nuv::util::DHashtablePtr table;
  // The reader of the last load.
  static inline bool utfMode = false;

  // ".txt" is appended to a name without '.'. IOException when the resource is found nowhere (the table
  // keeps its entries then); NullPointerException without a table. A table that cannot be read to its
  // end is reported as damage (ResourceDamage).
  static void load(nuv::lang::DStringPtr name, bool utf);
  // Clears the table, reads every line of the stream into it and closes the stream. A null stream only
  // clears the table. False when the data ended inside a UTF line: the lines before it stay. Plain lines
  // follow TableLines: an IOException names a line it cannot read, and the lines before it stay.
  static bool parse(nuv::io::DInputStreamPtr stream, bool utf);

  // The value, or the key itself when the table lacks it.
  static nuv::lang::DStringPtr getString(nuv::lang::DStringPtr key);
  static bool has(nuv::lang::DStringPtr key);
  // The value of a key the reader cannot go without; a table that lacks it is refused by name as damage
  // (ResourceDamage): "game.dat: graphics/240x320.dat: it has no key "PATH"", and the line whose key differs
  // from it only in tabs or bytes from 0x80 after that: ", but its line 1 has the key "P<TAB>ATH"".
  static nuv::lang::DStringPtr require(nuv::lang::DStringPtr key);
  // A key the table lacks, named with the table, for a null-pointer failure to give (as require says it):
  // ""airplaneL" is not in data/cy/anim.txt, but its line 2 has the key "airplane<TAB>L"".
  static nuv::lang::DStringPtr lacking(nuv::lang::DStringPtr key);
  // The line of a plain table whose value under key holds a tab or a byte from 0x80: "line 1's "PATH" is
  // "240x320/<TAB>""; null when there is none.
  static nuv::lang::DStringPtr oddValue(nuv::lang::DStringPtr key);
  // The value as a number (decimal, or hexadecimal after "0x"), or the default when the key is missing
  // or its value is no number.
  static int32_t getInt(nuv::lang::DStringPtr key, int32_t defaultValue);
  // The parts between separators, empty parts kept; NullPointerException for a null text.
  static nuv::lang::DStringArrayPtr split(nuv::lang::DStringPtr text, char16_t separator);

 private:
  static void parsePlain(nuv::io::DInputStream& in);
  // False when the data ends inside a line.
  static bool parseUtf(const nuv::io::DInputStreamPtr& stream);
};

}  // namespace gamelib
