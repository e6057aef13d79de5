// Files and read-only mappings of the stand-in.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/api/windows.h"
#include "platform/host/files.h"
#include "platform/host/paths.h"
#include "support/TempFolder.h"

namespace {

// Fixture giving each test a fresh temporary folder. Its helpers reach the same files two ways: by
// host path through plain streams, and by device path through the Windows-style calls under test,
// so every result can be checked from outside those calls.
class FileTest : public ::testing::Test {
 protected:
  std::u16string device(const std::string& name) const { return platform::toDevicePath(folder.file(name)); }

  // Writes with std::ofstream rather than WriteFile, so a test's starting content does not depend
  // on the calls it checks.
  void writeHost(const std::string& name, const std::string& bytes) const {
    std::ofstream(folder.file(name), std::ios::binary) << bytes;
  }

  std::string readHost(const std::string& name) const {
    std::ifstream in(folder.file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  // Shares reading and writing in every call, so the tests vary only the access and the
  // disposition.
  HANDLE open(const std::string& name, DWORD access, DWORD disposition) const {
    return CreateFileW(device(name).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
  }

  test::TempFolder folder;
};

}  // namespace

// Each case first removes "f" and, when exists is set, rewrites it as "old". It then checks
// whether the open succeeds, the last error after it, and what the file holds once the handle is
// closed. For example, CREATE_ALWAYS on an existing file opens it and truncates it to "" yet
// reports ERROR_ALREADY_EXISTS, while OPEN_ALWAYS keeps "old".
TEST_F(FileTest, DispositionsCreateTruncateOrRefuse) {
  struct Case {
    const char* what;
    bool exists;
    DWORD disposition;
    bool opens;
    DWORD error;
    const char* contentAfter;  // null: the file does not exist afterwards
  } cases[] = {
      {"create new, missing", false, CREATE_NEW, true, ERROR_SUCCESS, ""},
      {"create new, existing", true, CREATE_NEW, false, ERROR_FILE_EXISTS, "old"},
      {"create always, missing", false, CREATE_ALWAYS, true, ERROR_SUCCESS, ""},
      {"create always, existing", true, CREATE_ALWAYS, true, ERROR_ALREADY_EXISTS, ""},
      {"open existing, missing", false, OPEN_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"open existing, existing", true, OPEN_EXISTING, true, ERROR_SUCCESS, "old"},
      {"open always, missing", false, OPEN_ALWAYS, true, ERROR_SUCCESS, ""},
      {"open always, existing", true, OPEN_ALWAYS, true, ERROR_ALREADY_EXISTS, "old"},
      {"truncate existing, missing", false, TRUNCATE_EXISTING, false, ERROR_FILE_NOT_FOUND, nullptr},
      {"truncate existing, existing", true, TRUNCATE_EXISTING, true, ERROR_SUCCESS, ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(folder.file("f"));
    if (c.exists) writeHost("f", "old");
    HANDLE h = open("f", GENERIC_READ | GENERIC_WRITE, c.disposition);
    EXPECT_EQ(h != INVALID_HANDLE_VALUE, c.opens) << c.what;
    // Checked on success too, so a successful open must overwrite the error left by the case
    // before it, such as ERROR_FILE_EXISTS ahead of "create always, missing".
    EXPECT_EQ(GetLastError(), c.error) << c.what;
    if (h != INVALID_HANDLE_VALUE) {
      EXPECT_TRUE(CloseHandle(h));
    }
    EXPECT_EQ(std::filesystem::exists(folder.file("f")), c.contentAfter != nullptr) << c.what;
    if (c.contentAfter) {
      EXPECT_EQ(readHost("f"), c.contentAfter) << c.what;
    }
  }
}

TEST_F(FileTest, OpenFailuresSayWhy) {
  std::filesystem::create_directory(folder.file("dir"));
  // A missing parent folder gives ERROR_PATH_NOT_FOUND rather than ERROR_FILE_NOT_FOUND, and
  // opening a folder gives ERROR_ACCESS_DENIED.
  EXPECT_EQ(open("missing/f", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(open("dir", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  // A null name only has to return INVALID_HANDLE_VALUE; its error code is not checked.
  EXPECT_EQ(CreateFileW(nullptr, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

TEST_F(FileTest, ReadWriteAndMoveThePointer) {
  HANDLE h = open("f", GENERIC_READ | GENERIC_WRITE, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "abcdef", 6, &n, nullptr));
  EXPECT_EQ(n, 6u);
  EXPECT_TRUE(FlushFileBuffers(h));
  EXPECT_EQ(GetFileSize(h, nullptr), 6u);

  // Traced on the six-byte file: 0; +2 from current gives 2; -1 from end gives 5; -6 from 5 would
  // be -1, so it is refused and stays 5; +4 from end gives 10, past the end; -10 gives 0; 3 from
  // begin gives 3; method 7 is unknown, refused, and stays 3.
  struct Move {
    LONG distance;
    DWORD method;
    DWORD result;  // INVALID_SET_FILE_POINTER: refused, position unchanged
  } moves[] = {
      {0, FILE_BEGIN, 0}, {2, FILE_CURRENT, 2},   {-1, FILE_END, 5},  {-6, FILE_CURRENT, INVALID_SET_FILE_POINTER},
      {4, FILE_END, 10},  {-10, FILE_CURRENT, 0}, {3, FILE_BEGIN, 3}, {0, 7, INVALID_SET_FILE_POINTER},
  };
  // Holds the last accepted result, so a zero move from FILE_CURRENT must show that refused moves
  // left the position alone.
  DWORD position = 0;
  for (const Move& m : moves) {
    DWORD result = SetFilePointer(h, m.distance, nullptr, m.method);
    EXPECT_EQ(result, m.result) << m.distance << " from " << m.method;
    if (result != INVALID_SET_FILE_POINTER) position = result;
    EXPECT_EQ(SetFilePointer(h, 0, nullptr, FILE_CURRENT), position);
  }
  // A refused seek sets ERROR_NEGATIVE_SEEK and leaves the position at 3, which is why the read
  // below returns "def".
  EXPECT_EQ(SetFilePointer(h, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));

  char buffer[8] = {};
  // Asks for 8 bytes when only 3 remain: the read succeeds with a short count.
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(std::string(buffer, n), "def");
  // At the end a read succeeds with nothing.
  ASSERT_TRUE(ReadFile(h, buffer, sizeof buffer, &n, nullptr));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(CloseHandle(h));
  // The seek to 10 wrote nothing, so the file is still the six bytes written.
  EXPECT_EQ(readHost("f"), "abcdef");
}

TEST_F(FileTest, AccessAndHandlesAreChecked) {
  writeHost("f", "xyz");
  HANDLE h = open("f", GENERIC_READ, OPEN_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Starts at 1 so the check below shows that a refused write resets the count to 0.
  DWORD n = 1;
  EXPECT_FALSE(WriteFile(h, "a", 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
  EXPECT_EQ(n, 0u);
  // Flushing also fails on a handle opened only for reading.
  EXPECT_FALSE(FlushFileBuffers(h));
  EXPECT_TRUE(CloseHandle(h));

  // A closed handle is refused, never followed.
  char c;
  EXPECT_FALSE(ReadFile(h, &c, 1, &n, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(INVALID_HANDLE_VALUE));
  EXPECT_FALSE(CloseHandle(nullptr));
  // A closed handle's size is reported as INVALID_FILE_SIZE, and the file's content is untouched.
  EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
  EXPECT_EQ(readHost("f"), "xyz");
}

// Only files open: anything else is refused at once, and a FIFO is never waited on. The test holds both ends
// of the FIFO open, so that an open that should have been refused returns rather than hangs.
TEST_F(FileTest, WhatIsNoFileIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0644), 0);
  // O_NONBLOCK lets both opens return without a partner. The write end opens only because the read
  // end is already open, since a nonblocking write-only open of a FIFO with no reader fails.
  const int reader = ::open(folder.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open(folder.file("fifo").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_GE(writer, 0);
  // A link to /dev/null checks that a device reached through a link is refused just like the FIFO,
  // both for reading and for CREATE_ALWAYS writing.
  std::filesystem::create_symlink("/dev/null", folder.file("null"));
  const struct {
    const char* name;
    DWORD access;
    DWORD disposition;
  } cases[] = {
      {"fifo", GENERIC_READ, OPEN_EXISTING}, {"fifo", GENERIC_WRITE, CREATE_ALWAYS},
      {"fifo", GENERIC_WRITE, OPEN_ALWAYS},  {"null", GENERIC_WRITE, CREATE_ALWAYS},
      {"null", GENERIC_READ, OPEN_EXISTING},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.access == GENERIC_READ ? " read" : " written"));
    HANDLE h = open(c.name, c.access, c.disposition);
    EXPECT_EQ(h, INVALID_HANDLE_VALUE);
    // Every refusal reports ERROR_ACCESS_DENIED, the same error as opening a folder.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    // Closes any handle an open returned against expectation, so one failing case leaves nothing
    // open for the next.
    if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  }
  ::close(writer);
  ::close(reader);
}

// The one rule for a file the program does not trust, as the file calls, the single-instance lock, the message
// store and the settings file's checks open one: only a plain file opens, through a link only where links are
// followed, and what is not one is refused before it is opened, with why.
TEST_F(FileTest, OnlyAPlainFileOpensAsOneNotTrusted) {
  namespace fs = std::filesystem;
  using platform::Links;
  using platform::PathHolds;
  // One byte, which the size check in the loop relies on: every open that succeeds reaches this
  // file, directly or through "link".
  writeHost("plain", "x");
  fs::create_directory(folder.file("dir"));
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0644), 0);
  // Both ends held open: an open that should have been refused returns rather than waits.
  const int reader = ::open(folder.file("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = ::open(folder.file("fifo").c_str(), O_WRONLY | O_NONBLOCK);
  fs::create_symlink(folder.file("plain"), folder.file("link"));
  fs::create_symlink(folder.file("missing"), folder.file("dangling"));
  fs::create_symlink("/dev/null", folder.file("null"));
  // holds is what whatPathHolds reports without opening, and error is the errno from
  // openPlainFile. A dangling link is ELOOP and Link when links are refused, but ENOENT and Other
  // when they are followed, because the name itself exists; only "missing" is Nothing.
  struct Case {
    const char* name;
    Links links;
    int error;  // 0: opened
    PathHolds holds;
  } cases[] = {
      {"plain", Links::Refuse, 0, PathHolds::PlainFile},      {"link", Links::Follow, 0, PathHolds::PlainFile},
      {"link", Links::Refuse, ELOOP, PathHolds::Link},        {"dangling", Links::Refuse, ELOOP, PathHolds::Link},
      {"dangling", Links::Follow, ENOENT, PathHolds::Other},  {"null", Links::Follow, ENXIO, PathHolds::Other},
      {"fifo", Links::Follow, ENXIO, PathHolds::Other},       {"dir", Links::Follow, EISDIR, PathHolds::Folder},
      {"missing", Links::Follow, ENOENT, PathHolds::Nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.links == Links::Follow ? ", links followed" : ", links refused"));
    EXPECT_EQ(platform::whatPathHolds(folder.file(c.name), c.links), c.holds);
    struct stat info;
    // Cleared so that a failure setting no errno reads as 0 and fails the check, instead of
    // matching a leftover value.
    errno = 0;
    const int fd = platform::openPlainFile(AT_FDCWD, folder.file(c.name), O_RDONLY, c.links, info);
    EXPECT_EQ(fd < 0 ? errno : 0, c.error);
    if (fd < 0) continue;
    EXPECT_EQ(info.st_size, 1);
    EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0);  // reads wait as usual on what was opened
    ::close(fd);
  }
  // A name in a folder held open, as the message store opens its files.
  const int held = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat info;
  // The relative name is resolved against the held folder's descriptor instead of AT_FDCWD.
  const int fd = platform::openPlainFile(held, "plain", O_RDONLY, Links::Refuse, info);
  EXPECT_GE(fd, 0);
  // O_CREAT does not get past the check: the existing FIFO is still refused with -1 and ENXIO.
  EXPECT_EQ(platform::openPlainFile(held, "fifo", O_WRONLY | O_CREAT, Links::Refuse, info), -1);
  EXPECT_EQ(errno, ENXIO);
  ::close(fd);
  ::close(held);
  ::close(writer);
  ::close(reader);
}

TEST_F(FileTest, DeleteAndAttributes) {
  writeHost("f", "x");
  std::filesystem::create_directory(folder.file("dir"));
  // A plain file reports exactly FILE_ATTRIBUTE_NORMAL, and a folder FILE_ATTRIBUTE_DIRECTORY.
  EXPECT_EQ(GetFileAttributesW(device("f").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesW(device("dir").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // Neither a file nor a folder, told without opening (a FIFO's open would wait for a writer).
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0644), 0);
  std::filesystem::create_symlink("/dev/null", folder.file("null"));
  EXPECT_EQ(GetFileAttributesW(device("fifo").c_str()), FILE_ATTRIBUTE_DEVICE);
  EXPECT_EQ(GetFileAttributesW(device("null").c_str()), FILE_ATTRIBUTE_DEVICE);
  // DeleteFileW refuses folders. A second delete of the same file fails with ERROR_FILE_NOT_FOUND,
  // as a lookup of it does.
  EXPECT_FALSE(DeleteFileW(device("dir").c_str()));
  EXPECT_TRUE(DeleteFileW(device("f").c_str()));
  EXPECT_EQ(GetFileAttributesW(device("f").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFileW(device("f").c_str()));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(FileTest, MappedViewsOutliveTheirHandles) {
  std::string content(10000, 0);
  // i * 7 cut to a byte repeats only every 256 bytes, since 7 and 256 share no factor. A view
  // mapped at a wrong offset therefore compares unequal unless it is off by a multiple of 256.
  for (size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>(i * 7);
  writeHost("m", content);
  HANDLE file = CreateFileForMappingW(device("m").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  HANDLE mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  ASSERT_NE(mapping, nullptr);
  // Size 0 maps from the offset to the end of the file.
  const void* whole = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  const void* tail = MapViewOfFile(mapping, FILE_MAP_READ, 0, 5000, 100);
  // 9990 + 11 is one byte past the end, and offset 10000 leaves nothing to map; both are refused.
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 9990, 11), nullptr);
  EXPECT_EQ(MapViewOfFile(mapping, FILE_MAP_READ, 0, 10000, 0), nullptr);
  // Both handles are closed before the views are read: each view stays readable until it is
  // unmapped.
  EXPECT_TRUE(CloseHandle(mapping));
  EXPECT_TRUE(CloseHandle(file));
  ASSERT_NE(whole, nullptr);
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(std::memcmp(whole, content.data(), content.size()), 0);
  EXPECT_EQ(std::memcmp(tail, content.data() + 5000, 100), 0);
  EXPECT_TRUE(UnmapViewOfFile(whole));
  EXPECT_TRUE(UnmapViewOfFile(tail));
  // A view that was already unmapped cannot be unmapped again.
  EXPECT_FALSE(UnmapViewOfFile(tail));

  writeHost("empty", "");
  file = CreateFileForMappingW(device("empty").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  // A file of zero bytes cannot be mapped and reports ERROR_FILE_INVALID.
  EXPECT_EQ(CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_INVALID));
  EXPECT_TRUE(CloseHandle(file));
  // Opening a file for mapping with GENERIC_WRITE returns INVALID_HANDLE_VALUE; only read-only
  // mappings open.
  EXPECT_EQ(CreateFileForMappingW(device("m").c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr),
            INVALID_HANDLE_VALUE);
}
