// SPDX-License-Identifier: Apache-2.0
// Proxies: which are taken, what they are told, and what becomes of a refusal.
#include "tests/runtime/support/Calls.h"
#include "tests/runtime/support/TestServer.h"
#include <Orvane/GoogleTest.h>

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace orvane {
namespace {

using Kind = TransportError::Kind;
using testing::HasSubstr;
using testing::Not;

TEST(ProxyTest, RefusesAddressesThatCannotWork) {
  const char* const scheme =
      "proxy: its scheme is none of http, https, socks4, socks4a, socks5 and socks5h";
  const char* const escape = "proxy: its user or password holds an escape that can't stand there";
  const char* const control = "proxyUser or proxyPassword holds a control character";
  const char* const socks4 = "proxy: socks4 and socks4a know no password";
  const std::pair<TransportOptions, const char*> rows[] = {
      {{.proxy = "ftp://ann:s3cr3t@proxy.example"}, scheme},
      {{.proxy = "socks6://proxy.example"}, scheme},
      {{.proxy = "http://"}, "proxy is no URL"},
      {{.proxy = "http://:8080"}, "proxy is no URL"},
      {{.proxy = "http://proxy example:8080"}, "proxy is no URL"},
      {{.proxy = "http://ann:s3cr3t@proxy.example:65536"}, "proxy is no URL"},
      {{.proxy = "http://proxy.example:http"}, "proxy is no URL"},
      {{.proxy = "http://proxy.example\n"}, "proxy is no URL"},
      {{.proxy = "http://proxy.example:0"}, "proxy: its port is none"},
      {{.proxy = "http://proxy.example/path"}, "proxy: an address has no path, query or fragment"},
      {{.proxy = "http://proxy.example?x"}, "proxy: an address has no path, query or fragment"},
      {{.proxy = "http://ann:s3cr3t@proxy.example", .proxyUser = "bob"},
       "proxy holds a user, and so does proxyUser"},
      {{.proxy = "http://proxy.example", .proxyUser = "a:b"}, "proxyUser holds a colon"},
      {{.proxy = "http://ann:%2@proxy.example"}, escape},
      {{.proxy = "http://%zz:s3cr3t@proxy.example"}, escape},
      {{.proxy = "http://ann:%00@proxy.example"}, escape},
      {{.proxy = "http://ann%0A@proxy.example"}, escape},
      {{.proxy = "http://proxy.example", .proxyUser = "a\tb"}, control},
      {{.proxy = "http://proxy.example", .proxyUser = "ann", .proxyPassword = "\x7F"}, control},
      {{.proxy = "http://:s3cr3t@proxy.example"}, "proxyPassword needs a user"},
      {{.proxy = "proxy.example", .proxyPassword = "s3cr3t"}, "proxyPassword needs a user"},
      {{.proxy = "socks4://ann:s3cr3t@proxy.example"}, socks4},
      {{.proxy = "socks4a://proxy.example", .proxyUser = "ann", .proxyPassword = "s3cr3t"}, socks4},
      {{.proxy = "socks5://proxy.example", .proxyUser = std::string(256, 'x')},
       "proxyUser or proxyPassword is longer than socks5 allows"},
      {{.proxyPassword = "s3cr3t"}, "proxyUser and proxyPassword need a proxy"},
  };
  for (const auto& [options, message] : rows) {
    const auto made = CurlRequestManager::make(options);
    ASSERT_TRUE(made.error()) << options.proxy;
    EXPECT_EQ(made.error()->message(), message) << options.proxy;
  }
  for (const char* proxy :
       {"proxy.example", "proxy.example:3128", "https://proxy.example/", "socks5h://ann@[::1]:1080",
        "socks4://ann@proxy.example", "http://ann:%25%c3%Bc@proxy.example"}) {
    EXPECT_TRUE(CurlRequestManager::make({.proxy = proxy})) << proxy;
  }
}

// "Basic YW5uOnMzY3IzdA==" is ann with the password s3cr3t (RFC 7617).
TEST(ProxyTest, ARefusedTunnelIsNoConnection) {
  const TestServer proxy([](ServerConnection& connection, const ReceivedRequest& request) {
    const bool isKnown = request.header("Proxy-Authorization") == "Basic YW5uOnMzY3IzdA==";
    connection.answer(isKnown ? 403 : 407, "no", "Proxy-Authenticate: Basic realm=\"x\"\r\n");
    connection.end();
  });
  const std::string address = "127.0.0.1:" + std::to_string(proxy.port());
  const std::pair<TransportOptions, const char*> rows[] = {
      {{.proxy = address}, "407"},
      {{.proxy = "http://ann:s3cr3t@" + address}, "403"},
      {{.proxy = "http://ann:s3cr3%74@" + address}, "403"},
      {{.proxy = address, .proxyUser = "ann", .proxyPassword = "s3cr3t"}, "403"},
  };
  for (auto [options, status] : rows) {
    std::vector<Exchange> exchanges;
    options.observer = [&](const Exchange& exchange) { exchanges.push_back(exchange); };
    const auto manager = managerWith(options);
    const auto result = get(*manager, "https://backend.example/");
    EXPECT_TRUE(manager->shutdown());
    EXPECT_EQ(result,
              Error(TransportError(Kind::connection,
                                   std::string("the proxy refused with status ") + status)));
    EXPECT_EQ(exchanges.at(0).error, result.error());
    EXPECT_EQ(exchanges.at(0).statusCode, std::nullopt) << "the server has not been heard";
  }
}

TEST(ProxyTest, NoMessageShowsItsPassword) {
  for (const char* proxy : {"http://ann:s3cr3t@127.0.0.1:1", "http://ann:s3cr3t@proxy.invalid",
                            "socks5://ann:s3cr3t@127.0.0.1:1"}) {
    const auto result = get(*managerWith({.proxy = proxy}), "https://backend.example/");
    ASSERT_TRUE(result.error());
    EXPECT_THAT(result.error()->message(), Not(HasSubstr("s3cr3t")));
  }
}

}  // namespace
}  // namespace orvane
