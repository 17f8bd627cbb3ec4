// SPDX-License-Identifier: GPL-3.0-or-later
#include "update/announcement.hpp"

#include <gtest/gtest.h>

namespace langxing {
namespace {

std::u16string Block(std::u16string_view beta) {
  return u"页面文字 <new><newMsg>M</newMsg><beta>" + std::u16string(beta) +
         u"</beta><newdown>http://a/b</newdown></new> 尾";
}

TEST(Announcement, ReadsTheThreeElementsOfTheBlock) {
  const auto a = ParseAnnouncement(
      u"x<new> <beta>1.3</beta>\n<newdown> http://d/x </newdown>"
      u"<newMsg>  有新版本 </newMsg> </new>y");
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->message, u"有新版本");
  EXPECT_EQ(a->beta, u"1.3");
  EXPECT_EQ(a->downloadUrl, u"http://d/x");
}

TEST(Announcement, NoneWithoutTheOpeningTag) {
  EXPECT_FALSE(ParseAnnouncement(u"").has_value());
  EXPECT_FALSE(ParseAnnouncement(u"<NEW><beta>1.3</beta></NEW>").has_value());
  EXPECT_FALSE(ParseAnnouncement(u"<beta>1.3</beta></new>").has_value());
}

TEST(Announcement, VerdictComparesTheTrimmedVersionExactly) {
  struct Case {
    std::u16string text;
    UpdateVerdict verdict;
  } cases[] = {
      {Block(u"1.2"), UpdateVerdict::UpToDate},
      {Block(u" 1.2 "), UpdateVerdict::UpToDate},
      {Block(u"1.3"), UpdateVerdict::Outdated},
      {Block(u"1.1"), UpdateVerdict::Outdated},
      {Block(u"1.20"), UpdateVerdict::Outdated},
      {Block(u"1.2\r\n"), UpdateVerdict::Outdated},  // line breaks are not trimmed
      {Block(u"\t1.2"), UpdateVerdict::Outdated},    // nor are tabs
      {Block(u""), UpdateVerdict::Outdated},
      // Without "</new>" the block, and so the version, is empty.
      {u"<new><newMsg>M</newMsg><beta>1.2</beta>", UpdateVerdict::Outdated},
      // A version outside the block is not seen.
      {u"<beta>1.2</beta><new><newMsg>M</newMsg></new>", UpdateVerdict::Outdated},
  };
  for (const Case& c : cases) {
    const auto a = ParseAnnouncement(c.text);
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(VerdictOf(*a), c.verdict)
        << "beta [" << std::string(a->beta.begin(), a->beta.end()) << "]";
  }
}

TEST(Announcement, MissingEndOfBlockEmptiesEveryElement) {
  const auto a = ParseAnnouncement(u"<new><newMsg>M</newMsg><beta>1.3</beta><newdown>A</newdown>");
  ASSERT_TRUE(a.has_value());
  EXPECT_EQ(a->message, u"");
  EXPECT_EQ(a->beta, u"");
  EXPECT_EQ(a->downloadUrl, u"");
}

TEST(DownloadAddress, OnlyPlainHttpAddressesWithAHostMayBeOpened) {
  struct Case {
    std::u16string_view address;
    bool openable;
  } cases[] = {
      {u"http://blog.sina.com.cn/download", true},
      {u"https://example.org", true},
      {u"HTTP://EXAMPLE.ORG/a?b=1&c=2#d", true},
      {u"http://host:8080/x?to=a@b", true},
      {u"http://[::1]:80/", true},
      {u"http://例子.中国/", true},
      {u"", false},
      {u"http://", false},
      {u"http:///path", false},
      {u"http://:80/", false},
      {u"http://user@/x", false},
      {u"http://user@host:8080/x", false},
      {u"http://news.sina.com.cn@evil.test/x.sh", false},
      {u"http://user:secret@evil.test/", false},
      {u"http://@evil.test/", false},
      {u"http://[]/", false},
      {u"file:///etc/passwd", false},
      {u"javascript:alert(1)", false},
      {u"ftp://host/file", false},
      {u"/usr/bin/x", false},
      {u"x & rm -rf ~", false},
      {u"http://a/ & rm -rf ~", false},
      {u"http://a/\nrm", false},
      {u"http://a/\tb", false},
      {u"http://a/\"b", false},
      {u"http://a/`id`", false},
      {u" http://a/", false},
      {u"-http://a/", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsOpenableDownloadAddress(c.address), c.openable)
        << std::string(c.address.begin(), c.address.end());

  // At most 8 KiB: the longest address still goes, one character more does not.
  std::u16string longest = u"http://a/";
  longest.resize(kMaxOpenableAddressLength, u'x');
  EXPECT_TRUE(IsOpenableDownloadAddress(longest));
  EXPECT_FALSE(IsOpenableDownloadAddress(longest + u"x"));
}

}  // namespace
}  // namespace langxing
