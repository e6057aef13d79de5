// Text resources: key=value sources in UTF-8, and the plain, UTF and help forms the program reads.
#include "TextTables.h"

#include <set>
#include <sstream>

#include "DataError.h"

namespace datakit {

// Decodes UTF-8 into one UTF-16 unit per character and throws DataError with file and line on bad
// input; for example C3 A9 gives 0x03, then 0x03 << 6 | 0x29 = 0xE9.
std::u16string fromUtf8(const std::string& text, const std::string& file, int line) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    auto b = static_cast<unsigned char>(text[i]);
    // extra is the number of continuation bytes the lead byte announces, or -1 for a stray
    // continuation or any other byte.
    int extra = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
    // When extra > 0, this also refuses a sequence cut off by the end of the text.
    if (extra < 0 || i + extra >= text.size()) throw DataError(file, line, "invalid UTF-8");
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) {
      auto n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) throw DataError(file, line, "invalid UTF-8");
      c = c << 6 | (n & 0x3F);
    }
    // Characters past 0xFFFF would need a surrogate pair and are refused, as are encoded
    // surrogates, so each output unit is a whole character.
    if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
      throw DataError(file, line, "character outside the Basic Multilingual Plane");
    out.push_back(static_cast<char16_t>(c));
    i += extra + 1;
  }
  return out;
}

// Encodes each unit on its own as one to three bytes and never pairs units.
std::string toUtf8(const std::u16string& text) {
  std::string out;
  for (char16_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | c >> 6));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xE0 | c >> 12));
      out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Appends one length-prefixed string: a big-endian 16-bit byte count, then the characters, with
// U+0000 written as C0 80 instead of a zero byte. For example, u"é" appends 00 02 C3 A9.
void appendUtf(Bytes& out, const std::u16string& text) {
  size_t length = 0;
  // The byte count comes first because the prefix precedes the bytes, so this counting rule must
  // match the branches below.
  for (char16_t c : text) length += (c >= 0x01 && c <= 0x7F) ? 1 : c <= 0x7FF ? 2 : 3;
  // This throws std::length_error, not DataError, so the error carries no file or line.
  if (length > 65535) throw std::length_error("string longer than 65535 encoded bytes");
  out.push_back(static_cast<std::uint8_t>(length >> 8));
  out.push_back(static_cast<std::uint8_t>(length & 0xFF));
  for (char16_t c : text) {
    if (c >= 0x01 && c <= 0x7F) {
      out.push_back(static_cast<std::uint8_t>(c));
    } else if (c <= 0x7FF) {
      out.push_back(static_cast<std::uint8_t>(0xC0 | (c >> 6 & 0x1F)));
      out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<std::uint8_t>(0xE0 | c >> 12));
      out.push_back(static_cast<std::uint8_t>(0x80 | (c >> 6 & 0x3F)));
      out.push_back(static_cast<std::uint8_t>(0x80 | (c & 0x3F)));
    }
  }
}

Bytes encodeUtf(const std::u16string& text) {
  Bytes out;
  appendUtf(out, text);
  return out;
}

namespace {

// Splits on LF and drops one CR from each line end. A final line without LF is kept, and a
// trailing LF adds no empty line.
std::vector<std::string> splitLines(const std::string& source) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(source);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// A backslash at the end reads next as 0 and throws, like any escape other than \n and \\.
std::u16string unescape(const std::u16string& raw, const std::string& file, int line) {
  std::u16string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != u'\\') {
      out.push_back(raw[i]);
      continue;
    }
    char16_t next = i + 1 < raw.size() ? raw[i + 1] : 0;
    if (next == u'n')
      out.push_back(u'\n');
    else if (next == u'\\')
      out.push_back(u'\\');
    else
      throw DataError(file, line, "unknown escape (only \\n and \\\\ are known)");
    ++i;
  }
  return out;
}

}  // namespace

// Line numbers count every source line from 1, including comments and blanks.
std::vector<TextEntry> parseTextSource(const std::string& source, const std::string& file) {
  std::vector<TextEntry> entries;
  std::set<std::string> seen;
  int number = 0;
  for (const std::string& line : splitLines(source)) {
    ++number;
    if (line.empty() || line[0] == '#') continue;
    // Only the first '=' splits the line, so a value may contain '='. The key is not trimmed, so
    // "a = b" has key "a ".
    size_t eq = line.find('=');
    if (eq == std::string::npos) throw DataError(file, number, "line without '='");
    std::string key = line.substr(0, eq);
    if (key.empty()) throw DataError(file, number, "empty key");
    for (char c : key)
      if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E)
        throw DataError(file, number, "key must be printable ASCII");
    if (!seen.insert(key).second) throw DataError(file, number, "key \"" + key + "\" given twice");
    // The value is decoded from UTF-8 first; escapes are then expanded on its UTF-16 units.
    entries.push_back({key, unescape(fromUtf8(line.substr(eq + 1), file, number), file, number), number});
  }
  return entries;
}

