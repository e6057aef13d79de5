// The memory of what stderr has said: each key's line once, from any thread, until forgotten.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/host/saidonce.h"

namespace {

TEST(SaidOnceTest, EachKeyIsSaidOnceUntilForgotten) {
  platform::SaidOnce said;
  testing::internal::CaptureStderr();
  said.say("the font is missing");
  said.say("the font is missing");
  // Keyed by what it is about: another line on the same key is not said.
  said.say("/run/lock", "the lock /run/lock is a link");
  said.say("/run/lock", "the lock /run/lock is a FIFO");
  said.say("/tmp/lock", "the lock /tmp/lock is a link");
  EXPECT_FALSE(said.first("/tmp/lock"));
  EXPECT_TRUE(said.first("fonts-dejavu-core"));
  EXPECT_FALSE(said.first("fonts-dejavu-core"));
  said.forget();
  said.say("the font is missing");
  EXPECT_TRUE(said.first("fonts-dejavu-core"));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "GlimmerHut: the font is missing\n"
            "GlimmerHut: the lock /run/lock is a link\n"
            "GlimmerHut: the lock /tmp/lock is a link\n"
            "GlimmerHut: the font is missing\n");
}

// The settings file's trouble may be met on any thread that calls the registry.
TEST(SaidOnceTest, ThreadsMeetingTheSameTroubleSayItOnce) {
  platform::SaidOnce said;
  testing::internal::CaptureStderr();
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&said] {
      for (int i = 0; i < 200; ++i) said.say("the settings file is held by another program");
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "GlimmerHut: the settings file is held by another program\n");
}

}  // namespace
