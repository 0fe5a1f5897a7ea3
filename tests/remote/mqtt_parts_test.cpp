// The MQTT bridge's pure parts: broker addresses, machine ids, mode options, states, what to publish and
// how each command payload becomes a command.
#include <gtest/gtest.h>

#include "remote/mqtt_options.h"
#include "remote/mqtt_topics.h"

namespace vireo::remote::test {
namespace {

TEST(MqttUrl, ParseEveryFormAndRefuseTheRest) {
  const struct {
    const char* url;
    bool ok;
    const char* host;
    int port;
    const char* user;
    const char* password;
    bool tls;
  } cases[] = {
      {"mqtt://broker.local", true, "broker.local", 1883, "", "", false},
      {"mqtt://10.0.0.2:1884/", true, "10.0.0.2", 1884, "", "", false},
      {"mqtts://broker", true, "broker", 8883, "", "", true},
      {"mqtt://ha:s%40cret%3A@broker:1883", true, "broker", 1883, "ha", "s@cret:", false},
      {"mqtt://ha@[::1]:1885", true, "::1", 1885, "ha", "", false},
      {"broker:1883", false, "", 0, "", "", false},
      {"http://broker", false, "", 0, "", "", false},
      {"mqtt://", false, "", 0, "", "", false},
      {"mqtt://broker:0", false, "", 0, "", "", false},
      {"mqtt://broker:65536", false, "", 0, "", "", false},
      {"mqtt://broker:", false, "", 0, "", "", false},
      {"mqtt://broker/topic", false, "", 0, "", "", false},
      {"mqtt://:hunter2@broker", false, "", 0, "", "", false},
      {"mqtt://ha:hunter2%4@broker", false, "", 0, "", "", false},
      {"mqtt://ha:hunter2@broker:x", false, "", 0, "", "", false},
      {"mqtt://[::1", false, "", 0, "", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    MqttOptions o;
    std::string problem;
    ASSERT_EQ(ParseMqttUrl(c.url, &o, &problem), c.ok) << problem;
    if (!c.ok) {
      EXPECT_FALSE(problem.empty());
      EXPECT_EQ(problem.find("hunter2"), std::string::npos);
      continue;
    }
    EXPECT_EQ(o.host, c.host);
    EXPECT_EQ(o.port, c.port);
    EXPECT_EQ(o.user, c.user);
    EXPECT_EQ(o.password, c.password);
    EXPECT_EQ(o.tls, c.tls);
  }
}

TEST(MqttUrl, TheAddressShownNeverHoldsThePassword) {
  MqttOptions o;
  std::string problem;
  ASSERT_TRUE(ParseMqttUrl("mqtts://ha:hunter2@[fd00::2]", &o, &problem));
  EXPECT_EQ(MqttUrlText(o), "mqtts://ha@[fd00::2]:8883");
}

TEST(MachineId, IsDerivedFromTheModelAndTheShortHostName) {
  const struct {
    const char* model;
    const char* host;
    const char* id;
  } cases[] = {
      {"Calyx", "room-3.local", "calyx-room-3"},
      {"Calyx KTV  8", "Bar_Box", "calyx_ktv_8-bar_box"},
      {"\xE5\x8D\xA1\xE6\x8B\x89OK", "box", "ok-box"},  // 卡拉OK: the Chinese part leaves nothing
      {"", "box", "vireo-box"},
      {"Calyx", "", "calyx"},
  };
  for (const auto& c : cases) EXPECT_EQ(DeriveMachineId(c.model, c.host), c.id) << c.model << " " << c.host;

  for (const char* good : {"room-3", "a", "bar_2"}) EXPECT_TRUE(IsValidMachineId(good)) << good;
  for (const char* bad : {"", "Room", "a/b", "a+", "a#", "caf\xC3\xA9"})
    EXPECT_FALSE(IsValidMachineId(bad)) << bad;
  EXPECT_FALSE(IsValidMachineId(std::string(65, 'a')));
}

TEST(MqttTopics, ModeOptionsAreTheNamesMadeUniqueAndNeverEmpty) {
  EXPECT_EQ(ModeOptions(Json{"Pop", "", "Pop", "Rock"}),
            (std::vector<std::string>{"Pop", "Mode 2", "Pop (3)", "Rock"}));
}

// A state as BuildState makes it, cut down to what the entities read.
Json SmallState() {
  return {{"identity", {{"model", "Calyx"}, {"firmwareDate", "2013-06-21"}, {"secondDate", ""}}},
          {"connected", true},
          {"mode", 2},
          {"modeNames", {"Pop", "Rock", "", ""}},
          {"master", {{{"name", "musicVolume"}, {"mute", "musicMute"}, {"min", 0}, {"max", 99}}}},
          {"input", "aux"},
          {"ab", "A"},
          {"plugs",
           {{{"node", 2}, {"name", "Lamp"}, {"type", 1}, {"value", 99}},
            {{"node", 3}, {"name", ""}, {"type", 2}, {"value", 255}},
            {{"node", 5}, {"name", "Odd"}, {"type", 7}, {"value", 1}}}},
          {"fields", {{"musicVolume", 10}, {"musicMute", 1}, {"chEqBypass[2]", 0}}}};
}

TEST(MqttTopics, StatesAreThePayloadsHomeAssistantReads) {
  const MqttMessages states = StateMessages("room-1", SmallState());
  const std::pair<const char*, const char*> expected[] = {
      {"vireo/room-1/musicVolume", "10"},
      {"vireo/room-1/musicMute", "ON"},
      {"vireo/room-1/outputEqBypass3", "OFF"},
      {"vireo/room-1/mode", "Rock"},
      {"vireo/room-1/input", "aux"},
      {"vireo/room-1/ab", "OFF"},
      {"vireo/room-1/plug2", "ON"},
      {"vireo/room-1/plug3", R"({"brightness":99,"state":"ON"})"},
      {"vireo/room-1/connected", "ON"},
  };
  for (const auto& [topic, payload] : expected) {
    ASSERT_TRUE(states.count(topic)) << topic;
    EXPECT_EQ(states.at(topic), payload) << topic;
  }
  EXPECT_FALSE(states.count("vireo/room-1/scene1"));  // a button has no state
  EXPECT_FALSE(states.count("vireo/room-1/plug5"));   // neither a switch nor a knob plug
  const MqttMessages configs = DiscoveryMessages("room-1", SmallState());
  EXPECT_EQ(Json::parse(configs.at("homeassistant/light/room-1/plug3/config"))["name"], "Plug 3");
}

TEST(MqttTopics, OnlyWhatChangedIsPublishedAndWhatWentIsCleared) {
  const MqttMessages sent = {{"a", "1"}, {"b", "2"}, {"gone", "3"}};
  const MqttMessages now = {{"a", "1"}, {"b", "20"}, {"new", "4"}};
  EXPECT_EQ(MessagesToPublish(sent, now, false), (MqttMessages{{"b", "20"}, {"gone", ""}, {"new", "4"}}));
  EXPECT_EQ(MessagesToPublish(sent, now, true),
            (MqttMessages{{"a", "1"}, {"b", "20"}, {"gone", ""}, {"new", "4"}}));

  Json noDimmer = SmallState();
  noDimmer["plugs"].erase(1);
  const MqttMessages cleared = MessagesToPublish(DiscoveryMessages("room-1", SmallState()),
                                                 DiscoveryMessages("room-1", noDimmer), false);
  EXPECT_EQ(cleared, (MqttMessages{{"homeassistant/light/room-1/plug3/config", ""}}));
}

TEST(MqttTopics, EachPayloadBecomesOneCommandOrARefusal) {
  using Kind = MqttCommand::Kind;
  const struct {
    const char* object;
    const char* payload;
    Kind kind;
    const char* command;  // the command's JSON, or a part of the refusal
  } cases[] = {
      {"musicVolume", "42", Kind::send, R"({"name":"musicVolume","type":"set","value":42})"},
      {"musicVolume", "abc", Kind::send, R"({"name":"musicVolume","type":"set","value":"abc"})"},
      {"musicMute", "ON", Kind::send, R"({"name":"musicMute","type":"set","value":1})"},
      {"musicMute", "maybe", Kind::send, R"({"name":"musicMute","type":"set","value":"maybe"})"},
      {"outputEqBypass3", "OFF", Kind::send, R"({"name":"chEqBypass[2]","type":"set","value":0})"},
      {"micEqBypassB", "ON", Kind::send, R"({"name":"micEqBypassB","type":"set","value":1})"},
      {"mode", "Rock", Kind::send, R"({"slot":2,"type":"mode"})"},
      {"mode", "Mode 3", Kind::send, R"({"slot":3,"type":"mode"})"},
      {"mode", "Jazz", Kind::send, R"({"slot":"Jazz","type":"mode"})"},
      {"input", "hdmi2", Kind::send, R"({"input":"hdmi2","type":"input"})"},
      {"ab", "ON", Kind::send, R"({"type":"ab"})"},
      {"ab", "OFF", Kind::nothing, ""},
      {"ab", "B", Kind::refuse, "A/B takes ON"},
      {"scene4", "PRESS", Kind::send, R"({"scene":4,"type":"scene"})"},
      {"scene4", "ON", Kind::refuse, "takes PRESS"},
      {"plug2", "OFF", Kind::send, R"({"node":2,"type":"plug","value":0})"},
      {"plug3", R"({"state":"ON","brightness":30})", Kind::send, R"({"node":3,"type":"plug","value":30})"},
      {"plug3", R"({"state":"ON"})", Kind::send, R"({"node":3,"type":"plug","value":99})"},
      {"plug3", R"({"state":"OFF","brightness":30})", Kind::send, R"({"node":3,"type":"plug","value":0})"},
      {"plug3", "ON", Kind::refuse, "a light takes JSON"},
      {"connected", "OFF", Kind::refuse, "cannot be set"},
      {"plug5", "ON", Kind::refuse, "no entity named 'plug5'"},
  };
  const Json state = SmallState();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.object) + " " + c.payload);
    const MqttCommand command = TranslateCommand(state, c.object, c.payload);
    ASSERT_EQ(command.kind, c.kind);
    if (c.kind == Kind::send) {
      EXPECT_EQ(JsonText(command.command), c.command);
    } else if (c.kind == Kind::refuse) {
      EXPECT_NE(command.why.find(c.command), std::string::npos) << command.why;
    }
  }
}

TEST(MqttTopics, CommandTopicsAreTheMachinesOwnOnly) {
  EXPECT_EQ(CommandObject("room-1", "vireo/room-1/musicVolume/set"), "musicVolume");
  for (const char* other : {"vireo/room-2/musicVolume/set", "vireo/room-1/musicVolume", "vireo/room-1//set",
                            "vireo/room-1/a/b/set", "vireo/room-10/musicVolume/set"})
    EXPECT_EQ(CommandObject("room-1", other), "") << other;
}

}  // namespace
}  // namespace vireo::remote::test
