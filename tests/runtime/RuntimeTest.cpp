// SPDX-License-Identifier: Apache-2.0
// The Runtime as a whole: installed, used through a service, signed out of, and shut down.
#include "tests/runtime/support/TestServer.h"
#include "tests/support/Outcome.h"
#include "tests/support/TemporaryFolder.h"
#include <Orvane/Common/Container.h>
#include <Orvane/Common/NetworkError.h>
#include <Orvane/Common/Stores.h>
#include <Orvane/Core/OrvaneDetails.h>
#include <Orvane/Core/UserIdentifier.h>
#include <Orvane/Runtime.h>
#include <Orvane/Services/User/UserService.h>
#include <Orvane/Testing/Device.h>
#include <Orvane/Testing/RecordingLogger.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// Knows who has which token, refuses all others, and keeps what it was asked.
class Backend {
 public:
  [[nodiscard]] std::string url(std::string_view path = "") const { return server_.url(path); }

  [[nodiscard]] std::vector<std::string> targets() const {
    const std::scoped_lock lock(mutex_);
    return targets_;
  }

 private:
  void serve(ServerConnection& connection, const ReceivedRequest& request) {
    {
      const std::scoped_lock lock(mutex_);
      targets_.push_back(request.target());
    }
    const std::size_t token = request.head.find("Authorization: Bearer ") + 22;
    const std::string name = request.head.substr(token, request.head.find("\r\n", token) - token);
    if (request.target() == "/base/kavra/api/sdk/identity") {
      connection.answer(200, R"({"userId":"id-of-)" + name + "\"}");
    } else {
      connection.answer(200, R"({"userId":")" + name + "\"}");
    }
  }

  mutable std::mutex mutex_;
  std::vector<std::string> targets_;
  const TestServer server_{[this](ServerConnection& connection, const ReceivedRequest& request) {
    serve(connection, request);
  }};
};

// Tokens that tell who they are for, and with what offset.
void namedToken(const Identity& identity, std::optional<double> offset,
                Completion<std::string> answer) {
  answer(identity.apiKey + (offset ? "+" + std::to_string(static_cast<int>(*offset)) : ""));
}

Runtime install(RuntimeOptions options) {
  return Runtime::install(std::move(options)).value().value();
}

Result<User> fetch(const Identity& identity) {
  const Outcome<User> outcome;
  const RequestHandle request = UserService(identity).fetch({}, {}, outcome.handler());
  EXPECT_TRUE(finishes(request));
  return outcome.result();
}

TEST(RuntimeTest, ServesServices) {
  const TemporaryFolder folder;
  const Backend backend;
  const Runtime runtime = install({.baseURL = backend.url("/base"),
                                   .tokens = namedToken,
                                   .deviceIdentifierFile = folder / "device-id"});
  const Identity identity = freshIdentity();
  const std::string& name = identity.apiKey;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(fetch(identity).value()->id, name);
  EXPECT_THAT(backend.targets(),
              ElementsAre("/base/kavra/api/sdk/identity", "/base/kavra/api/sdk/users/id-of-" + name,
                          "/base/kavra/api/sdk/users/id-of-" + name));
  const std::string device = Container::common()->inject<DeviceIdentifier>()->current();
  EXPECT_EQ(contentsOf(folder / "device-id"), device + "\n");
  EXPECT_TRUE(runtime.shutdown());
  EXPECT_EQ(fetch(identity).error(), Error(TransportError(TransportError::Kind::cancelled)));
}

TEST(RuntimeTest, CorrectsAWrongClockOnce) {
  const MovableClock clock(dateFromSeconds(784111777 - 300));
  std::vector<std::string> tokens;
  const TestServer server([&](ServerConnection& connection, const ReceivedRequest& request) {
    const std::size_t token = request.head.find("Bearer ") + 7;
    tokens.push_back(request.head.substr(token, request.head.find("\r\n", token) - token));
    if (tokens.size() == 1) {
      connection.answer(401, "", "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n");
    } else {
      connection.answer(200, R"({"userId":"42"})");
    }
  });
  const Runtime runtime = install({.baseURL = server.url(), .tokens = namedToken});
  const Identity identity = freshIdentity();
  EXPECT_TRUE(fetch(identity));
  EXPECT_TRUE(fetch(identity));
  const std::string& name = identity.apiKey;
  EXPECT_THAT(tokens, ElementsAre(name, name + "+300", name + "+300", name + "+300"));
  EXPECT_TRUE(runtime.shutdown());
}