// Each value must be printable ASCII, so a value holding an escaped \n cannot go into this form.
Bytes writePlainTable(const std::vector<TextEntry>& entries, const std::string& file) {
  Bytes out;
  for (const TextEntry& e : entries) {
    for (char16_t c : e.value)
      if (c < 0x20 || c > 0x7E) throw DataError(file, e.line, "a plain table holds printable ASCII only");
    std::string text = e.key + "=" + toUtf8(e.value) + "\r\n";
    out.insert(out.end(), text.begin(), text.end());
  }
  return out;
}

Bytes writeUtfTable(const std::vector<TextEntry>& entries) {
  Bytes out;
  for (const TextEntry& e : entries) {
    std::u16string line(e.key.begin(), e.key.end());
    // Each entry becomes one length-prefixed "key=value", with no count or separator between
    // entries.
    appendUtf(out, line + u"=" + e.value);
  }
  return out;
}

// Unlike parseTextSource, this keeps empty lines and expands no escapes.
Bytes writeHelp(const std::string& source, const std::string& file) {
  Bytes out;
  int number = 0;
  for (const std::string& line : splitLines(source)) {
    ++number;
    if (!line.empty() && line[0] == '#') continue;
    appendUtf(out, fromUtf8(line, file, number));
  }
  return out;
}

std::vector<TableLine> readPlainTable(const Bytes& data, const std::string& file) {
  std::vector<TableLine> lines;
  size_t start = 0;
  int number = 1;
  int firstBlank = 0;  // the first of the blank lines just passed; 0 when none
  while (start < data.size()) {
    size_t cr = start;
    while (cr < data.size() && data[cr] != '\r') {
      // This is tested before the printable check, which would also catch LF, to give the more
      // precise message.
      if (data[cr] == '\n') throw DataError(file, number, "line ends in LF without CR");
      if (data[cr] < 0x20 || data[cr] > 0x7E) throw DataError(file, number, "byte outside printable ASCII");
      ++cr;
    }
    if (cr + 1 >= data.size() || data[cr + 1] != '\n') throw DataError(file, number, "line does not end in CR LF");
    // Blank lines may end the table; one before a line is refused by the game.
    if (cr == start) {
      if (firstBlank == 0) firstBlank = number;
    } else if (firstBlank != 0) {
      throw DataError(file, firstBlank, "blank line before the table's last line: the game refuses the table");
    } else {
      lines.push_back({std::u16string(data.begin() + start, data.begin() + cr), number});
    }
    start = cr + 2;
    ++number;
  }
  return lines;
}

// number is the 1-based index of the string in the data.
std::vector<TableLine> readUtfStrings(const Bytes& data, const std::string& file) {
  std::vector<TableLine> lines;
  size_t pos = 0;
  int number = 1;
  while (pos < data.size()) {
    if (pos + 2 > data.size()) throw DataError(file, number, "string length cut off");
    size_t length = size_t(data[pos]) << 8 | data[pos + 1];
    size_t end = pos + 2 + length;
    if (end > data.size()) throw DataError(file, number, "string runs past the end of the data");
    std::u16string text;
    for (size_t c = pos + 2; c < end;) {
      std::uint8_t x = data[c];
      auto follow = [&](size_t k) {
        // Fails when the continuation byte lies past this string's end, not only past the data's
        // end, or lacks the 10xxxxxx form.
        if (c + k >= end || (data[c + k] & 0xC0) != 0x80) throw DataError(file, number, "malformed modified UTF-8");
        return data[c + k] & 0x3F;
      };
      // Nibbles 0-7 mean one byte. C and D start two-byte forms, so C0 80 decodes to U+0000, and E
      // starts a three-byte form. Stray continuations and four-byte leads are refused.
      if (x >> 4 <= 7) {
        text.push_back(x);
        c += 1;
      } else if (x >> 4 == 12 || x >> 4 == 13) {
        text.push_back(static_cast<char16_t>((x & 0x1F) << 6 | follow(1)));
        c += 2;
      } else if (x >> 4 == 14) {
        text.push_back(static_cast<char16_t>((x & 0x0F) << 12 | follow(1) << 6 | follow(2)));
        c += 3;
      } else {
        throw DataError(file, number, "malformed modified UTF-8");
      }
    }
    lines.push_back({text, number});
    pos = end;
    ++number;
  }
  return lines;
}

}  // namespace datakit
