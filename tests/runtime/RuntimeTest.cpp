// SPDX-License-Identifier: Apache-2.0
// The Runtime as a whole: installed, used through a service, signed out of, and shut down.
#include "tests/runtime/support/Calls.h"
#include "tests/runtime/support/TestServer.h"
#include "tests/support/Outcome.h"
#include "tests/support/TemporaryFolder.h"
#include <Orvane/Common/Container.h>
#include <Orvane/Common/NetworkError.h>
#include <Orvane/Common/Stores.h>
#include <Orvane/Core/OrvaneDetails.h>
#include <Orvane/GoogleTest.h>
#include <Orvane/Runtime.h>
#include <Orvane/Runtime/MainQueueThread.h>
#include <Orvane/Services/User/UserService.h>
#include <Orvane/Testing/Device.h>
#include <Orvane/Testing/RecordingLogger.h>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using testing::ElementsAre;
using testing::SizeIs;

// The bearer of a request.
std::string tokenOf(const ReceivedRequest& request) {
  return request.header("Authorization").substr(std::string_view("Bearer ").size());
}

// Takes a token for a name, and answers who has it.
class Backend {
 public:
  [[nodiscard]] std::string url(std::string_view path = "") const { return server_.url(path); }

  [[nodiscard]] std::vector<std::string> targets() const {
    std::vector<std::string> targets;
    for (const ReceivedRequest& request : server_.requests()) targets.push_back(request.target());
    return targets;
  }