TEST(RuntimeTest, SigningOutForgetsThePerson) {
  const Backend backend;
  auto tokens = std::make_shared<ReplaceableTokenResolver>("ann");
  const Runtime runtime = install({.baseURL = backend.url("/base"), .tokens = tokens});
  const Identity phone = freshIdentity();
  const Identity other = freshIdentity();
  const auto store = Container::common()->inject<TimeOffsetStore>();
  store->set(phone, 7.0);
  store->set(other, 8.0);
  EXPECT_EQ(fetch(phone).value()->id, "ann");

  runtime.signOut(phone);
  EXPECT_EQ(store->get(phone), std::nullopt);
  EXPECT_EQ(store->get(other), 8.0);
  EXPECT_EQ(fetch(phone).error(), Error(TokenError(TokenError::Kind::signedOut)));

  tokens->replace("bob");
  EXPECT_EQ(fetch(phone).value()->id, "bob");
  EXPECT_EQ(backend.targets().back(), "/base/kavra/api/sdk/users/id-of-bob");
  EXPECT_TRUE(runtime.shutdown());
}

TEST(RuntimeTest, AsksAgainForAnIdentifierThatHasExpired) {
  const Backend backend;
  const auto manager = CurlRequestManager::make().value().value();
  TimeMonitor::TimePoint now{};
  CachedUserIdentifier identifier(
      manager, std::make_shared<TimeMonitoringUserIDStore>(std::make_shared<IntervalTimeMonitor>(
                   std::chrono::minutes(10), [&] { return now; })));
  const Identity ann = freshIdentity();
  const auto ask = [&] {
    const auto answered = std::make_shared<RequestBox>();
    Result<std::string> answer;
    identifier.userID(ann, *URL::parse(backend.url("/base/kavra/api/sdk")),
                      {{"Authorization", "Bearer ann"}}, [&](Result<std::string> result) {
                        answer = std::move(result);
                        answered->cancel();
                      });
    EXPECT_TRUE(finishes(answered));
    return answer;
  };
  for (const std::size_t lookups : {1U, 1U}) {
    EXPECT_EQ(ask(), std::string("id-of-ann"));
    EXPECT_THAT(backend.targets(), SizeIs(lookups));
  }
  now += std::chrono::minutes(10);
  EXPECT_EQ(ask(), std::string("id-of-ann"));
  EXPECT_THAT(backend.targets(), SizeIs(2));
}

TEST(RuntimeTest, FindsTheBackendOfAnAPIKey) {
  const auto urlOf = [](const EndpointSource& source, const std::string& apiKey) {
    const Outcome<URL> outcome;
    source.resolver().value().value()->resolveOrvaneURL(apiKey, outcome.handler());
    return outcome.result();
  };
  const URL one = *URL::parse("https://one.example/path/");
  const URL two = *URL::parse("http://two.example");
  const EndpointSource map =
      std::map<std::string, std::string>{{"1", one.absoluteString()}, {"2", two.absoluteString()}};
  const EndpointSource function = [&](const std::string& apiKey) -> Result<URL> {
    if (apiKey == "1") return one;
    return UnknownAPIKey{};
  };
  EXPECT_EQ(urlOf("https://one.example/path/", "any"), one);
  EXPECT_EQ(urlOf(two, "any"), two);
  EXPECT_EQ(urlOf(map, "2"), two);
  EXPECT_EQ(urlOf(map, "3"), Error(UnknownAPIKey{}));
  EXPECT_EQ(urlOf(function, "1"), one);
  EXPECT_EQ(urlOf(function, "2"), Error(UnknownAPIKey{}));
}

TEST(RuntimeTest, RefusesOptionsThatCannotWork) {
  struct Row {
    EndpointSource baseURL;
    TokenSource tokens;
    std::string caFile;
    std::string message;
  };
  const std::string url = "https://backend.example";
  const std::vector<Row> rows = {
      {{}, "token", "", "baseURL is missing"},
      {std::function<Result<URL>(const std::string&)>(), "token", "", "baseURL is missing"},
      {std::shared_ptr<EndpointResolver>(), "token", "", "baseURL is missing"},
      {"", "token", "", "baseURL is no URL with a host"},
      {"backend.example", "token", "", "baseURL is no URL with a host"},
      {"https://", "token", "", "baseURL is no URL with a host"},
      {"https://backend example", "token", "", "baseURL is no URL with a host"},
      {"ftp://backend.example", "token", "", "baseURL must be https"},
      {"https://backend.example?x", "token", "", "baseURL must not have a query"},
      {"https://backend.example:65536", "token", "",
       "baseURL has a port that does not exist, or a user or password"},
      {"https://ann:secret@backend.example", "token", "",
       "baseURL has a port that does not exist, or a user or password"},
      {std::map<std::string, std::string>{{"key", "/"}}, "token", "",
       "baseURL is no URL with a host"},
      {url, {}, "", "tokens are missing"},
      {url, SelfSignedTokenResolver::make({.key = "short"}), "",
       "the key that signs tokens is shorter than 32 bytes"},
      {url, "token", "/no/such/file", "caFile can't be read: /no/such/file"},
  };
  const auto before = Container::common()->find<RequestManager>();
  for (const Row& row : rows) {
    const RecordingLogger logger;
    const auto installed = Runtime::install(
        {.baseURL = row.baseURL, .tokens = row.tokens, .transport = {.caFile = row.caFile}});
    EXPECT_EQ(installed.error()->message(), row.message);
    EXPECT_THAT(logger.lines(), SizeIs(1));
  }
  EXPECT_EQ(Container::common()->find<RequestManager>(), before) << "nothing is to be registered";
}

// An answer that nobody fetches would hang its call without a word: the transport's thread, which
// has nothing else to do, says so after the queue's patience of five seconds.
TEST(RuntimeTest, SaysThatNobodyDrainsTheMainQueue) {
  const TestServer server(
      [](ServerConnection& connection, const ReceivedRequest&) { connection.answer(200, "x"); });
  const auto manager = CurlRequestManager::make().value().value();
  std::promise<std::string> logged;
  const auto former = Logger::setShared(std::make_shared<FunctionLogger>(
      [&](const Logger::Entry& entry) { logged.set_value(std::string(entry.message)); }));
  manager->get(*URL::parse(server.url()), {}, onMain<std::string>(nullptr));
  EXPECT_THAT(logged.get_future().get(), testing::HasSubstr("Nobody drains the main queue"));
  EXPECT_TRUE(manager->shutdown());
  Logger::setShared(former);
  EXPECT_EQ(MainQueue::main().drain(), 1U);
}

// In a process of its own, where nobody has drained the main queue before.
TEST(RuntimeDeathTest, DrainsTheMainQueueOnAThreadOfItsOwn) {
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  const auto run = [] {
    const Backend backend;
    const Runtime runtime =
        install({.baseURL = backend.url("/base"), .tokens = "ann", .drainsMainQueue = true});
    if (MainQueue::main().isDrainedByThisThread()) std::_Exit(2);
    std::promise<Result<User>> fetched;
    UserService(Identity{"key", {}}).fetch({}, {}, [&](Result<User> user) {
      fetched.set_value(std::move(user));
    });
    if (fetched.get_future().get().value()->id != "ann") std::_Exit(3);
    std::promise<bool> inside;
    MainQueue::main().async([&] { inside.set_value(runtime.shutdown(std::chrono::seconds(0))); });
    if (inside.get_future().get()) std::_Exit(4);  // it can't wait for itself
    if (!runtime.shutdown()) std::_Exit(5);
    std::_Exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvane
