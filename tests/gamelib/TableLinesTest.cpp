// The line reader every table shares: each byte of a line looked at wherever it stands, what a line of text
// may hold, and bytes shown in messages.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/io/DByteArrayInputStream.h"
#include "core/lang/DbyteArray.h"
#include "gamelib/TableLines.h"
#include "support/Exceptions.h"

namespace {

using gamelib::TableLines;

nuv::io::DInputStreamPtr streamOf(const std::string& bytes) {
  nuv::lang::DbyteArrayPtr data = new nuv::lang::DbyteArray(static_cast<int32_t>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) (*data)[static_cast<int32_t>(i)] = static_cast<int8_t>(bytes[i]);
  return new nuv::io::DByteArrayInputStream(data);
}

// Every line of the bytes, or the message that refused one; where the last line holds its first tab or byte
// from 0x80.
struct Read {
  std::string lines;
  std::string refused = "no exception";
  size_t oddAt = std::string_view::npos;
};

Read readAll(const std::string& bytes, bool text) {
  Read read;
  TableLines lines(*streamOf(bytes), u"the table's");
  if (text) lines.refuseNonText();
  read.refused = test::thrownMessage([&] {
    for (std::string_view line; lines.next(line);) {
      read.lines += std::string(line) + "|";
      read.oddAt = lines.oddByteAt();
    }
  });
  return read;
}

// A byte at each place of a 20-byte line, the second of three: in the first eight bytes, the next eight and
// the four after them. What a line ends in is refused in every table; the rest only in lines of text.
TEST(TableLinesTest, EveryByteOfALineIsLookedAtWhereverItStands) {
  struct Case {
    char byte;
    const char* refused;  // null when the line is read
    bool odd;             // a byte lines of text may hold that is no printable ASCII
    bool refusedInAny;    // else only in lines of text
  } cases[] = {
      {'\0', "line 2 holds a NUL byte (0x00); the table's lines hold plain text", false, false},
      {'\x01', "line 2 holds the control byte 0x01; the table's lines hold plain text", false, false},
      {'\x1F', "line 2 holds the control byte 0x1F; the table's lines hold plain text", false, false},
      {'\x7F', "line 2 holds the control byte 0x7F; the table's lines hold plain text", false, false},
      {'\n', "line 2 ends in a line feed alone; the table's lines end in CR LF", false, true},
      {'\r', "line 2 ends in a carriage return alone; the table's lines end in CR LF", false, true},
      {'\t', nullptr, true, false},
      {'\x80', nullptr, true, false},
      {'\xFF', nullptr, true, false},
      {' ', nullptr, false, false},
      {'~', nullptr, false, false},
  };
  for (const Case& c : cases) {
    for (size_t at = 0; at < 20; ++at) {
      for (bool text : {true, false}) {
        SCOPED_TRACE(testing::Message() << "byte " << static_cast<int>(static_cast<unsigned char>(c.byte)) << " at "
                                        << at << (text ? " in text" : ""));
        std::string second(20, 'a');
        second[at] = c.byte;
        const Read read = readAll("first\r\n" + second + "\r\nlast", text);
        if (c.refused != nullptr && (text || c.refusedInAny)) {
          EXPECT_EQ(read.refused, c.refused);
          EXPECT_EQ(read.lines, "first|");
        } else {
          EXPECT_EQ(read.refused, "no exception");
          EXPECT_EQ(read.lines, "first|" + second + "|last|");
        }
      }
      // The place of the odd byte in the line that holds it.
      std::string second(20, 'a');
      second[at] = c.byte;
      TableLines lines(*streamOf("first\r\n" + second), u"the table's");
      lines.refuseNonText();
      std::string_view line;
      ASSERT_TRUE(lines.next(line));
      EXPECT_EQ(lines.oddByteAt(), std::string_view::npos);
      if (c.refused != nullptr) continue;
      ASSERT_TRUE(lines.next(line));
      EXPECT_EQ(lines.oddByteAt(), c.odd ? at : std::string_view::npos);
    }
  }
}

// Bytes that pass next to each other, and one refused after them: the first byte the rule refuses is named,
// and what passes does not hide what follows.
TEST(TableLinesTest, TheFirstByteALineOfTextMayNotHoldIsNamed) {
  struct Case {
    std::string bytes;
    const char* refused;  // null when the lines are read
    size_t oddAt;         // when they are
  } cases[] = {
      {"ab\t c\xFF~d\x80\x7E\t\x1F\x20x", "line 1 holds the control byte 0x1F; the table's lines hold plain text", 0},
      {"\xFF\x7E\xFF\x7E\t\x20\t\x20\xE9\x7F", "line 1 holds the control byte 0x7F; the table's lines hold plain text",
       0},
      {"abcdefgh\xEF\xBB\xBF", "line 1 holds a UTF-8 byte-order mark (EF BB BF); the table's lines hold plain text", 0},
      {"\xEF\xBB\xBFx", "line 1 starts with a UTF-8 byte-order mark (EF BB BF); the table's lines hold plain text", 0},
      {"a\x01\nb", "line 1 ends in a line feed alone; the table's lines end in CR LF", 0},
      {"\xFF\x7E\xFF\x7E\t\x20\t\x20~~~~~~~~~~", nullptr, 0},
      {"abcdefghij\xEF\xBB", nullptr, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    const Read read = readAll(c.bytes, true);
    EXPECT_EQ(read.refused, c.refused != nullptr ? c.refused : "no exception");
    if (c.refused == nullptr) {
      EXPECT_EQ(read.oddAt, c.oddAt);
    }
  }
}

TEST(TableLinesTest, BytesAreShownAsTheyStandOrByTheirValue) {
  struct Case {
    std::string bytes;
    std::u16string shown;
  } cases[] = {
      {"P\tATH", u"P<TAB>ATH"},
      {std::string("2") + '\0' + "1", u"2<0x00>1"},
      {"caf\xE9\x7F\x1B ~", u"caf<0xE9><0x7F><0x1B> ~"},
      {std::string(41, 'a'), std::u16string(40, u'a') + u"..."},
      {std::string(40, 'a'), std::u16string(40, u'a')},
  };
  for (const Case& c : cases) EXPECT_EQ(TableLines::shown(c.bytes), c.shown);
}

}  // namespace
