// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/address_opener.hpp"

#include <gtest/gtest.h>

#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <string>
#include <vector>

namespace {

struct OpenCase {
  std::u16string address;
  bool opened;
};

TEST(DesktopAddressOpener, OpensOnlyAbsoluteWebAddresses) {
  const std::vector<OpenCase> cases = {
      {u"http://blog.sina.com.cn/s/download.html", true},
      {u"https://news.sina.com.cn/c/2009-03-07/084817360000.shtml?from=a&to=b#top", true},
      {u"HTTP://example.com/", true},
      {u"http://127.0.0.1:8080/x", true},
      {u"http://example.com/新闻/下载", true},
      {u"", false},
      {u"example.com/download", false},
      {u"/s/download.html", false},
      {u"ftp://example.com/file", false},
      {u"file:///etc/passwd", false},
      {u"javascript:alert(1)", false},
      {u"http://", false},
      {u"http:///path", false},
      {u"http://example.com/a b", false},
      {u"http://example.com/ & calc.exe", false},
      {u"http://example.com/&exit\r\nrm -rf ~", false},
      {u"http://example.com/\"; touch /tmp/x", false},
      {u"http://example.com/$(touch /tmp/x)|`id`", false},
      {u" http://example.com/", false},
      // User information makes an address read as another host's.
      {u"http://news.sina.com.cn@evil.test/x.sh", false},
      {u"http://user:secret@evil.test/", false},
      {u"http://news.sina.com.cn%40evil.test/", false},
      {u"http://example.com/?mail=a@b", true},
      // At most 8 KiB, counted as the address travels (percent-encoded).
      {u"http://example.com/" + std::u16string(8 * 1024 - 19, u'a'), true},
      {u"http://example.com/" + std::u16string(8 * 1024 - 18, u'a'), false},
      {u"http://example.com/" + std::u16string(3000, u'新'), false},
      {u"http://example.com/" + std::u16string(1024 * 1024, u'a'), false},
  };
  for (const OpenCase& c : cases) {
    std::vector<QUrl> launched;
    DesktopAddressOpener opener([&](const QUrl& url) {
      launched.push_back(url);
      return true;
    });
    const std::string shown = QString::fromStdU16String(c.address).left(60).toStdString();
    EXPECT_EQ(opener.Open(c.address), c.opened) << shown;
    EXPECT_EQ(launched.size(), c.opened ? 1u : 0u) << shown;
    if (c.opened && !launched.empty()) {
      // The browser receives the very address that was judged.
      EXPECT_EQ(launched[0], QUrl(QString::fromStdU16String(c.address))) << shown;
      EXPECT_TRUE(launched[0].scheme() == "http" || launched[0].scheme() == "https") << shown;
    }
  }
}

TEST(DesktopAddressOpener, ReportsWhetherTheDesktopTookTheAddress) {
  DesktopAddressOpener refusing([](const QUrl&) { return false; });
  EXPECT_FALSE(refusing.Open(u"http://example.com/"));
}

std::vector<QString> messages;
void RecordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  messages.push_back(message);
}

// A long address that fails to open is not printed whole, neither in the program's own
// message nor in what the toolkit says while it tries.
TEST(DesktopAddressOpener, MessagesAboutAFailedAddressShortenIt) {
  const QString address = QStringLiteral("http://example.com/") + QString(8000, QLatin1Char('x'));
  DesktopAddressOpener failing([](const QUrl& url) {
    qWarning("cannot open '%s'", qUtf8Printable(url.toString()));
    return false;
  });
  messages.clear();
  const QtMessageHandler previous = qInstallMessageHandler(RecordMessage);
  const bool opened = failing.Open(address.toStdU16String());
  qInstallMessageHandler(previous);
  EXPECT_FALSE(opened);
  ASSERT_EQ(messages.size(), 2u);
  for (const QString& message : messages) {
    EXPECT_LT(message.size(), 300) << message.left(300).toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("http://example.com/xxx")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("8019"))) << message.toStdString();
  }
}

}  // namespace