 private:
  const TestServer server_{[](ServerConnection& connection, const ReceivedRequest& request) {
    const bool isLookup = request.target() == "/base/kavra/api/sdk/identity";
    const std::string start = isLookup ? R"({"userId":"id-of-)" : R"({"userId":")";
    connection.answer(200, start + tokenOf(request) + "\"}");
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

Result<User> fetch(const UserService& users) {
  const Outcome<User> outcome;
  EXPECT_TRUE(finishes(users.fetch({}, {}, outcome.handler())));
  return outcome.result();
}
Result<User> fetch(const Identity& identity) { return fetch(UserService(identity)); }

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
  EXPECT_TRUE(runtime.shutdown(std::chrono::milliseconds::max()));
  EXPECT_EQ(fetch(identity).error(), Error(TransportError(TransportError::Kind::cancelled)));
}

TEST(RuntimeTest, CorrectsAWrongClockOnce) {
  const MovableClock clock(dateFromSeconds(784111777 - 300));
  const TestServer server([](ServerConnection& connection, const ReceivedRequest& request) {
    if (tokenOf(request).ends_with("+300")) return connection.answer(200, R"({"userId":"42"})");
    connection.answer(401, "", "Date: Sun, 06 Nov 1994 08:49:37 GMT\r\n");
  });
  const Runtime runtime = install({.baseURL = server.url(), .tokens = namedToken});
  const Identity identity = freshIdentity();
  EXPECT_TRUE(fetch(identity));
  EXPECT_TRUE(fetch(identity));
  std::vector<std::string> tokens;
  for (const ReceivedRequest& request : server.requests()) tokens.push_back(tokenOf(request));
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

// A person's identifier at one backend is another one's, or nobody's, at the next; an answer of the
// former backend may still be on its way when the next is installed.
TEST(RuntimeTest, ForgetsTheFormerBackend) {
  std::promise<void> gate;
  const std::shared_future<void> opened = gate.get_future().share();
  const auto backend = [&](const std::string& name) {
    return [&opened, name](ServerConnection& connection, const ReceivedRequest& request) {
      if (name == "former") opened.wait();
      connection.answer(
          200, request.target().ends_with("/identity") ? R"({"userId":"at-)" + name + "\"}" : "{}");
    };
  };
  const TestServer formerServer(backend("former"));
  const TestServer nextServer(backend("next"));
  const auto targets = [](const TestServer& server) {
    std::vector<std::string> resources;
    for (const auto& request : server.requests()) {
      resources.push_back(request.target().substr(std::string_view("/kavra/api/sdk/").size()));
    }
    return resources;
  };
  const Identity identity = freshIdentity();

  const Runtime former = install({.baseURL = formerServer.url(), .tokens = "token"});
  Container::common()->inject<TimeOffsetStore>()->set(identity, 7.0);
  const UserService formerUsers(identity);
  const Outcome<User> underWay;
  const RequestHandle request = formerUsers.fetch({}, {}, underWay.handler());
  formerServer.waitForRequests(1);

  const Runtime next = install({.baseURL = nextServer.url(), .tokens = "token"});
  EXPECT_EQ(Container::common()->inject<TimeOffsetStore>()->get(identity), std::nullopt);
  gate.set_value();
  EXPECT_TRUE(finishes(request));
  EXPECT_TRUE(fetch(identity));
  EXPECT_THAT(targets(nextServer), ElementsAre("identity", "users/at-next"));
  EXPECT_TRUE(fetch(formerUsers));
  EXPECT_THAT(targets(formerServer), ElementsAre("identity", "users/at-former", "users/at-former"));

  const Runtime again = install({.baseURL = nextServer.url(), .tokens = "token"});
  EXPECT_TRUE(fetch(identity));
  EXPECT_THAT(targets(nextServer),
              ElementsAre("identity", "users/at-next", "identity", "users/at-next"));
  for (const Runtime& runtime : {former, next, again}) EXPECT_TRUE(runtime.shutdown());
}

TEST(RuntimeTest, KeepsTheDeviceIdentifierOfFormerVersions) {
  const TemporaryFolder folder;
  const std::string kept = "01234567-89ab-4cde-8f01-23456789abcd";
  writeFile(folder / "orvane-device-id", kept);
  const ScopedDeviceSettings settings({.documentsDirectory = folder.path().string()});
  install({.baseURL = "https://backend.example", .tokens = "token"});
  EXPECT_EQ(Container::common()->inject<DeviceIdentifier>()->current(), kept);
}

TEST(RuntimeTest, FindsTheBackendOfAnAPIKey) {
  const auto urlOf = [](const EndpointSource& source, const std::string& apiKey) {
    const auto resolver = source.resolver().value().value();
    return resultOf<URL>([&](auto then) { resolver->resolveOrvaneURL(apiKey, std::move(then)); });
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
    const char* caFile;
    const char* message;
    const char* firmwareHost = "";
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
      {url, "token", "", "firmwareHost is no URL with a host", "no host"},
      {url, "token", "", "firmwareHost is no URL with a host", "firmware.example"},
      {url, "token", "", "firmwareHost must be https", "ftp://firmware.example"},
  };
  const auto before = Container::common()->find<RequestManager>();
  for (const Row& row : rows) {
    const RecordingLogger logger;
    const auto installed = Runtime::install({.baseURL = row.baseURL,
                                             .tokens = row.tokens,
                                             .transport = {.caFile = row.caFile},
                                             .firmwareHost = row.firmwareHost});
    ASSERT_TRUE(installed.error()) << row.message;
    EXPECT_EQ(installed.error()->message(), row.message);
    EXPECT_THAT(logger.lines(), SizeIs(1));
  }
  EXPECT_EQ(Container::common()->find<RequestManager>(), before) << "nothing is to be registered";
}

// An answer that nobody fetches would hang its call without a word: the transport's thread, which
// has nothing else to do, says so after the queue's patience of five seconds.
TEST(RuntimeTest, SaysThatNobodyDrainsTheMainQueue) {
  const TestServer server(answering("x"));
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

// A `stop()` left over from before, a resolution under way at the shutdown, and calls after it:
// each handler is called, once. In a process of its own, where nobody has drained the queue before.
TEST(RuntimeDeathTest, AnswersEveryCallHoweverItEnds) {
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  const auto run = [] {
    const TestServer server(keepSilent);
    MainQueue::main().stop();
    const Runtime runtime =
        install({.baseURL = server.url(), .tokens = "ann", .drainsMainQueue = true});
    const UserService users(Identity{"key", {}});
    const Error shutDown = TransportError(TransportError::Kind::cancelled);
    std::promise<Result<User>> answers[3];
    const auto fetch = [&](int number) {
      users.fetch({}, {}, [&answers, number](Result<User> user) {
        answers[number].set_value(std::move(user));
      });
    };
    // The second one is started where the first one is answered: on the main queue.
    users.fetch({}, {}, [&](Result<User> user) {
      answers[0].set_value(std::move(user));
      fetch(1);
    });
    server.waitForRequests(1);
    if (!runtime.shutdown(std::chrono::seconds(30))) std::_Exit(2);
    fetch(2);
    for (auto& answer : answers) {
      if (answer.get_future().get().error() != shutDown) std::_Exit(3);
    }
    std::_Exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

// The child has no thread that drains the main queue, and none that transfers; what it copies of
// the queue is what the parent's threads were just doing with it. One that hung would be killed.
TEST(RuntimeDeathTest, AnswersCallsOfAForkedProcess) {
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  const auto run = [] {
    const Backend backend;
    const auto installed = [&] {
      return install({.baseURL = backend.url("/base"), .tokens = "ann", .drainsMainQueue = true});
    };
    const Runtime runtime = installed();
    const auto isFetched = [](const char* key) {
      std::promise<Result<User>> answer;
      UserService(Identity{key, {}}).fetch({}, {}, [&](Result<User> user) {
        answer.set_value(std::move(user));
      });
      return bool{answer.get_future().get()};
    };
    if (!isFetched("key")) std::_Exit(2);
    const pid_t parent = ::getpid();
    std::atomic<bool> isOver = false;
    std::atomic<bool> ranInAChild = false;
    const auto post = [&] {
      while (!isOver) {
        MainQueue::main().async([&] { ranInAChild = ranInAChild || ::getpid() != parent; });
      }
    };
    std::thread posting;
    if (mayForkWhileThreadsAllocate) posting = std::thread(post);
    const auto live = [&] {
      ::alarm(30);
      if (!mayStartThreadsInAChild) return MainQueue::main().drain() == 0;
      const bool isTold = !isFetched("key") && !isFetched("other");
      if (!isTold || !runtime.shutdown(std::chrono::hours(1))) return false;
      const Runtime own = installed();
      return isFetched("own") && own.finish(std::chrono::hours(1)) && !ranInAChild;
    };
    int status = 0;
    for (int i = 0; i < 50 && status == 0; ++i) {
      const pid_t child = ::fork();
      if (child == 0) std::_Exit(live() ? 0 : 3);
      ::waitpid(child, &status, 0);
    }
    isOver = true;
    if (posting.joinable()) posting.join();
    std::_Exit(WIFEXITED(status) ? WEXITSTATUS(status) : 4);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

// Who drains the main queue while `finish` waits. The foreign ones start late: what the queue holds
// is not to be overlooked.
enum class Drainer : std::uint8_t { caller, runtime, thread, loop };

TEST(RuntimeDeathTest, FinishesWhatIsUnderWay) {
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  const auto run = [](Drainer drainer) {
    const Backend backend;
    MainQueue loop;
    std::promise<void> hasFinished;
    std::thread draining;
    if (drainer == Drainer::thread || drainer == Drainer::loop) {
      std::promise<void> isReady;
      draining = std::thread([&, finished = hasFinished.get_future()] {
        MainQueue& queue = drainer == Drainer::loop ? loop : MainQueue::main();
        if (drainer == Drainer::loop) {
          MainQueue::main().forward([&](MainQueue::Job job) { loop.async(std::move(job)); });
        } else {
          MainQueue::main().drain();
        }
        isReady.set_value();
        finished.wait_for(std::chrono::milliseconds(100));
        queue.run();
      });
      isReady.get_future().wait();
    }
    const Runtime runtime = install({.baseURL = backend.url("/base"),
                                     .tokens = "ann",
                                     .drainsMainQueue = drainer == Drainer::runtime});
    const UserService users(Identity{"key", {}});
    std::atomic<int> answered = 0;
    for (int i = 0; i < 20; ++i) {
      users.fetch({}, {}, [&](Result<User> user) { answered += user ? 1 : 0; });
    }
    if (!runtime.finish(std::chrono::seconds(30)) || answered != 20) std::_Exit(2);
    hasFinished.set_value();
    const TestServer silent(keepSilent);
    const Runtime other = install({.baseURL = silent.url(), .tokens = "ann"});
    UserService(Identity{"other", {}}).fetch({}, {}, nullptr);
    if (other.finish(std::chrono::milliseconds(20))) std::_Exit(3);
    if (drainer == Drainer::loop) {
      std::promise<bool> inside;
      MainQueue::main().async([&] { inside.set_value(other.finish(std::chrono::hours(1))); });
      if (inside.get_future().get()) std::_Exit(4);  // the loop can't run what it holds meanwhile
    }
    std::_Exit(0);
  };
  for (const Drainer drainer :
       {Drainer::caller, Drainer::runtime, Drainer::thread, Drainer::loop}) {
    EXPECT_EXIT(run(drainer), testing::ExitedWithCode(0), "") << static_cast<int>(drainer);
  }
}

// The last job that the thread runs, and one that comes meanwhile, when the queue counts as left.
TEST(RuntimeDeathTest, RunsOneJobAtATimeToTheEnd) {
  testing::GTEST_FLAG(death_test_style) = "threadsafe";
  const auto run = [] {
    MainQueueThread thread;
    if (!thread.start() || MainQueue::main().isDrainedByThisThread()) std::_Exit(2);
    std::promise<void> gate;
    std::promise<void> late;
    std::future<void> hasRun = late.get_future();
    std::atomic<bool> isOrderly = false;
    MainQueue::main().async([&] { gate.get_future().wait(); });
    if (thread.stop(std::chrono::milliseconds(0))) std::_Exit(3);
    MainQueue::main().async([&] {
      MainQueue::main().async([&] { late.set_value(); });
      const auto state = hasRun.wait_for(std::chrono::milliseconds(100));
      isOrderly = state == std::future_status::timeout &&
                  !thread.stop(std::chrono::hours(1));  // it can't wait for itself
    });
    gate.set_value();
    if (!thread.stop(std::chrono::seconds(30)) || !isOrderly) std::_Exit(4);
    hasRun.wait();
    std::promise<void> later;
    MainQueue::main().async([&] { later.set_value(); });
    later.get_future().wait();
    std::_Exit(0);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvane
