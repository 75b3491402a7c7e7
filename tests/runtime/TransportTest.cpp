// SPDX-License-Identifier: Apache-2.0
// What the transport sends, as a server sees it, and what it makes of the answers.
#include "tests/runtime/support/Bodies.h"
#include "tests/runtime/support/Calls.h"
#include "tests/runtime/support/TestServer.h"
#include <Orvane/Common/NetworkError.h>
#include <Orvane/GoogleTest.h>
#include <Orvane/Runtime/Transfer.h>
#include <Orvane/Runtime/TransferLoop.h>

#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <new>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>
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

OutgoingRequest requestTo(const TestServer& server) {
  OutgoingRequest request{Verb::get, *URL::parse(server.url()), {}, {}};
  EXPECT_FALSE(check(request, false));
  return request;
}

TEST(TransportTest, SendsWhatItIsGivenAndNothingElse) {
  const TestServer server(answering("ok"));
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
    const ReceivedRequest request = server.requests().back();
    EXPECT_EQ(request.method(), wireText(row.verb));
    EXPECT_EQ(request.target(), row.target);
    EXPECT_EQ(headerLines(request), row.lines);
    EXPECT_TRUE(request.body == row.body);
  }
  EXPECT_EQ(server.connectionCount(), 1U) << "connections are to be kept";
}

TEST(TransportTest, NamesItselfOnlyWhenAskedTo) {
  const TestServer server(answering("ok"));
  EXPECT_TRUE(get(*managerWith({.userAgent = "Drive/2.1"}), server.url()));
  EXPECT_THAT(headerLines(server.requests().back()), ElementsAre("User-Agent: Drive/2.1"));
}

