// WebSocket clients in step, the token and the limits of the server, and clients that misbehave.
#include <gtest/gtest.h>

#include <atomic>

#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

#include "remote/access_guard.h"
#include "common/remote_rig.h"

namespace vireo::remote::test {
namespace {

using http::verb;

bool IsState(const Json& m) {
  return m.value("type", "") == "state";
}

TEST(ServerSockets, TwoClientsSeeEveryChangeWhoeverMadeIt) {
  RemoteRig rig;
  ASSERT_EQ(rig.problem(), "");
  SocketClient a(rig.port());
  SocketClient b(rig.port());
  ASSERT_TRUE(a.open());
  ASSERT_TRUE(b.open());
  ASSERT_TRUE(a.WaitFor(IsState));
  ASSERT_TRUE(b.WaitFor(IsState));

  // The window's edit path (here the host's own session, as the window's controls use it).
  rig.host().Post([&] { rig.edits().Apply({tuning::FieldValue{"musicVolume", 0, 33}}); });
  EXPECT_TRUE(a.WaitForChange("musicVolume", 33));
  EXPECT_TRUE(b.WaitForChange("musicVolume", 33));

  // A command of one client reaches the other as a change, and its sender as a result too.
  a.SendText(R"({"type":"set","name":"micVolume","value":12,"id":7})");
  const auto result = a.WaitFor([](const Json& m) { return m.value("type", "") == "result"; });
  ASSERT_TRUE(result);
  EXPECT_EQ((*result)["id"], 7);
  EXPECT_EQ((*result)["result"]["value"], 12);
  EXPECT_TRUE(b.WaitForChange("micVolume", 12));

  // A mode recall reaches everyone once the machine has been read again.
  b.SendText(R"({"type":"mode","slot":2})");
  EXPECT_TRUE(a.WaitForChange("mode", 2));

  // A refused command says why, to its sender only.
  b.SendText(R"({"type":"set","name":"micVolume","value":100,"id":"x"})");
  const auto error = b.WaitFor([](const Json& m) { return m.value("type", "") == "error"; });
  ASSERT_TRUE(error);
  EXPECT_EQ((*error)["status"], 400);
  EXPECT_EQ((*error)["id"], "x");
  EXPECT_EQ(rig.server().clients().size(), 2u);
}

TEST(ServerSockets, OriginOfAnotherSiteIsRefused) {
  RemoteRig rig;
  ASSERT_EQ(rig.problem(), "");
  const std::map<std::string, std::string> upgrade = {{"Upgrade", "websocket"},
                                                      {"Connection", "Upgrade"},
                                                      {"Sec-WebSocket-Key", "dGhlIHNhbXBsZSBub25jZQ=="},
                                                      {"Sec-WebSocket-Version", "13"}};
  auto withOrigin = upgrade;
  withOrigin["Origin"] = "http://evil.example";
  EXPECT_EQ(Request(rig.port(), verb::get, "/api/v1/ws", "", withOrigin).status, 403);
  EXPECT_EQ(Request(rig.port(), verb::get, "/api/v1/ws", "", upgrade, false).status, 401);
  const std::string bearer = std::string("Bearer ") + kToken;
  SocketClient own(rig.port(), {{"Authorization", bearer}, {"Origin", "http://127.0.0.1:" + std::to_string(rig.port())}});
  EXPECT_TRUE(own.open());
}

TEST(ServerTokens, OnlyTheRightTokenOpensAnything) {
  RemoteRig rig(RateLimits{100, std::chrono::seconds(60), std::chrono::seconds(60)});
  ASSERT_EQ(rig.problem(), "");
  std::string wrongLast = kToken;
  wrongLast.back() = 'e';
  const struct {
    std::map<std::string, std::string> headers;
    int status;
  } cases[] = {
      {{}, 401},
      {{{"Authorization", std::string("Bearer ") + wrongLast}}, 401},
      {{{"Authorization", "Bearer 0123"}}, 401},
      {{{"Authorization", std::string("Bearer ") + kToken + "0"}}, 401},
      {{{"Authorization", std::string("Basic ") + kToken}}, 401},
      {{{"Authorization", std::string("Bearer ") + kToken}}, 200},
      {{{"Cookie", std::string("theme=dark; vireo_token=") + kToken}}, 200},
  };
  for (const auto& c : cases) {
    const HttpAnswer a = Request(rig.port(), verb::get, "/api/v1/state", "", c.headers, false);
    EXPECT_EQ(a.status, c.status) << (c.headers.empty() ? "none" : c.headers.begin()->second);
  }
  // The QR code's address: the token becomes an HttpOnly cookie and leaves the address bar.
  const HttpAnswer scan = Request(rig.port(), verb::get, std::string("/?token=") + kToken, "", {}, false);
  EXPECT_EQ(scan.status, 303);
  EXPECT_EQ(scan.headers.at("Location"), "/");
  EXPECT_EQ(scan.headers.at("Set-Cookie"), std::string("vireo_token=") + kToken + "; Path=/; HttpOnly; SameSite=Strict");
  EXPECT_EQ(Request(rig.port(), verb::get, "/?token=" + wrongLast, "", {}, false).status, 401);
  EXPECT_EQ(Request(rig.port(), verb::get, "/app.js", "", {}, false).status, 401);
}

TEST(ServerTokens, ConstantTimeCompareStillComparesEveryByte) {
  const std::string right = kToken;
  for (std::size_t i = 0; i < right.size(); ++i) {
    std::string wrong = right;
    wrong[i] = wrong[i] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(TokensEqual(wrong, right)) << i;
  }
  EXPECT_TRUE(TokensEqual(right, right));
  EXPECT_FALSE(TokensEqual(right.substr(0, 31), right));
  EXPECT_FALSE(TokensEqual(right + right, right));
  EXPECT_FALSE(TokensEqual("", ""));
  const std::string fresh = NewToken();
  EXPECT_TRUE(IsWellFormedToken(fresh));
  EXPECT_NE(fresh, NewToken());
}

TEST(ServerTokens, AnAddressThatKeepsGuessingIsTurnedAway) {
  RemoteRig rig(RateLimits{3, std::chrono::seconds(60), std::chrono::seconds(60)});
  ASSERT_EQ(rig.problem(), "");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(Request(rig.port(), verb::get, "/api/v1/state", "", {{"Authorization", "Bearer nope"}}, false).status, 401);
  const HttpAnswer limited = Request(rig.port(), verb::get, "/api/v1/state");  // even with the right token
  EXPECT_EQ(limited.status, 429);
  EXPECT_EQ(limited.headers.at("Retry-After"), "60");
  EXPECT_EQ(rig.server().counters().limited, 1u);
}

TEST(ServerTokens, ANewTokenClosesTheOldTokensSockets) {
  RemoteRig rig;
  ASSERT_EQ(rig.problem(), "");
  SocketClient client(rig.port());
  ASSERT_TRUE(client.WaitFor(IsState));
  rig.server().SetToken("fedcba9876543210fedcba9876543210");
  EXPECT_FALSE(client.Next());  // closed
  EXPECT_EQ(Request(rig.port(), verb::get, "/api/v1/state").status, 401);
  EXPECT_EQ(Request(rig.port(), verb::get, "/api/v1/state", "",
                    {{"Authorization", "Bearer fedcba9876543210fedcba9876543210"}}, false)
                .status,
            200);
}

TEST(ServerLimits, OversizedAndBrokenClientsLeaveTheServerServing) {
  RemoteRig rig;
  ASSERT_EQ(rig.problem(), "");
  const std::string big(16 * 1024 + 1, ' ');
  EXPECT_EQ(Request(rig.port(), verb::put, "/api/v1/fields/musicVolume", big).status, 413);
  EXPECT_EQ(Request(rig.port(), verb::put, "/api/v1/fields/musicVolume", "{\"value\": 5}" + std::string(16 * 1024 - 12, ' ')).status, 200);

  {  // A request cut off in its body, then the connection closed.
    boost::asio::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), rig.port()));
    const std::string half = std::string("PUT /api/v1/fields/musicVolume HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer ") +
                             kToken + "\r\nContent-Length: 100\r\n\r\n{\"value\":";
    boost::asio::write(socket, boost::asio::buffer(half));
  }
  {  // A WebSocket client that goes away in the middle of a frame.
    SocketClient client(rig.port());
    ASSERT_TRUE(client.WaitFor(IsState));
    // 0x81 = final text frame, 0xFE = masked with a 16-bit length, 0x01 0x00 = 256 bytes; only 4 follow.
    const std::uint8_t partial[] = {0x81, 0xFE, 0x01, 0x00, 1, 2, 3, 4, 'a', 'b', 'c', 'd'};
    boost::asio::io_context io;
    tcp::socket raw(io);
    raw.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), rig.port()));
    const std::string upgrade = std::string("GET /api/v1/ws HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                            "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n"
                                            "Authorization: Bearer ") + kToken + "\r\n\r\n";
    boost::asio::write(raw, boost::asio::buffer(upgrade));
    boost::asio::streambuf reply;
    boost::asio::read_until(raw, reply, "\r\n\r\n");
    boost::asio::write(raw, boost::asio::buffer(partial));
  }
  // A WebSocket message over 16 KiB closes that client only.
  SocketClient greedy(rig.port());
  ASSERT_TRUE(greedy.WaitFor(IsState));
  greedy.SendText(std::string(16 * 1024 + 1, 'x'));
  EXPECT_FALSE(greedy.WaitFor([](const Json&) { return false; }, std::chrono::seconds(5)));

  EXPECT_EQ(Request(rig.port(), verb::get, "/api/v1/state").status, 200);
  SocketClient fine(rig.port());
  EXPECT_TRUE(fine.WaitFor(IsState));
}

}  // namespace
}  // namespace vireo::remote::test
