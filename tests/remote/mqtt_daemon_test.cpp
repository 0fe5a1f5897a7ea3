// vireod with --mqtt as a process: killed without a goodbye, the broker says "offline" for it (the last
// will), and its log names the broker without the password.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>

#include "common/mqtt_broker.h"
#include "common/spawned_process.h"
#include "common/temp_folder.h"

namespace vireo::remote::test {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The log once it holds `text`; empty when the process ended first.
std::string WaitForLog(const std::string& path, const std::string& text, pid_t pid) {
  for (;;) {
    const std::string log = ReadAll(path);
    if (log.find(text) != std::string::npos) return log;
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST(VireodMqtt, AKilledServiceLeavesItsLastWillAndNeverLogsThePassword) {
  vireo::test::TempFolder folder;
  Broker broker(folder.path().string());
  ASSERT_TRUE(broker.running());
  MqttClient ha(broker.port(), "ha");
  ASSERT_TRUE(ha.Subscribe("vireo/killed-box/availability"));

  const std::string logPath = folder.Path("vireod.log");
  const std::string url = "mqtt://ha:s3cret@127.0.0.1:" + std::to_string(broker.port());
  std::vector<std::string> args = {VIREOD_PATH,    "--emulator",         "--listen", "127.0.0.1:0",
                                   "--token-file", folder.Path("token"), "--mqtt",   url,
                                   "--machine-id", "killed-box"};
  const pid_t pid = vireo::test::SpawnWithStderrTo(args, logPath);
  ASSERT_NE(pid, 0);

  EXPECT_TRUE(ha.WaitFor("vireo/killed-box/availability", "online"));
  const std::string connected =
      "MQTT connected to mqtt://ha@127.0.0.1:" + std::to_string(broker.port()) + " as killed-box";
  const std::string log = WaitForLog(logPath, connected, pid);
  EXPECT_NE(log, "");
  ASSERT_EQ(::kill(pid, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(ha.WaitFor("vireo/killed-box/availability", "offline"));
  EXPECT_EQ(ReadAll(logPath).find("s3cret"), std::string::npos);
}

}  // namespace
}  // namespace vireo::remote::test
