// SPDX-License-Identifier: Apache-2.0
// What the transport sends, as a server sees it, and what it makes of the answers.
#include "tests/runtime/support/Calls.h"
#include "tests/runtime/support/TestServer.h"
#include <Orvane/Common/NetworkError.h>
#include <Orvane/Runtime/TransportError.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace orvane {
namespace {

using Kind = TransportError::Kind;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Le;
using testing::Not;

const std::string ok = "ok";

// The header lines in alphabetical order, without those that are the same for every request.
std::vector<std::string> headerLines(const ReceivedRequest& request) {
  std::vector<std::string> lines;
  std::istringstream text(request.head);
  std::string line;
  std::getline(text, line);
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Host: ", 0) != 0 && line.rfind("Accept-Encoding: ", 0) != 0) {
      lines.push_back(line);
    }
  }
  std::sort(lines.begin(), lines.end());
  return lines;
}

// Answers with 200 and keeps what it received.
class Recorder {
 public:
  [[nodiscard]] TestServer::Handler handler() {
    return [this](ServerConnection& connection, const ReceivedRequest& request) {
      {
        const std::scoped_lock lock(mutex_);
        requests_.push_back(request);
      }
      connection.answer(200, "ok");
    };
  }

  [[nodiscard]] std::vector<ReceivedRequest> requests() const {
    const std::scoped_lock lock(mutex_);
    return requests_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<ReceivedRequest> requests_;
};

std::string gzipped(const std::string& text) {
  z_stream stream{};
  deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
  std::string packed(deflateBound(&stream, text.size()), '\0');
  std::string input = text;
  stream.next_in = reinterpret_cast<Bytef*>(input.data());
  stream.avail_in = static_cast<uInt>(input.size());
  stream.next_out = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_out = static_cast<uInt>(packed.size());
  deflate(&stream, Z_FINISH);
  packed.resize(stream.total_out);
  deflateEnd(&stream);
  return packed;
}

TEST(TransportTest, SendsWhatItIsGivenAndNothingElse) {
  Recorder recorder;
  const TestServer server(recorder.handler());
  const auto manager = managerWith({});
  const std::string large(std::size_t{2} << 20U, 'x');

  struct Row {
    Verb verb;
    std::string target;
    std::string body;
    Headers headers;
    std::vector<std::string> lines;
  };
  const std::vector<Row> rows = {
      {Verb::get, "/", "", {}, {}},
      {Verb::get, "/a/../b/./c//d?x=1&y=%20z", "", {}, {}},
      {Verb::get,
       "/headers",
       "",
       {{"Authorization", "Bearer t"}, {"X-Empty", ""}, {"X-Blank", " "}, {"X-Utf8", "Zürich"}},
       {"Authorization: Bearer t", "X-Blank:", "X-Empty:", "X-Utf8: Zürich"}},
      {Verb::get,
       "/own",
       "",
       {{"Accept", "text/plain"}, {"user-agent", "own"}},
       {"Accept: text/plain", "user-agent: own"}},
      {Verb::get, "/get-with-body", "body", {}, {"Content-Length: 4"}},
      {Verb::post, "/empty", "", {}, {"Content-Length: 0"}},
      {Verb::put, "/empty", "", {}, {"Content-Length: 0"}},
      {Verb::delete_, "/empty", "", {}, {"Content-Length: 0"}},
      {Verb::post,
       "/json",
       "{}",
       {{"content-type", "application/json"}},
       {"Content-Length: 2", "content-type: application/json"}},
      {Verb::put, "/bytes", std::string("a\0b\xFF", 4), {}, {"Content-Length: 4"}},
      {Verb::delete_, "/body", "gone", {}, {"Content-Length: 4"}},
      {Verb::post, "/length", "abc", {{"Content-Length", "3"}}, {"Content-Length: 3"}},
      {Verb::post, "/large", large, {}, {"Content-Length: 2097152"}},
      {Verb::get, "/after-writes", "", {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(wireText(row.verb)) + " " + row.target);
    EXPECT_EQ(await(*manager, row.verb, server.url(row.target), row.body, row.headers), ok);
    const ReceivedRequest request = recorder.requests().back();
    EXPECT_EQ(request.method(), wireText(row.verb));
    EXPECT_EQ(request.target(), row.target);
    EXPECT_EQ(headerLines(request), row.lines);
    EXPECT_TRUE(request.body == row.body);
  }
  EXPECT_EQ(server.connectionCount(), 1U) << "connections are to be kept";
}

TEST(TransportTest, NamesItselfOnlyWhenAskedTo) {
  Recorder recorder;
  const TestServer server(recorder.handler());
  EXPECT_TRUE(get(*managerWith({.userAgent = "Drive/2.1"}), server.url()));
  EXPECT_THAT(headerLines(recorder.requests().back()), ElementsAre("User-Agent: Drive/2.1"));
}

TEST(TransportTest, NeverSendsWhatIsMalformed) {
  Recorder recorder;
  const TestServer server(recorder.handler());
  const auto manager = managerWith({});

  struct Row {
    std::string url;
    Headers headers;
    Error error;
  };
  const Error malformed = NetworkError::malformedRequest;
  const Error insecure = TransportError(Kind::insecure, "it must be https");
  const Error plain =
      TransportError(Kind::insecure, "http is for this machine only, unless the options allow it");
  const std::string good = server.url();
  const std::vector<Row> rows = {
      {good, {{"", "x"}}, malformed},
      {good, {{"X Y", "x"}}, malformed},
      {good, {{"X:", "x"}}, malformed},
      {good, {{"X\r\nY", "x"}}, malformed},
      {good, {{"Ü", "x"}}, malformed},
      {good, {{std::string("X\0", 2), "x"}}, malformed},
      {good, {{"X", "a\rb"}}, malformed},
      {good, {{"X", "a\nY: b"}}, malformed},
      {good, {{"X", std::string("a\0b", 3)}}, malformed},
      {good, {{"X", "a\x7F"}}, malformed},
      {good, {{"X", "\xC3\x28"}}, malformed},
      {good, {{"content-length", "7"}}, malformed},
      {good, {{"Transfer-Encoding", "chunked"}}, malformed},
      {"http://me:secret@127.0.0.1/", {}, malformed},
      {"https:///path", {}, malformed},
      {"/relative", {}, malformed},
      {"ftp://127.0.0.1/", {}, insecure},
      {"file://localhost/etc/passwd", {}, insecure},
      {"http://backend.example/", {}, plain},
      {"http://localhost./", {}, plain},
      {"http://1.2.3.127/", {}, plain},
      {"http://localhost.example/", {}, plain},
      {"http://[::2]/", {}, plain},
      {"http://0.0.0.0/", {}, plain},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url + testing::PrintToString(row.headers));
    EXPECT_EQ(await(*manager, Verb::post, row.url, "body", row.headers), row.error);
  }
  EXPECT_TRUE(recorder.requests().empty());
}

TEST(TransportTest, SpeaksPlainHTTPToThisMachineWithoutAProxy) {
  Recorder recorder;
  const TestServer server(recorder.handler());
  // Nobody listens on the proxy's port.
  const auto manager = managerWith({.proxy = "http://127.0.0.1:1"});
  for (const std::string host : {"127.0.0.1", "localhost", "LOCALHOST", "some.localhost"}) {
    EXPECT_EQ(get(*manager, "http://" + host + ":" + std::to_string(server.port()) + "/"), ok)
        << host;
  }
  const auto open = managerWith({.allowsPlainHTTP = true, .proxy = "http://127.0.0.1:1"});
  const auto elsewhere = get(*open, "http://backend.example/");
  EXPECT_EQ(elsewhere.error()->as<TransportError>()->kind(), Kind::connection)
      << "only the proxy may be asked for other hosts";
}

TEST(TransportTest, AnswersRefusalsWithStatusAndServerClock) {
  constexpr Date date = dateFromSeconds(784111777);
  struct Row {
    int status;
    std::string headers;
    Result<std::string> outcome;
  };
  const auto refused = [](int status, std::optional<Date> serverDate = {}) {
    return Error(NetworkError::invalidStatusCode(status, serverDate));
  };
  const std::vector<Row> rows = {
      {200, "", std::string("body")},
      {201, "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n", std::string("body")},
      {299, "", std::string("body")},
      {300, "", refused(300)},
      {301, "Location: /elsewhere\r\n", refused(301)},
      {302, "Location: https://elsewhere.example/\r\n", refused(302)},
      {307, "Location: /elsewhere\r\n", refused(307)},
      {401, "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n", refused(401, date)},
      {401, "date: Sunday, 06-Nov-94 08:49:37 GMT\r\n", refused(401, date)},
      {401, "DATE: Sun Nov  6 08:49:37 1994\r\n", refused(401, date)},
      {401, "Date: soon\r\n", refused(401)},
      {401, "WWW-Authenticate: Basic realm=\"x\"\r\n", refused(401)},
      {404, "", refused(404)},
      {503, "Retry-After: 0\r\n", refused(503)},
      {999, "", refused(999)},
  };
  std::atomic<std::size_t> row = 0;
  std::atomic<std::size_t> count = 0;
  const TestServer server([&](ServerConnection& connection, const ReceivedRequest&) {
    ++count;
    connection.answer(rows[row].status, "body", rows[row].headers);
  });
  const auto manager = managerWith({});
  for (row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE(std::to_string(rows[row].status) + " " + rows[row].headers);
    EXPECT_EQ(get(*manager, server.url()), rows[row].outcome);
  }
  EXPECT_EQ(count, rows.size()) << "nothing is to be asked twice, nor elsewhere";
}

TEST(TransportTest, ReadsEveryFormOfAnswer) {
  const std::string text = "some text that is worth compressing, worth compressing";
  const std::string packed = gzipped(text);
  struct Row {
    std::string name;
    std::string answer;
    std::string body;
  };
  const std::vector<Row> rows = {
      {"empty", "HTTP/1.1 204 No Content\r\n\r\n", ""},
      {"length", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", "abc"},
      {"chunks",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
       "abcde"},
      {"interim",
       "HTTP/1.1 103 Early Hints\r\nLink: </x>\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: "
       "1\r\n\r\nx",
       "x"},
      {"compressed",
       "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(packed.size()) + "\r\n\r\n" + packed,
       text},
      {"until the end", "HTTP/1.1 200 OK\r\n\r\nall of it", "all of it"},
  };
  const TestServer server([&](ServerConnection& connection, const ReceivedRequest& request) {
    const Row& row = rows[std::stoul(request.target().substr(1))];
    connection.send(row.answer);
    if (row.name == "until the end") connection.cut();
  });
  const auto manager = managerWith({});
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    const auto result = get(*manager, server.url("/" + std::to_string(i)));
    EXPECT_EQ(result, rows[i].body);
    // Room for the parser, so that decoding copies nothing.
    if (rows[i].body.empty()) continue;
    EXPECT_GE(result.value()->capacity(), rows[i].body.size() + 64);
  }
}

TEST(TransportTest, RefusesAnswersThatAreTooLarge) {
  constexpr std::size_t limit = std::size_t{8} << 20U;
  constexpr std::size_t hundredMegabytes = 100'000'000;
  const std::string chunk(std::size_t{1} << 20U, 'x');
  const std::string bomb = gzipped(std::string(hundredMegabytes, '\0'));
  std::atomic<std::size_t> sent = 0;
  const TestServer server([&](ServerConnection& connection, const ReceivedRequest& request) {
    sent = 0;
    if (request.target() == "/announced") {
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n");
    } else if (request.target() == "/unannounced") {
      connection.send("HTTP/1.1 200 OK\r\n\r\n");
    } else if (request.target() == "/bomb") {
      connection.answer(200, bomb, "Content-Encoding: gzip\r\n");
      return;
    } else {
      connection.answer(200, std::string(limit, 'x'));
      return;
    }
    while (sent < hundredMegabytes && connection.send(chunk)) sent += chunk.size();
    connection.cut();
  });
  const auto manager = managerWith({.maximumAnswerSize = limit});
  const Error tooLarge = TransportError(Kind::tooLarge, "more than 8388608 bytes");
  for (const char* target : {"/announced", "/unannounced"}) {
    EXPECT_EQ(get(*manager, server.url(target)), tooLarge) << target;
    EXPECT_THAT(sent, Le(2 * limit)) << target;
  }
  EXPECT_EQ(get(*manager, server.url("/bomb")), tooLarge);
  EXPECT_EQ(get(*manager, server.url("/just-right")).value()->size(), limit);
}

TEST(TransportTest, TellsFailuresApart) {
  const Authority authority;
  const Authority unknown;
  const auto handler = [](ServerConnection& connection, const ReceivedRequest& request) {
    const std::string target = request.target().substr(0, request.target().find('?'));
    if (target == "/nothing") return connection.cut();
    if (target == "/short") {
      connection.send("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\nabc");
      return connection.cut();
    }
    if (target == "/short-chunk") {
      connection.send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n9\r\nabc");
      return connection.cut();
    }
    if (target == "/short-refusal") {
      connection.send("HTTP/1.1 403 Forbidden\r\nContent-Length: 9\r\n\r\nabc");
      return connection.cut();
    }
    if (target == "/endless-refusal") {
      connection.send("HTTP/1.1 403 Forbidden\r\n\r\n");
      const std::string bytes(65536, 'x');
      while (connection.send(bytes)) {
      }
      return;
    }
    if (target == "/garbage") {
      connection.send("what is this\r\n\r\n");
      return connection.cut();
    }
    if (target == "/encoding") {
      return connection.answer(200, "abc", "Content-Encoding: sloth\r\n");
    }
    connection.waitUntilClosed();
  };
  const TestServer good(handler, authority.issue({}));
  const TestServer expired(handler, authority.issue({.expiresIn = -3600}));
  const TestServer wrongHost(handler, authority.issue({.address = "127.0.0.2"}));
  const TestServer stranger(handler, unknown.issue({}));
  const TestServer plain(handler);  // mute for who speaks TLS
  const std::string port = std::to_string(plain.port());

  TransportOptions impatient;
  impatient.connectTimeout = std::chrono::milliseconds(100);
  impatient.caPEM = authority.pem();
  TransportOptions hurried;
  hurried.totalTimeout = std::chrono::milliseconds(100);
  hurried.caPEM = authority.pem();
  TransportOptions restless;
  restless.idleTimeout = std::chrono::seconds(1);
  restless.caPEM = authority.pem();
  const TransportOptions usual = {.caPEM = authority.pem()};

  struct Row {
    std::string url;
    TransportOptions options;
    std::optional<Kind> kind;
    Error refusal = NetworkError::unknown;
  };
  const Error forbidden = NetworkError::invalidStatusCode(403);
  const std::vector<Row> rows = {
      // Longer than a label may be (RFC 1035), so that no name server is asked.
      {"https://" + std::string(64, 'x') + ".example/", usual, Kind::nameLookup},
      {"https://127.0.0.1:1/", usual, Kind::connection},
      {expired.url(), usual, Kind::tls},
      {wrongHost.url(), usual, Kind::tls},
      {stranger.url(), usual, Kind::tls},
      {good.url(), {}, Kind::tls},
      {"https://127.0.0.1:" + port + "/", impatient, Kind::timeOut},
      {good.url("/mute"), hurried, Kind::timeOut},
      {good.url("/mute"), restless, Kind::timeOut},
      {good.url("/nothing"), usual, Kind::cutOff},
      {good.url("/short"), usual, Kind::cutOff},
      {good.url("/short-chunk"), usual, Kind::cutOff},
      {good.url("/garbage"), usual, Kind::protocol},
      {good.url("/encoding"), usual, Kind::protocol},
      {good.url("/short-refusal"), usual, {}, forbidden},
      {good.url("/endless-refusal"), usual, {}, forbidden},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    const auto result = get(*managerWith(row.options), row.url + "?q=hidden");
    ASSERT_TRUE(result.error());
    if (row.kind) {
      const auto* error = result.error()->as<TransportError>();
      ASSERT_NE(error, nullptr) << result.error()->message();
      EXPECT_EQ(error->kind(), *row.kind) << error->message();
      EXPECT_THAT(error->message(), AllOf(HasSubstr(": "), Not(HasSubstr("hidden"))));
    } else {
      EXPECT_EQ(*result.error(), row.refusal);
    }
  }
}

TEST(TransportTest, TrustsTheGivenAuthority) {
  const Authority authority;
  Recorder recorder;
  const TestServer server(recorder.handler(), authority.issue({}));
  EXPECT_EQ(get(*managerWith({.caPEM = authority.pem()}), server.url()), ok);
}

// Requests that wait for a connection are not yet connecting: only the total time-out is theirs.
TEST(TransportTest, SharesAFewConnectionsPatiently) {
  std::promise<void> gate;
  const std::shared_future<void> opened = gate.get_future().share();
  const TestServer server([&](ServerConnection& connection, const ReceivedRequest&) {
    opened.wait();
    connection.answer(200, "ok");
  });
  const TestServer mute([](ServerConnection&, const ReceivedRequest&) {});
  const auto manager = managerWith(
      {.connectTimeout = std::chrono::milliseconds(300), .maximumConnectionsPerHost = 2});
  std::vector<std::future<Result<std::string>>> results;
  for (int i = 0; i < 20; ++i) results.push_back(start(*manager, Verb::get, server.url()));
  // Ends when the connect time-out has run out for all of them, too.
  const auto late = get(*manager, "https://127.0.0.1:" + std::to_string(mute.port()) + "/");
  ASSERT_EQ(late.error()->as<TransportError>()->kind(), Kind::timeOut);
  gate.set_value();
  for (auto& result : results) EXPECT_EQ(result.get(), ok);
  EXPECT_EQ(server.connectionCount(), 2U);
}

// The wait for a connection counts as well.
TEST(TransportTest, LetsNoRequestWaitBeyondItsTime) {
  const TestServer server(
      [](ServerConnection& connection, const ReceivedRequest&) { connection.waitUntilClosed(); });
  const auto manager = managerWith({.idleTimeout = std::chrono::seconds(0),
                                    .totalTimeout = std::chrono::milliseconds(200),
                                    .maximumConnectionsPerHost = 1});
  std::vector<std::future<Result<std::string>>> results;
  for (int i = 0; i < 5; ++i) results.push_back(start(*manager, Verb::get, server.url()));
  for (auto& result : results) {
    EXPECT_EQ(result.get().error()->as<TransportError>()->kind(), Kind::timeOut);
  }
}

TEST(TransportTest, LetsNoRequestWaitForASlowAnswer) {
  const Authority authority;
  for (const bool isEncrypted : {false, true}) {
    SCOPED_TRACE(isEncrypted ? "https" : "http");
    std::promise<void> arrived;
    const TestServer server(
        [&](ServerConnection& connection, const ReceivedRequest& request) {
          if (request.target() == "/quick") return connection.answer(200, "ok");
          arrived.set_value();
          connection.waitUntilClosed();
        },
        isEncrypted ? std::optional(authority.issue({})) : std::nullopt);
    const auto manager = managerWith({.caPEM = authority.pem()});
    auto slow = start(*manager, Verb::get, server.url("/slow"));
    arrived.get_future().wait();
    EXPECT_EQ(get(*manager, server.url("/quick")), ok);
    EXPECT_TRUE(manager->shutdown());
    EXPECT_EQ(slow.get(), Error(TransportError(Kind::cancelled)));
  }
}

TEST(TransportTest, RefusesOptionsThatCannotWork) {
  struct Row {
    TransportOptions options;
    std::string message;
  };
  const std::vector<Row> rows = {
      {{.connectTimeout = std::chrono::milliseconds(-1)}, "a time-out is negative"},
      {{.caFile = "/no/such/file"}, "caFile can't be read: /no/such/file"},
      {{.caFile = "/dev/null"}, "caFile holds no certificate: /dev/null"},
      {{.caPEM = "no certificate"}, "caPEM holds no certificate"},
      {{.caFile = "/dev/null", .caPEM = "x"}, "caFile and caPEM exclude one another"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CurlRequestManager::make(row.options).error()->message(), row.message);
  }
}

}  // namespace
}  // namespace orvane
