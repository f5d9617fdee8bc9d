#pragma once

#include "SharedLibrary.h"
#include "buttonbridge.h"

// The exports of libbuttonbridge, bound by name from the loaded file.
struct ButtonbridgeApi {
  explicit ButtonbridgeApi(const SharedLibrary &library);

  decltype(&::traffic_lights_main_window_id) traffic_lights_main_window_id;
  decltype(&::traffic_lights_apply_button) traffic_lights_apply_button;
  decltype(&::traffic_lights_set_button_enabled) traffic_lights_set_button_enabled;
  decltype(&::traffic_lights_set_button_hidden) traffic_lights_set_button_hidden;
  decltype(&::buttonbridgeLastError) buttonbridgeLastError;
  decltype(&::buttonbridgeShutdown) buttonbridgeShutdown;
  decltype(&::buttonbridgeVersion) buttonbridgeVersion;
};
