#include "ButtonbridgeApi.h"

#define BIND(name) name(library.bind<decltype(::name)>(#name))

ButtonbridgeApi::ButtonbridgeApi(const SharedLibrary &library)
    : BIND(traffic_lights_main_window_id), BIND(traffic_lights_apply_button),
      BIND(traffic_lights_set_button_enabled), BIND(traffic_lights_set_button_hidden),
      BIND(buttonbridgeLastError), BIND(buttonbridgeShutdown), BIND(buttonbridgeVersion) {}
