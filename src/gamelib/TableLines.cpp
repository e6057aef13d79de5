// Reading a table's lines from its bytes, read whole, by the one rule every table read line by line keeps.
#include "gamelib/TableLines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The first byte from `at` that is no printable ASCII (below 0x20, or 0x7F and above), or `end`. Every line
// end is such a byte, and a valid table holds no other: one pass finds a line's end and looks at its bytes.
const char* firstUnprintable(const char* at, const char* end) {
#if defined(__SSE2__)
  // Sixteen bytes a step: read as signed, printable bytes are those above 0x1F (from 0x80 they are negative)
  // but 0x7F.
  const __m128i lastControl = _mm_set1_epi8(kFirstPrintable - 1);
  const __m128i del = _mm_set1_epi8(static_cast<char>(kDelete));
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const int printable =
        _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi8(bytes, del), _mm_cmpgt_epi8(bytes, lastControl)));
    if (printable != 0xFFFF) return at + std::countr_zero(~static_cast<unsigned>(printable));
  }
#endif
  for (; at < end; ++at) {
    const auto byte = static_cast<unsigned char>(*at);
    if (byte < kFirstPrintable || byte >= kDelete) return at;
  }
  return end;
}

bool startsByteOrderMark(const char* at, const char* end) {
  return static_cast<size_t>(end - at) >= kByteOrderMark.size() &&
         std::string_view(at, kByteOrderMark.size()) == kByteOrderMark;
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
  const char* const end = begin_ + size_;
  while (at_ < size_ && number_ < last_) {
    ++number_;
    const char* const start = begin_ + at_;
    const char* refused = nullptr;  // in a line of text, the first byte no text holds
    oddAt_ = std::string_view::npos;
    // One pass finds the line's end and every byte the rule looks at.
    const char* p = start;
    for (; (p = firstUnprintable(p, end)) != end && *p != kCarriageReturn; ++p) {
      if (*p == kLineFeed) refuseLineEnd(number_, u"a line feed");
      if (!textOnly_ || refused != nullptr) continue;
      const auto byte = static_cast<unsigned char>(*p);
      if (byte == kTab || (byte > kDelete && !startsByteOrderMark(p, end))) {
        if (oddAt_ == std::string_view::npos) oddAt_ = static_cast<size_t>(p - start);
      } else {
        refused = p;
      }
    }
    const auto length = static_cast<size_t>(p - start);
    at_ += length;
    if (p != end) {
      if (at_ + 1 >= size_ || begin_[at_ + 1] != kLineFeed) refuseLineEnd(number_, u"a carriage return");
      at_ += 2;
    }
    if (length == 0) {
      if (firstEmpty == 0) firstEmpty = number_;
      continue;
    }
    // Read past, an empty line would lose the lines after it without a word.
    if (firstEmpty != 0) throw new DExceptionBase(ExceptionCode::IOException, u"line %d is empty", firstEmpty);
    if (refused != nullptr) refuseText(refused, refused == start);
    line = std::string_view(start, length);
    return true;
  }
  return false;
}

void TableLines::refuseLineEnd(int32_t line, const char16_t* how) const {
  throw new DExceptionBase(ExceptionCode::IOException, u"line %d ends in %s alone; %s lines end in CR LF", line, how,
                           whose_);
}

void TableLines::refuseText(const char* byte, bool first) const {
  // Read as keys, such bytes would leave the table's entries unfound and another file blamed for it.
  if (static_cast<unsigned char>(*byte) > kDelete) {
    throw new DExceptionBase(ExceptionCode::IOException,
                             u"line %d %s a UTF-8 byte-order mark (EF BB BF); %s lines hold plain text", number_,
                             first ? u"starts with" : u"holds", whose_);
  }
  if (*byte == 0) {
    throw new DExceptionBase(ExceptionCode::IOException, u"line %d holds a NUL byte (0x00); %s lines hold plain text",
                             number_, whose_);
  }
  throw new DExceptionBase(ExceptionCode::IOException, u"line %d holds the control byte %s; %s lines hold plain text",
                           number_, hexByte(static_cast<unsigned char>(*byte)).c_str(), whose_);
}

std::u16string TableLines::shown(std::string_view bytes) {
  constexpr size_t kLongest = 40;
  std::u16string text;
  for (size_t i = 0; i < bytes.size() && i < kLongest; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == kTab) {
      text += u"<TAB>";
    } else if (byte < kFirstPrintable || byte >= kDelete) {
      text += u"<" + hexByte(byte) + u">";
    } else {
      text += static_cast<char16_t>(byte);
    }
  }
  if (bytes.size() > kLongest) text += u"...";
  return text;
}

nuv::lang::DStringPtr TableLines::text(std::string_view line) {
  std::u16string characters(line.size(), u'\0');
  for (size_t i = 0; i < line.size(); ++i) characters[i] = static_cast<char16_t>(static_cast<int8_t>(line[i]));
  return new nuv::lang::DString(std::u16string_view(characters));
}

}  // namespace gamelib