TEST(TransportTest, NeverSendsWhatIsMalformed) {
  const TestServer server(answering("ok"));
  const auto manager = managerWith({});

  const Error malformed = NetworkError::malformedRequest;
  const Error insecure = TransportError(Kind::insecure, "it must be https");
  const Error plain =
      TransportError(Kind::insecure, "http is for this machine only, unless the options allow it");
  const std::string good = server.url();
  const std::tuple<std::string, Headers, Error> rows[] = {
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
  for (const auto& [url, headers, error] : rows) {
    SCOPED_TRACE(url + testing::PrintToString(headers));
    EXPECT_EQ(await(*manager, Verb::post, url, "body", headers), error);
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST(TransportTest, SpeaksPlainHTTPToThisMachineWithoutAProxy) {
  const TestServer server(answering("ok"));
  // Nobody listens on the proxy's port.
  const auto manager = managerWith({.proxy = "http://127.0.0.1:1"});
  for (const std::string host : {"127.0.0.1", "localhost", "LOCALHOST", "some.localhost"}) {
    EXPECT_EQ(get(*manager, "http://" + host + ":" + std::to_string(server.port()) + "/"), ok)
        << host;
  }
  const auto open = managerWith({.allowsPlainHTTP = true, .proxy = "http://127.0.0.1:1"});
  EXPECT_EQ(kindOf(get(*open, "http://backend.example/")), Kind::connection)
      << "only the proxy may be asked for other hosts";
}

TEST(TransportTest, AnswersRefusalsWithStatusAndServerClock) {
  constexpr Date date = dateFromSeconds(784111777);
  const auto refused = [](int status, std::optional<Date> serverDate = {}) {
    return Error(NetworkError::invalidStatusCode(status, serverDate));
  };
  struct Row {
    int status;
    std::string headers;
    Result<std::string> outcome;
    std::optional<Seconds> retryAfter{};
  };
  const std::string clock = "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n";
  const std::vector<Row> rows = {
      {200, "", std::string("body")},
      {201, clock, std::string("body")},
      {299, "", std::string("body")},
      {300, "", refused(300)},
      {301, "Location: /elsewhere\r\n", refused(301)},
      {302, "Location: https://elsewhere.example/\r\n", refused(302)},
      {307, "Location: /elsewhere\r\n", refused(307)},
      {401, clock, refused(401, date)},
      {401, "date: Sunday, 06-Nov-94 08:49:37 GMT\r\n", refused(401, date)},
      {401, "DATE: Sun Nov  6 08:49:37 1994\r\n", refused(401, date)},
      {401, "Date: soon\r\n", refused(401)},
      {401, "Date: Thu, 31 Feb 2022 08:49:37 GMT\r\n", refused(401)},
      {401, "Date: Thu, 29 Feb 2024 24:00:00 GMT\r\n", refused(401)},
      {401, "Date: Thu, 06 Nov 99999999 08:49:37 GMT\r\n", refused(401)},
      {401, "Date: Sun, 06 Nov 1994 08:49:37 GMT+1\r\n", refused(401)},
      {401, "WWW-Authenticate: Basic realm=\"x\"\r\n", refused(401)},
      {404, "", refused(404)},
      {999, "", refused(999)},
      {503, "Retry-After: 0\r\n", refused(503), Seconds(0)},
      {503, "Retry-After: 120\r\n", refused(503), Seconds(120)},
      {503, "Retry-After: 99999999999999999999999\r\n", refused(503), Seconds(31'536'000)},
      {503, "Retry-After: -1\r\n", refused(503)},
      {503, "Retry-After: soon\r\n", refused(503)},
      // By the server's own clock.
      {503, clock + "Retry-After: Sun, 06 Nov 1994 08:50:37 GMT\r\n", refused(503, date),
       Seconds(60)},
      {503, clock + "Retry-After: Sun, 06 Nov 1994 08:48:37 GMT\r\n", refused(503, date),
       Seconds(0)},
  };
  std::atomic<std::size_t> row = 0;
  const TestServer server([&](ServerConnection& connection, const ReceivedRequest&) {
    connection.answer(rows[row].status, "body", rows[row].headers);
  });
  const auto manager = managerWith({});
  for (row = 0; row < rows.size(); ++row) {
    const auto& [status, headers, outcome, retryAfter] = rows[row];
    SCOPED_TRACE(std::to_string(status) + " " + headers);
    const auto result = get(*manager, server.url());
    EXPECT_EQ(result, outcome);
    if (!result.error()) continue;
    EXPECT_EQ(result.error()->as<NetworkError>()->retryAfter(), retryAfter);
  }
  EXPECT_EQ(server.requests().size(), rows.size()) << "nothing is to be asked twice, nor elsewhere";
}

TEST(TransportTest, ReadsEveryFormOfAnswer) {
  const std::string text = "some text that is worth compressing, worth compressing";
  const std::string packed = gzipped(text);
  // What is sent, and the body that it holds.
  const std::vector<std::pair<std::string, std::string>> rows = {
      {"HTTP/1.1 204 No Content\r\n\r\n", ""},
      {"HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nabc", "abc"},
      {"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n2\r\nde\r\n0\r\n\r\n",
       "abcde"},
      {"HTTP/1.1 103 Early Hints\r\nLink: </x>\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: "
       "1\r\n\r\nx",
       "x"},
      {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: " +
           std::to_string(packed.size()) + "\r\n\r\n" + packed,
       text},
      {"HTTP/1.1 200 OK\r\nContent-Encoding: GZIP\r\nTransfer-Encoding: chunked\r\n\r\n" +
           chunk(packed.substr(0, 9)) + chunk(packed.substr(9)) + "0\r\n\r\n",
       text},
      {"HTTP/1.1 200 OK\r\nContent-Encoding: x-gzip\r\nContent-Length: " +
           std::to_string(2 * packed.size()) + "\r\n\r\n" + packed + packed,
       text + text},
      {"HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nContent-Length: 0\r\n\r\n", ""},
      {"HTTP/1.1 200 OK\r\n\r\nall of it", "all of it"},  // until the connection ends
  };
  const Authority authority;
  const TestServer server(
      [&](ServerConnection& connection, const ReceivedRequest& request) {
        const std::size_t row = std::stoul(request.target().substr(1));
        connection.send(rows[row].first);
        if (row + 1 == rows.size()) connection.end();
      },
      authority.issue({}));
  const auto manager = managerWith({.caPEM = authority.pem()});
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const auto& [answer, body] = rows[row];
    SCOPED_TRACE(answer);
    const auto result = get(*manager, server.url("/" + std::to_string(row)));
    EXPECT_EQ(result, body);
    // Room for the parser, so that decoding copies nothing.
    if (body.empty()) continue;
    EXPECT_GE(result.value()->capacity(), body.size() + 64);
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
    const std::string target = request.target();
    if (target == "/bomb") return connection.answer(200, bomb, "Content-Encoding: gzip\r\n");
    if (target == "/just-right") return connection.answer(200, std::string(limit, 'x'));
    const bool isAnnounced = target == "/announced";
    connection.send(isAnnounced ? "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n"
                                : "HTTP/1.1 200 OK\r\n\r\n");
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

  // What counts is what comes of it.
  const std::string packed = gzipped("x");
  const TestServer tiny([&](ServerConnection& connection, const ReceivedRequest&) {
    connection.answer(200, packed, "Content-Encoding: gzip\r\n");
  });
  EXPECT_EQ(get(*managerWith({.maximumAnswerSize = 1}), tiny.url()), std::string("x"));
}

// Memory that is not there costs the answer that needed it, not the process.
TEST(TransportTest, SurvivesAnswersForWhichThereIsNoMemory) {
  class Starving final : public Transfer {
   public:
    using Transfer::Transfer;

   protected:
    [[nodiscard]] bool take(const char*, std::size_t) override { throw std::bad_alloc(); }
  };
  class StarvingEarly final : public Transfer {
   public:
    using Transfer::Transfer;

   protected:
    [[nodiscard]] bool maySend(std::shared_ptr<OpenSocket>) override { throw std::bad_alloc(); }
  };
  const TestServer server(answering("ok"));
  const auto loop = TransferLoop::make({}).value().value();
  const OutgoingRequest request = requestTo(server);
  const auto outcome = [&]<class Made>(std::type_identity<Made>) {
    std::promise<Result<std::string>> promise;
    auto future = promise.get_future();
    loop->start(std::make_shared<Made>(loop, request, keeping(std::move(promise))));
    return future.get();
  };
  const Error starved = TransportError(Kind::other, "there is no memory left for it");
  EXPECT_EQ(outcome(std::type_identity<Starving>()), starved);
  EXPECT_EQ(outcome(std::type_identity<StarvingEarly>()), starved);
  EXPECT_EQ(outcome(std::type_identity<Transfer>()), ok);
  EXPECT_TRUE(loop->shutdown(std::chrono::seconds(30)));
}

// What a server announces it need not send.
TEST(TransportTest, SetsNoMemoryAsideForMereAnnouncements) {
  class Measuring final : public Transfer {
   public:
    using Transfer::Transfer;
    std::promise<std::size_t> held;

   protected:
    [[nodiscard]] bool take(const char* bytes, std::size_t count) override {
      const bool isTaken = Transfer::take(bytes, count);
      held.set_value(heldMemory());
      return isTaken;
    }
  };
  const TestServer server([](ServerConnection& connection, const ReceivedRequest&) {
    connection.send("HTTP/1.1 200 OK\r\nContent-Length: 60000000\r\n\r\nx");
    connection.waitUntilClosed();
  });
  const auto loop = TransferLoop::make({}).value().value();
  const OutgoingRequest request = requestTo(server);
  const auto transfer = std::make_shared<Measuring>(loop, request, nullptr);
  loop->start(transfer);
  EXPECT_THAT(transfer->held.get_future().get(), Le(std::size_t{2} << 20U));
  EXPECT_TRUE(transfer->cancel());
  EXPECT_TRUE(loop->shutdown(std::chrono::seconds(30)));
}

// What comes before the connection is cut. Without a kind it is the refusal.
TEST(TransportTest, TellsBrokenAnswersApart) {
  const std::string success = "HTTP/1.1 200 OK\r\n";
  const std::string refusal = "HTTP/1.1 403 Forbidden\r\n";
  const std::string chunks = "Transfer-Encoding: chunked\r\n\r\n";
  const std::string halfPacked = "Content-Encoding: gzip\r\nContent-Length: 20\r\n\r\n" +
                                 gzipped(std::string(1000, 'x')).substr(0, 20);
  const std::string unpacked = "Content-Length: 3\r\n\r\nabc";
  struct Row {
    std::string answer;
    std::optional<Kind> kind;
    std::string forever{};  // follows as long as somebody listens
    std::string reason{};   // what the refusal says in words
  };
  const std::vector<Row> rows = {
      {"", Kind::cutOff},
      {success, Kind::cutOff},
      {success + "Content-Type: text/plain\r\nContent-Len", Kind::cutOff},
      {"HTTP/1.1 103 Early Hints\r\n\r\n", Kind::cutOff},
      {success + "\r\nabc", Kind::cutOff},
      {success + "Content-Length: 9\r\n\r\nabc", Kind::cutOff},
      {success + chunks + "9\r\nabc", Kind::cutOff},
      {"what is this\r\n\r\n", Kind::protocol},
      {success + "Content-Length: 2\r\n" + unpacked, Kind::protocol},
      {success + "Content-Length: 99999999999999999999\r\n\r\nabc", Kind::protocol},
      {success + chunks + "what?\r\n", Kind::protocol},
      {success + halfPacked, Kind::protocol},
      {success + "Content-Encoding: gzip\r\n" + unpacked, Kind::protocol},
      {success + "Content-Encoding: sloth\r\n" + unpacked, Kind::protocol},
      {success, Kind::protocol, "X: y\r\n"},
      {success + "X: " + std::string(150'000, 'x') + "\r\n\r\n", Kind::tooLarge},
      {refusal + "Content-Length: 9\r\n\r\n", {}},
      {refusal + "Content-Length: 9\r\n\r\nabc\ndef", {}, {}, "abc"},
      {refusal + halfPacked, {}, {}, std::string(500, 'x')},  // as far as it can be read
      {refusal + "Content-Encoding: gzip\r\n\r\n" + gzipped(R"({"message":"Not you"})"),
       {},
       {},
       "Not you"},
      {refusal + "Content-Encoding: sloth\r\n\r\nabc", {}},
      {refusal + chunks + "what?\r\n", {}},
      {refusal + "\r\n", {}, std::string(65536, 'x'), std::string(500, 'x')},
  };
  const Authority authority;
  std::atomic<std::size_t> row = 0;
  const TestServer server(
      [&](ServerConnection& connection, const ReceivedRequest&) {
        connection.send(rows[row].answer);
        while (!rows[row].forever.empty() && connection.send(rows[row].forever)) {
        }
        connection.cut();
      },
      authority.issue({}));
  for (row = 0; row < rows.size(); ++row) {
    SCOPED_TRACE(rows[row].answer.substr(0, 100));
    std::string shown;
    const auto keep = [&](const Exchange& exchange) { shown = exchange.responseBody; };
    const auto result =
        get(*managerWith({.caPEM = authority.pem(), .observer = keep, .observerSeesSecrets = true}),
            server.url());
    EXPECT_EQ(kindOf(result), rows[row].kind);
    if (!rows[row].kind) {
      EXPECT_EQ(result, Error(NetworkError::invalidStatusCode(403)));
      EXPECT_EQ(*result.error()->context(),
                (ErrorContext{.status = 403, .reason = rows[row].reason}));
      // Unpacked, for who is shown it.
      EXPECT_NE(shown.find(rows[row].reason), std::string::npos);
    }
  }
}

TEST(TransportTest, TellsFailuresApart) {
  const Authority authority;
  const TestServer mute(keepSilent, authority.issue({}));
  const TestServer expired(keepSilent, authority.issue({.expiresIn = -3600}));
  const TestServer wrongHost(keepSilent, authority.issue({.address = "127.0.0.2"}));
  const TestServer stranger(keepSilent, Authority().issue({}));
  const TestServer plain(keepSilent);  // mute for who speaks TLS
  const std::string plainURL = "https://127.0.0.1:" + std::to_string(plain.port()) + "/";

  using std::chrono_literals::operator""ms;
  const TransportOptions usual{.caPEM = authority.pem()};
  const TransportOptions impatient{.connectTimeout = 100ms, .caPEM = authority.pem()};
  const TransportOptions hurried{.totalTimeout = 100ms, .caPEM = authority.pem()};
  const TransportOptions restless{.idleTimeout = 100ms, .caPEM = authority.pem()};
  const std::tuple<std::string, TransportOptions, Kind> rows[] = {
      // Longer than a label may be (RFC 1035), so that no name server is asked.
      {"https://" + std::string(64, 'x') + ".example/", usual, Kind::nameLookup},
      {"https://127.0.0.1:1/", usual, Kind::connection},
      {expired.url(), usual, Kind::tls},
      {wrongHost.url(), usual, Kind::tls},
      {stranger.url(), usual, Kind::tls},
      {mute.url(), {}, Kind::tls},
      {plainURL, impatient, Kind::timeOut},
      {mute.url(), hurried, Kind::timeOut},
      {mute.url(), restless, Kind::timeOut},
  };
  for (const auto& [url, options, kind] : rows) {
    SCOPED_TRACE(url);
    const auto result = get(*managerWith(options), url + "?q=hidden");
    EXPECT_EQ(kindOf(result), kind);
    ASSERT_TRUE(result.error());
    EXPECT_THAT(result.error()->message(), AllOf(HasSubstr(": "), Not(HasSubstr("hidden"))));
  }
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
  ASSERT_EQ(kindOf(late), Kind::timeOut);
  gate.set_value();
  for (auto& result : results) EXPECT_EQ(result.get(), ok);
  EXPECT_EQ(server.connectionCount(), 2U);
}

TEST(TransportTest, LetsNoRequestWaitForASlowAnswer) {
  const Authority authority;
  for (const bool isEncrypted : {false, true}) {
    SCOPED_TRACE(isEncrypted ? "https" : "http");
    const TestServer server(
        [](ServerConnection& connection, const ReceivedRequest& request) {
          if (request.target() == "/quick") return connection.answer(200, "ok");
          connection.waitUntilClosed();
        },
        isEncrypted ? std::optional(authority.issue({})) : std::nullopt);
    const auto manager = managerWith({.caPEM = authority.pem()});
    auto slow = start(*manager, Verb::get, server.url("/slow"));
    server.waitForRequests(1);
    EXPECT_EQ(get(*manager, server.url("/quick")), ok);
    EXPECT_TRUE(manager->shutdown());
    EXPECT_EQ(slow.get(), Error(TransportError(Kind::cancelled)));
  }
}

}  // namespace
}  // namespace orvane
