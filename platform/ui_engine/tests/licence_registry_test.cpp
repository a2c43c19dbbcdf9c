/*
 * Checks that the licence registry calls its producers only when the list is requested, keeps
 * their order, lets a producer register another one, and loses nothing when several threads
 * register at once. The producers record that they ran or encode in their entries where they came
 * from, so the tests can read the order back.
 */
#include "ui_engine/licence_registry.h"

#include <gtest/gtest.h>

#include <thread>

using ui_engine::LicenceEntry;
using ui_engine::LicenceRegistry;

TEST(LicenceRegistry, ProducersAreAskedOnlyForTheListAndInRegistrationOrder) {
  LicenceRegistry registry;
  std::vector<std::string> asked;
  registry.add([&] {
    asked.push_back("first");
    return std::vector<LicenceEntry>{{{"alpha"}, "A"}, {{"beta", "gamma"}, "B"}};
  });
  registry.add([&] {
    asked.push_back("second");
    // Registering from within a producer must not dead-lock; the newcomer
    // shows the next time the list is asked for.
    registry.add([] { return std::vector<LicenceEntry>{{{"late"}, "L"}}; });
    return std::vector<LicenceEntry>{{{"delta"}, "D"}};
  });
  EXPECT_TRUE(asked.empty()) << "registering must not make the text";

  EXPECT_EQ(registry.entries(), (std::vector<LicenceEntry>{
                                    {{"alpha"}, "A"}, {{"beta", "gamma"}, "B"}, {{"delta"}, "D"}}));
  // Compared before the list is requested again, since the producers may run and record once more
  // then.
  EXPECT_EQ(asked, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(registry.entries().back(), (LicenceEntry{{"late"}, "L"}));
}

TEST(LicenceRegistry, RegistrationsFromSeveralThreadsAllArriveInEachThreadsOrder) {
  LicenceRegistry registry;
  constexpr int kThreads = 8;
  constexpr int kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&registry, t] {
      for (int i = 0; i < kEach; ++i) {
        registry.add([t, i] {
          // The thread as the package's letter, the number as the text's length.
          return std::vector<LicenceEntry>{{{std::string(1, static_cast<char>('A' + t))},
                                            std::string(static_cast<std::size_t>(i), '.')}};
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  const auto entries = registry.entries();
  // 8 threads with 200 registrations each make 1600; one lost to a race would leave fewer.
  ASSERT_EQ(entries.size(), static_cast<std::size_t>(kThreads * kEach));
  std::vector<int> next(kThreads, 0);
  for (const auto& entry : entries) {
    const int t = entry.packages.at(0).at(0) - 'A';
    ASSERT_TRUE(t >= 0 && t < kThreads) << entry.packages.at(0);
    // A thread's registration i has a text of i characters, so its lengths must come as 0, 1, 2
    // and so on, while the threads may interleave freely. An entry "C" with three dots is thread
    // 2's fourth.
    EXPECT_EQ(static_cast<int>(entry.text.size()), next[t]++) << "thread " << t;
  }
}
