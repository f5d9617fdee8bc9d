/* Compiled as strict C11. _Generic does not evaluate its operand, so nothing
 * needs the library at link time. */
#include "buttonbridge.h"

int buttonbridgeHeaderIsC(void) {
  return _Generic(&traffic_lights_main_window_id, int32_t(*)(void) : 1, default : 0) &&
         _Generic(&traffic_lights_apply_button,
                  int32_t(*)(int32_t, int32_t, double, double, double, double) : 1, default : 0) &&
         _Generic(&traffic_lights_set_button_enabled, int32_t(*)(int32_t, int32_t, int32_t) : 1,
                  default : 0) &&
         _Generic(&traffic_lights_set_button_hidden, int32_t(*)(int32_t, int32_t, int32_t) : 1,
                  default : 0) &&
         _Generic(&buttonbridgeShutdown, void (*)(void) : 1, default : 0) &&
         _Generic(&buttonbridgeVersion, const char *(*)(void) : 1, default : 0);
}
