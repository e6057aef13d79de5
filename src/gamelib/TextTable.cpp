// Reading text tables and looking their entries up.
#include "gamelib/TextTable.h"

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

}  // namespace

void TextTable::load(DStringPtr name, bool utf) {
  if (table.isNull()) nuv::lang::throwNullPointerException();
  if (name->indexOf(u'.') < 0) name = name + u".txt";
  DInputStreamPtr stream = GameLib::loadFile(name);
  if (stream.isNull()) ResourceDamage::refuseMissing(name);
  ResourceDamage::reading(name, [&] {
    if (!parse(stream, utf)) ResourceDamage::refuse(name, u"its last line is cut short");
  });
}

bool TextTable::parse(DInputStreamPtr stream, bool utf) {
  table->clear();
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
    if (split != std::string_view::npos)
      table->put(TableLines::text(line.substr(0, split)), TableLines::text(line.substr(split + 1)));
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
