// Reading text tables and looking their entries up.
#include "gamelib/TextTable.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/io/DDataInputStream.h"
#include "core/lang/DExceptionBase.h"
#include "core/lang/DInteger.h"
#include "gamelib/GameLib.h"
#include "gamelib/ResourceDamage.h"
#include "gamelib/TableLines.h"

namespace gamelib {

using nuv::io::DDataInputStream;
using nuv::io::DDataInputStreamPtr;
using nuv::io::DInputStreamPtr;
using nuv::lang::catchException;
using nuv::lang::DExceptionBase;
using nuv::lang::DString;
using nuv::lang::DStringArray;
using nuv::lang::DStringArrayPtr;
using nuv::lang::DStringPtr;
namespace ExceptionCode = nuv::lang::ExceptionCode;

namespace {

constexpr char16_t kKeySeparator = u'=';

// Lines of the last plain table whose key or value holds a tab or a byte from 0x80, kept to name the line
// when a key is not found: a key so damaged is never found, and would be blamed on whatever it was meant
// for. The first few are enough.
struct OddLine {
  int32_t number;
  std::string key;
  std::string value;  // its first bytes, as many as a message shows
};
constexpr size_t kOddLinesKept = 16;
constexpr size_t kValueBytesKept = 41;
std::vector<OddLine> oddLines;
// The resource the last load read, as it was asked for ("/data/cy/anim.txt"); empty after a parse alone.
std::u16string loadedName;

bool isOdd(char byte) { return byte == '\t' || static_cast<unsigned char>(byte) >= 0x80; }

bool sameText(std::string_view bytes, std::u16string_view text) {
  return bytes.size() == text.size() && std::equal(bytes.begin(), bytes.end(), text.begin(), [](char b, char16_t c) {
           return !isOdd(b) && c == static_cast<unsigned char>(b);
         });
}

// A key read from a line that is the wanted one with tabs or bytes from 0x80 put in or in place of characters.
bool resembles(std::string_view bytes, std::u16string_view wanted) {
  if (bytes.size() == wanted.size()) {
    return std::equal(bytes.begin(), bytes.end(), wanted.begin(),
                      [](char b, char16_t c) { return isOdd(b) || c == static_cast<unsigned char>(b); });
  }
  std::string kept;
  std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept), [](char b) { return !isOdd(b); });
  return sameText(kept, wanted);
}

// ", but its line 2 has the key "airplane<TAB>L"", or nothing.
std::u16string lookalike(std::u16string_view key) {
  for (const OddLine& line : oddLines) {
    if (resembles(line.key, key)) {
      DStringPtr said = DStringPtr(u", but its line ") + line.number;
      return std::u16string(said->view()) + u" has the key \"" + TableLines::shown(line.key) + u"\"";
    }
  }
  return {};
}

// The table as a message names it: the entry or file the last load found.
DStringPtr shownName() {
  if (loadedName.empty()) return u"the text table";
  bool inArchive = false;
  DStringPtr found = GameLib::locateFile(loadedName.c_str(), inArchive);
  if (found.isNull()) found = loadedName.c_str();
  return found->startsWith(u"/") ? found->substring(1) : found;
}

}  // namespace

void TextTable::load(DStringPtr name, bool utf) {
  if (table.isNull()) nuv::lang::throwNullPointerException();
  if (name->indexOf(u'.') < 0) name = name + u".txt";
  DInputStreamPtr stream = GameLib::loadFile(name);
  if (stream.isNull()) ResourceDamage::refuseMissing(name);
  ResourceDamage::reading(name, [&] {
    if (!parse(stream, utf)) ResourceDamage::refuse(name, u"its last line is cut short");
  });
  loadedName = name->view();
}

bool TextTable::parse(DInputStreamPtr stream, bool utf) {
  table->clear();
  oddLines.clear();
  loadedName.clear();
  utfMode = utf;
  if (stream.isNull()) return true;
  bool whole = true;
  try {
    if (utf) {
      whole = parseUtf(stream);
    } else {
      parsePlain(*stream);
    }
  } catch (...) {
    stream->close();
    throw;
  }
  stream->close();
  return whole;
}

