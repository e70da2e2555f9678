/*
 * Lets screens send named analytics events without knowing the manager behind them. A screen joins
 * one of the prefix strings to its own suffix and passes the result to AnalyticDiscover, which the
 * derived manager implements. The prefixes are ordinary public members, so assigning to one
 * changes the event names built from it afterwards on that object.
 */
#pragma once
#include <string>

#include "frame/LiveSlot.h"

// The analytics as the floors below it see them: design events by name, and the prefixes the
// screens join a suffix to. The analytics manager claims the slot when it becomes the live one.
class DesignEvents : public LiveSlot<DesignEvents> {
 public:
  // One design event with exactly that name and no value.
  virtual void AnalyticDiscover(std::string name) = 0;

  // Each prefix already ends in a colon, so the suffix goes straight on: Counter_UI_Start with
  // "Garage" gives "Counter_UI_Start:Garage". Adding another colon would put an empty part in the
  // name.
  std::string Counter_UI_Start = "Counter_UI_Start:";
  std::string Counter_Button_Career = "Counter_Button_Career:";
  std::string Counter_Button_Store = "Counter_Button_Store:";
  std::string Counter_Button_Multiplayer = "Counter_Button_Multiplayer:";
  // A prefix of its own, not a suffix of the one above: the colon comes after CreateRoom.
  std::string Counter_Button_Multiplayer_CreateRoom = "Counter_Button_Multiplayer_CreateRoom:";
  std::string Counter_Button_Multiplayer_StartGame = "Counter_Button_Multiplayer_StartGame:";
  std::string Counter_Button_Discord = "Counter_Button_Discord:";
  std::string Counter_Button_LuckyWheel = "Counter_Button_LuckyWheel:";
  std::string Counter_Button_GamePause = "Counter_Button_GamePause:";
  std::string Counter_Button_PhotoMode = "Counter_Button_PhotoMode:";
  std::string Counter_Button_Settings_Controller = "Counter_Button_Settings_Controller:";
  std::string Counter_Button_Settings_AcceleratorSensitivity = "Counter_Button_Settings_AcceleratorSensitivity:";
  std::string Counter_Button_Settings_Graphics = "Counter_Button_Settings_Graphics:";
  std::string Counter_Button_Settings_Music = "Counter_Button_Settings_Music:";
  std::string Counter_Button_Settings_Sound = "Counter_Button_Settings_Sound:";
  std::string Counter_Button_EngineStart_Vehicles = "Counter_Button_EngineStart_Vehicles:";
  std::string Counter_Tested_Vehicles = "Counter_Tested_Vehicles:";
  std::string Counter_Purchased_Vehicles = "Counter_Purchased_Vehicles:";
  std::string Modification_Tuning = "Modification_Tuning:";
  std::string Modification_Color = "Modification_Color:";
  std::string Modification_Skin = "Modification_Skin:";
  std::string Modification_Neon = "Modification_Neon:";
  std::string Modification_Wheel = "Modification_Wheel:";
  std::string Modification_Spoiler = "Modification_Spoiler:";
  std::string Modification_Roof = "Modification_Roof:";
  std::string Modification_Decal = "Modification_Decal:";
  std::string Counter_DailyReward = "Counter_DailyReward:";
  std::string Counter_Start_LuckyWheel = "Counter_Start_LuckyWheel:";
  std::string Counter_ProfileAvatar = "Counter_ProfileAvatar:";

 protected:
  // Protected, as are the copies and the destructor, so outside code can use the object through
  // this type but not create, copy or delete it.
  DesignEvents() = default;
  DesignEvents(const DesignEvents&) = default;
  DesignEvents& operator=(const DesignEvents&) = default;
  virtual ~DesignEvents() = default;
};
