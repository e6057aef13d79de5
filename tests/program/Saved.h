// What a scripted run left in its registry file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace saved {

// Record "1" of a game's store (e.g. u"bouncehs1") as a copy of the registry file alone holds it, without
// the write-ahead log beside it; "" when it is not there.
std::string firstRecord(const std::string& registryFile, const char16_t* store);
// Makes record "1" of the store these bytes in the registry file (made when missing), as a run left it.
void writeFirstRecord(const std::string& registryFile, const char16_t* store, const std::string& bytes);

// The name and score of a stored high-score table's first row: the count byte, then the name in modified UTF-8
// (its length first) and the score, big-endian. Empty with 0 when the record is too short to hold one.
std::pair<std::string, int32_t> firstRow(const std::string& record);

}  // namespace saved