void TextTable::parsePlain(nuv::io::DInputStream& in) {
  TableLines lines(in, u"the table's");
  lines.refuseNonText();
  for (std::string_view line; lines.next(line);) {
    const size_t split = line.find(static_cast<char>(kKeySeparator));
    if (split == std::string_view::npos) continue;
    table->put(TableLines::text(line.substr(0, split)), TableLines::text(line.substr(split + 1)));
    if (lines.oddByteAt() != std::string_view::npos && oddLines.size() < kOddLinesKept)
      oddLines.push_back(
          {lines.number(), std::string(line.substr(0, split)), std::string(line.substr(split + 1, kValueBytesKept))});
  }
}

bool TextTable::parseUtf(const DInputStreamPtr& stream) {
  DDataInputStreamPtr data = new DDataInputStream(stream);
  try {
    // The table ends between two lines; the end of the data inside one cuts it short.
    while (data->available() > 0) {
      DStringPtr line = data->readUTF();
      int32_t split = line->indexOf(kKeySeparator);
      if (split >= 0) table->put(line->substring(0, split), line->substring(split + 1));
    }
  } catch (DExceptionBase* e) {
    catchException(e, ExceptionCode::EOFException);
    return false;
  }
  return true;
}

DStringPtr TextTable::getString(DStringPtr key) {
  nuv::lang::DObject* value = table->get(key);
  if (value == nullptr) return key;
  return static_cast<DString*>(value);
}

bool TextTable::has(DStringPtr key) { return table->get(key) != nullptr; }

DStringPtr TextTable::require(DStringPtr key) {
  nuv::lang::DObject* value = table->get(key);
  if (value != nullptr) return static_cast<DString*>(value);
  const std::u16string why = u"it has no key \"" + std::u16string(key->view()) + u"\"" + lookalike(key->view());
  if (loadedName.empty())
    throw new DExceptionBase(ExceptionCode::IOException, u"%s: %s", shownName()->chars(), why.c_str());
  ResourceDamage::refuse(loadedName.c_str(), why.c_str());
}

DStringPtr TextTable::lacking(DStringPtr key) {
  return ((u"\"" + key + u"\" is not in ") + shownName()) + lookalike(key->view()).c_str();
}

DStringPtr TextTable::oddValue(DStringPtr key) {
  for (const OddLine& line : oddLines) {
    if (sameText(line.key, key->view()) && std::any_of(line.value.begin(), line.value.end(), isOdd)) {
      DStringPtr said = (DStringPtr(u"line ") + line.number) + u"'s \"";
      return ((said + key) + u"\" is \"" + TableLines::shown(line.value).c_str()) + u"\"";
    }
  }
  return nullptr;
}

int32_t TextTable::getInt(DStringPtr key, int32_t defaultValue) {
  nuv::lang::DObject* value = table->get(key);
  if (value == nullptr) return defaultValue;
  try {
    return nuv::lang::DInteger::parseInt(static_cast<DString*>(value));
  } catch (DExceptionBase* e) {
    catchException(e, ExceptionCode::Exception);
    return defaultValue;
  }
}

DStringArrayPtr TextTable::split(DStringPtr text, char16_t separator) {
  std::u16string_view rest = text->view();
  std::vector<std::u16string_view> parts;
  for (;;) {
    size_t at = rest.find(separator);
    parts.push_back(rest.substr(0, at));
    if (at == std::u16string_view::npos) break;
    rest.remove_prefix(at + 1);
  }
  DStringArrayPtr result = new DStringArray(static_cast<int32_t>(parts.size()));
  for (size_t i = 0; i < parts.size(); ++i) (*result)[static_cast<int32_t>(i)] = new DString(parts[i]);
  return result;
}

}  // namespace gamelib
