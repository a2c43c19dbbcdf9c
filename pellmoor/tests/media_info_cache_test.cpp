#include "pellmoor/media_info_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fake_source_pages.h"

namespace {

TEST(MediaInfoCache, BlankPagesTakeTheSizeOfTheFirstSourceWithPages) {
  FakeEngineSetup setup;
  auto wrapper = setup.wrapper();
  giveEveryFileTwoPages(setup.engine);
  const std::string flyer = setup.package.work() + "/flyer.pdf";
  std::ofstream(flyer) << "%PDF-1.7";

  MediaInfoCache cache;
  // A missing first source has no size to lend to the blank pages.
  cache.registerSourceFile(*wrapper, File(setup.package.work() + "/missing.pdf"));
  EXPECT_EQ(cache.pageCount(File(setup.package.work() + "/missing.pdf")), 0);
  EXPECT_EQ(cache.blankPage(), nullptr);

  // Registered under its resolved path, so another spelling finds it.
  cache.registerSourceFile(*wrapper, File(setup.package.work() + "/sub/..//flyer.pdf"));
  EXPECT_EQ(cache.pageCount(File(flyer)), 2);
  ASSERT_NE(cache.blankPage(), nullptr);
  EXPECT_EQ(cache.blankPage()->pages, 0);
  EXPECT_EQ(cache.blankPage()->mediaBoxes, std::vector<MediaBox>{MediaBox(0, 0, 601, 848)});
  EXPECT_EQ(cache.blankPage()->trimBoxes, std::vector<TrimBox>{TrimBox(3, 3, 595, 842)});

  // A file already registered is not read again.
  setup.engine.clearLog();
  cache.registerSourceFile(*wrapper, File(flyer));
  EXPECT_TRUE(setup.engine.calls().empty());
  EXPECT_EQ(cache.pageCount(File("/never/registered.pdf")), 0);
}

}  // namespace
