// Text tables in both encodings, made by the data writers: line rules, lookups, numbers and lists.
#include <gtest/gtest.h>

#include "TextTables.h"
#include "core/io/DByteArrayInputStream.h"
#include "core/lang/DbyteArray.h"
#include "gamelib/GameLibFixture.h"
#include "gamelib/TextTable.h"
#include "support/Exceptions.h"

namespace {

using gamelib::TextTable;
using gltest::crlf;
using gltest::narrow;
using nuv::lang::DStringPtr;
namespace ExceptionCode = nuv::lang::ExceptionCode;

class TextTableTest : public gltest::GameLibFixture {};

nuv::io::DInputStreamPtr streamOf(const std::string& bytes) {
  nuv::lang::DbyteArrayPtr data = new nuv::lang::DbyteArray(static_cast<int32_t>(bytes.size()));
  for (size_t i = 0; i < bytes.size(); ++i) (*data)[static_cast<int32_t>(i)] = static_cast<int8_t>(bytes[i]);
  return new nuv::io::DByteArrayInputStream(data);
}

std::string utfTable(std::initializer_list<std::pair<const char*, std::u16string>> entries) {
  std::vector<datakit::TextEntry> list;
  for (auto& [key, value] : entries) list.push_back({key, value, 0});
  datakit::Bytes bytes = datakit::writeUtfTable(list);
  return std::string(bytes.begin(), bytes.end());
}

std::string plainTable(std::initializer_list<std::pair<const char*, std::u16string>> entries) {
  std::vector<datakit::TextEntry> list;
  for (auto& [key, value] : entries) list.push_back({key, value, 0});
  datakit::Bytes bytes = datakit::writePlainTable(list, "test");
  return std::string(bytes.begin(), bytes.end());
}

std::string get(const char16_t* key) { return narrow(TextTable::getString(key)); }

TEST_F(TextTableTest, PlainLinesSplitAtTheFirstEqualsSign) {
  TextTable::parse(streamOf(crlf({"a=b=c", "=empty key", "ends=", " padded = x ", "no separator", "a2=first"}) +
                            crlf({"a2=second"})),
                   false);
  struct Case {
    const char16_t* key;
    const char* value;
  } cases[] = {{u"a", "b=c"},          {u"", "empty key"}, {u"ends", ""},
               {u" padded ", " x "},   {u"a2", "second"},  {u"no separator", "no separator"},
               {u"missing", "missing"}};
  for (const Case& c : cases) EXPECT_EQ(get(c.key), c.value) << narrow(DStringPtr(c.key));
  EXPECT_EQ(TextTable::table->size(), 5);
  EXPECT_FALSE(TextTable::utfMode);
}

// A plain table's lines end in CR LF, the last one also at the end of the data. Empty lines after the last
// line end the table; an empty line with a line after it is refused by its number, as is another line end,
// and the lines before it stay.
TEST_F(TextTableTest, PlainTableLinesEndInCrLfAndOnlyEmptyLinesEndTheTable) {
  struct Case {
    std::string bytes;
    int32_t entries;
    const char* lastKeyValue;  // value of "z"
    const char* refused;       // the message; null when the table loads
  } cases[] = {
      {"x=1\r\nz=2", 2, "2", nullptr},
      {"x=1\r\nz=2\r\n\r\n\r\n", 2, "2", nullptr},
      {"x=\xE9\r\nz=\x80", 2, "?", nullptr},
      {"", 0, "z", nullptr},
      {"\r\n\r\n", 0, "z", nullptr},
      {crlf({"x=1", "", "z=2"}), 1, "z", "line 2 is empty"},
      {"x=1\r\n\r\n\r\nno separator", 1, "z", "line 2 is empty"},
      {"\r\nx=1\r\n", 0, "z", "line 1 is empty"},
      {"x=1\nz=2\n", 0, "z", "line 1 ends in a line feed alone; the table's lines end in CR LF"},
      {"x=1\r\nz=2\rw=3\r\n", 1, "z", "line 2 ends in a carriage return alone; the table's lines end in CR LF"},
      {"x=1\r\nz=2\r", 1, "z", "line 2 ends in a carriage return alone; the table's lines end in CR LF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(test::thrownMessage([&] { TextTable::parse(streamOf(c.bytes), false); }),
              c.refused ? c.refused : "no exception");
    EXPECT_EQ(TextTable::table->size(), c.entries);
    EXPECT_EQ(get(u"z"), c.lastKeyValue);
  }
  // Bytes above 0x7F widen as signed values.
  TextTable::parse(streamOf("x=\xE9\r\n"), false);
  EXPECT_EQ(TextTable::getString(u"x")->charAt(0), u'\xFFE9');
}

// A plain table holds text: a byte no key or value holds is refused by its line and named, and the lines
// before it stay. Tabs are text, and so are bytes above 0x7F that make no byte-order mark.
TEST_F(TextTableTest, PlainTableLinesHoldNoControlBytesAndNoByteOrderMark) {
  using namespace std::string_literals;
  struct Case {
    std::string bytes;
    int32_t entries;
    const char* refused;  // the message; null when the table loads
  } cases[] = {
      {"\xEF\xBB\xBFx=1\r\nz=2\r\n", 0,
       "line 1 starts with a UTF-8 byte-order mark (EF BB BF); the table's lines hold plain text"},
      {"x=1\r\nz=2\xEF\xBB\xBF\r\n", 1,
       "line 2 holds a UTF-8 byte-order mark (EF BB BF); the table's lines hold plain text"},
      {"x=1\r\nz=\0\r\n"s, 1, "line 2 holds a NUL byte (0x00); the table's lines hold plain text"},
      {"x\0=1"s, 0, "line 1 holds a NUL byte (0x00); the table's lines hold plain text"},
      {"x=1\r\ny=2\r\nz=\x1B[0m\r\n", 2, "line 3 holds the control byte 0x1B; the table's lines hold plain text"},
      {"x=\x7F\r\n", 0, "line 1 holds the control byte 0x7F; the table's lines hold plain text"},
      {"x=\x01", 0, "line 1 holds the control byte 0x01; the table's lines hold plain text"},
      {"x=1\x1F\r\n", 0, "line 1 holds the control byte 0x1F; the table's lines hold plain text"},
      {"x=a\tb\r\nz=\xEF\xBB\r\n", 2, nullptr},
      {"x=\xBB\xBF\xEF\r\nz= ~\r\n", 2, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(test::thrownMessage([&] { TextTable::parse(streamOf(c.bytes), false); }),
              c.refused ? c.refused : "no exception");
    EXPECT_EQ(TextTable::table->size(), c.entries);
  }
  TextTable::parse(streamOf("x=a\tb\r\n"), false);
  EXPECT_EQ(get(u"x"), "a\tb");
  // A table read from the archive is named by its entry.
  openArchive({{"graphics/240x320.dat", "\xEF\xBB\xBFPATH=240x320/\r\n"}});
  EXPECT_EQ(test::thrownMessage([] { TextTable::load(u"/graphics/240x320.dat", false); }),
            "game.dat: graphics/240x320.dat: line 1 starts with a UTF-8 byte-order mark (EF BB BF); the table's lines "
            "hold plain text");
}

TEST_F(TextTableTest, UtfTablesFromTheWriterKeepEveryCharacter) {
  TextTable::parse(streamOf(utfTable({{"title", u"Caf\u00e9 \u00fcber"}, {"empty", u""}, {"k", u"a=b"}})), true);
  EXPECT_TRUE(TextTable::utfMode);
  EXPECT_EQ(TextTable::getString(u"title")->view(), std::u16string_view(u"Caf\u00e9 \u00fcber"));
  EXPECT_EQ(get(u"empty"), "");
  EXPECT_EQ(get(u"k"), "a=b");
  // A damaged last string: the lines before it stay.
  std::string cut = utfTable({{"a", u"1"}, {"b", u"2"}});
  TextTable::parse(streamOf(cut.substr(0, cut.size() - 1)), true);
  EXPECT_EQ(get(u"a"), "1");
  EXPECT_EQ(get(u"b"), "b");
}

TEST_F(TextTableTest, LoadAddsTxtFindsAlongThePathAndKeepsTheTableWhenMissing) {
  openArchive({{"data/keys.txt", plainTable({{"K", u"1"}})},
               {"240x320/txt/res_en.txt", utfTable({{"hello", u"Hello"}})},
               {"data/odd.dat", plainTable({{"PATH", u"x/"}})},
               {"data/gap.txt", crlf({"a=1", "", "b=2"})}});
  setPath(u"240x320/");
  TextTable::load(u"/data/keys", false);
  EXPECT_EQ(TextTable::getInt(u"K", 0), 1);
  TextTable::load(u"/txt/res_en", true);
  EXPECT_EQ(get(u"hello"), "Hello");
  EXPECT_EQ(get(u"K"), "K");  // each load replaces the table
  TextTable::load(u"data/odd.dat", false);
  EXPECT_EQ(get(u"PATH"), "x/");

  EXPECT_THROWS_CODE(ExceptionCode::IOException, TextTable::load(u"/data/absent", false));
  EXPECT_EQ(get(u"PATH"), "x/");
  // A line the table cannot read is damage, named with the table.
  EXPECT_EQ(test::thrownMessage([] { TextTable::load(u"/data/gap", false); }),
            "game.dat: data/gap.txt: line 2 is empty");
  TextTable::table = nullptr;
  EXPECT_THROWS_CODE(ExceptionCode::NullPointerException, TextTable::load(u"/data/keys", false));
  EXPECT_THROWS_CODE(ExceptionCode::NullPointerException, TextTable::getString(u"K"));
  EXPECT_THROWS_CODE(ExceptionCode::NullPointerException, TextTable::getInt(u"K", 0));
}

// Tabs and bytes from 0x80 are text, but no key of the game's own tables holds them: a key a table lacks is
// named with the table it was looked for in, and with the line whose key is it but for such bytes, put in or in
// place of a character; a value that holds them is named by its line.
TEST_F(TextTableTest, AKeyATableLacksIsNamedWithTheTableAndTheLineThatLooksLikeIt) {
  struct Case {
    const char* bytes;
    const char16_t* key;
    const char* lacking;  // after ""key" is not in data/t.txt"
  } cases[] = {
      {"a=1\r\nair\tplane=x\r\n", u"airplane", ", but its line 2 has the key \"air<TAB>plane\""},
      {"airplane\t=x", u"airplane", ", but its line 1 has the key \"airplane<TAB>\""},
      {"a=\t\r\nair\xE9lane=x\r\n", u"airplane", ", but its line 2 has the key \"air<0xE9>lane\""},
      {"\tother=x\r\nair\tplane=x\r\n", u"airplane", ", but its line 2 has the key \"air<TAB>plane\""},
      {"\tother=x\r\nairplane=x\t\r\n", u"airplanes", ""},
      {"air\tplan=x", u"airplane", ""},
      {"airplane=x", u"airplaneL", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    openArchive({{"data/t.txt", c.bytes}});
    TextTable::load(u"/data/t", false);
    EXPECT_FALSE(TextTable::has(c.key));
    EXPECT_EQ(narrow(TextTable::lacking(c.key)),
              "\"" + narrow(DStringPtr(c.key)) + "\" is not in data/t.txt" + c.lacking);
    EXPECT_EQ(test::thrownMessage([&] { TextTable::require(c.key); }),
              "game.dat: data/t.txt: it has no key \"" + narrow(DStringPtr(c.key)) + "\"" + c.lacking);
  }
  EXPECT_EQ(narrow(TextTable::require(u"airplane")), "x");
  EXPECT_TRUE(TextTable::has(u"airplane"));

  struct Value {
    const char* bytes;
    const char* odd;  // null when none
  } values[] = {
      {"PATH=240x320/\t", "line 1's \"PATH\" is \"240x320/<TAB>\""},
      {"a=\t\r\nPATH=240x320/\xE9\r\n", "line 2's \"PATH\" is \"240x320/<0xE9>\""},
      {"PATH=240x320/\r\nPATH2=\t", nullptr},
      {"P\tATH=240x320/\t", nullptr},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.bytes);
    TextTable::parse(streamOf(v.bytes), false);
    DStringPtr odd = TextTable::oddValue(u"PATH");
    EXPECT_EQ(odd.isNull() ? "null" : narrow(odd), v.odd != nullptr ? v.odd : "null");
  }
  // A table parsed from a stream alone, and one of data-stream strings, have no name and no such lines.
  TextTable::parse(streamOf("P\tATH=x"), false);
  EXPECT_EQ(narrow(TextTable::lacking(u"PATH")),
            "\"PATH\" is not in the text table, but its line 1 has the key \"P<TAB>ATH\"");
  EXPECT_EQ(test::thrownMessage([] { TextTable::require(u"PATH"); }),
            "the text table: it has no key \"PATH\", but its line 1 has the key \"P<TAB>ATH\"");
  TextTable::parse(streamOf(utfTable({{"P\tATH", u"x\t"}})), true);
  EXPECT_EQ(narrow(TextTable::lacking(u"PATH")), "\"PATH\" is not in the text table");
}

TEST_F(TextTableTest, GetIntReadsDecimalAndHexadecimalElseTheDefault) {
  TextTable::parse(streamOf(crlf({"dec=42", "neg=-7", "hex=0x1F", "word=abc", "empty=", "lead= 12"})), false);
  struct Case {
    const char16_t* key;
    int32_t expected;
  } cases[] = {{u"dec", 42},    {u"neg", -7},  {u"hex", 31},    {u"word", -99},
               {u"empty", -99}, {u"lead", 12}, {u"absent", -99}};
  for (const Case& c : cases) EXPECT_EQ(TextTable::getInt(c.key, -99), c.expected) << narrow(DStringPtr(c.key));
}

TEST_F(TextTableTest, SplitKeepsEmptyParts) {
  struct Case {
    const char16_t* text;
    std::vector<const char*> parts;
  } cases[] = {
      {u"a;b;c", {"a", "b", "c"}}, {u"a;;c", {"a", "", "c"}}, {u";", {"", ""}}, {u"", {""}},
      {u"abc", {"abc"}},           {u"a;", {"a", ""}},
  };
  for (const Case& c : cases) {
    nuv::lang::DStringArrayPtr parts = TextTable::split(c.text, u';');
    ASSERT_EQ(parts->length, static_cast<int32_t>(c.parts.size())) << narrow(DStringPtr(c.text));
    for (int32_t i = 0; i < parts->length; ++i) EXPECT_EQ(narrow((*parts)[i]), c.parts[i]);
  }
  EXPECT_THROWS_CODE(ExceptionCode::NullPointerException, TextTable::split(nullptr, u';'));
}

}  // namespace
