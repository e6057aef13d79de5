// Reading a table's lines from its bytes, read whole, by the one rule every table read line by line keeps.
#include "gamelib/TableLines.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/lang/DExceptionBase.h"

namespace gamelib {

using nuv::lang::DbyteArray;
using nuv::lang::DbyteArrayPtr;
using nuv::lang::DExceptionBase;
namespace ExceptionCode = nuv::lang::ExceptionCode;

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
// What an editor saving UTF-8 puts before the first line; no key or value begins with it.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr unsigned char kTab = '\t';
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

// "0x1B"
std::u16string hexByte(unsigned char byte) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  return {u'0', u'x', kDigits[byte >> 4], kDigits[byte & 0xF]};
}

// The stream's bytes up to its end.
DbyteArrayPtr readRest(nuv::io::DInputStream& in) {
  const int32_t told = std::max(in.available(), 0);
  DbyteArrayPtr bytes = new DbyteArray(told);
  int32_t got = 0;
  for (int32_t n = 0; got < told && (n = in.read(bytes, got, told - got)) > 0;) got += n;
  // A stream may hold more than it tells, or less.
  std::string more;
  for (int32_t b = in.read(); b >= 0; b = in.read()) more.push_back(static_cast<char>(b));
  if (got == told && more.empty()) return bytes;
  DbyteArrayPtr whole = new DbyteArray(got + static_cast<int32_t>(more.size()));
  std::copy_n(bytes->data(), got, whole->data());
  std::copy_n(more.data(), more.size(), reinterpret_cast<char*>(whole->data()) + got);
  return whole;
}

}  // namespace

TableLines::TableLines(nuv::io::DInputStream& in, const char16_t* whose) : bytes_(readRest(in)), whose_(whose) {
  begin_ = reinterpret_cast<const char*>(bytes_->data());
  size_ = static_cast<size_t>(bytes_->length);
}

bool TableLines::next(std::string_view& line) {
  int32_t firstEmpty = 0;  // the first of the empty lines just passed; 0 when none
  while (at_ < size_ && number_ < last_) {
    ++number_;
    const char* start = begin_ + at_;
    const size_t left = size_ - at_;
    const void* cr = std::memchr(start, kCarriageReturn, left);
    const size_t length = cr == nullptr ? left : static_cast<size_t>(static_cast<const char*>(cr) - start);
    if (std::memchr(start, kLineFeed, length) != nullptr) refuseLineEnd(number_, u"a line feed");
    at_ += length;
    if (cr != nullptr) {
      if (at_ + 1 >= size_ || begin_[at_ + 1] != kLineFeed) refuseLineEnd(number_, u"a carriage return");
      at_ += 2;
    }
    if (length == 0) {
      if (firstEmpty == 0) firstEmpty = number_;
      continue;
    }
    // Read past, an empty line would lose the lines after it without a word.
    if (firstEmpty != 0) throw new DExceptionBase(ExceptionCode::IOException, u"line %d is empty", firstEmpty);
    line = std::string_view(start, length);
    if (textOnly_) checkText(line);
    return true;
  }
  return false;
}

void TableLines::refuseLineEnd(int32_t line, const char16_t* how) const {
  throw new DExceptionBase(ExceptionCode::IOException, u"line %d ends in %s alone; %s lines end in CR LF", line, how,
                           whose_);
}

void TableLines::checkText(std::string_view line) const {
  // Read as keys, such bytes would leave the table's entries unfound and another file blamed for it.
  for (size_t i = 0; i < line.size(); ++i) {
    if (line.substr(i, kByteOrderMark.size()) == kByteOrderMark) {
      throw new DExceptionBase(ExceptionCode::IOException,
                               u"line %d %s a UTF-8 byte-order mark (EF BB BF); %s lines hold plain text", number_,
                               i == 0 ? u"starts with" : u"holds", whose_);
    }
    const auto byte = static_cast<unsigned char>(line[i]);
    if (byte == 0) {
      throw new DExceptionBase(ExceptionCode::IOException, u"line %d holds a NUL byte (0x00); %s lines hold plain text",
                               number_, whose_);
    }
    if ((byte < kFirstPrintable && byte != kTab) || byte == kDelete) {
      throw new DExceptionBase(ExceptionCode::IOException,
                               u"line %d holds the control byte %s; %s lines hold plain text", number_,
                               hexByte(byte).c_str(), whose_);
    }
  }
}

nuv::lang::DStringPtr TableLines::text(std::string_view line) {
  std::u16string characters(line.size(), u'\0');
  for (size_t i = 0; i < line.size(); ++i) characters[i] = static_cast<char16_t>(static_cast<int8_t>(line[i]));
  return new nuv::lang::DString(std::u16string_view(characters));
}

}  // namespace gamelib
