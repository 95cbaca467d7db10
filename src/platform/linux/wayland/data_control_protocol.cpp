#include "platform/linux/wayland/data_control_protocol.h"

#include <wayland-client-protocol.h>

namespace talvo::wayland {

DataControlProtocol::DataControlProtocol(const char* prefix, int version) : version_(version) {
  const char* kinds[4] = {"manager", "device", "source", "offer"};
  for (int i = 0; i < 4; ++i) names_[i] = std::string(prefix) + "_data_control_" + kinds[i] + "_v1";
  // In the wlroots protocol the primary selection came with version 2.
  primarySignature_ = version >= 2 ? "2?o" : "?o";

  newSource_[0] = &interfaces_[2];
  newDeviceOnSeat_[0] = &interfaces_[1];
  newDeviceOnSeat_[1] = &wl_seat_interface;
  sourceType_[0] = &interfaces_[2];
  offerType_[0] = &interfaces_[3];

  managerRequests_[0] = {"create_data_source", "n", newSource_};
  managerRequests_[1] = {"get_data_device", "no", newDeviceOnSeat_};
  managerRequests_[2] = {"destroy", "", noTypes_};
  deviceRequests_[0] = {"set_selection", "?o", sourceType_};
  deviceRequests_[1] = {"destroy", "", noTypes_};
  deviceRequests_[2] = {"set_primary_selection", primarySignature_.c_str(), sourceType_};
  deviceEvents_[0] = {"data_offer", "n", offerType_};
  deviceEvents_[1] = {"selection", "?o", offerType_};
  deviceEvents_[2] = {"finished", "", noTypes_};
  deviceEvents_[3] = {"primary_selection", primarySignature_.c_str(), offerType_};
  sourceRequests_[0] = {"offer", "s", noTypes_};
  sourceRequests_[1] = {"destroy", "", noTypes_};
  sourceEvents_[0] = {"send", "sh", noTypes_};
  sourceEvents_[1] = {"cancelled", "", noTypes_};
  offerRequests_[0] = {"receive", "sh", noTypes_};
  offerRequests_[1] = {"destroy", "", noTypes_};
  offerEvents_[0] = {"offer", "s", noTypes_};

  interfaces_[0] = {names_[0].c_str(), version, 3, managerRequests_, 0, nullptr};
  interfaces_[1] = {names_[1].c_str(), version, 3, deviceRequests_, 4, deviceEvents_};
  interfaces_[2] = {names_[2].c_str(), version, 2, sourceRequests_, 2, sourceEvents_};
  interfaces_[3] = {names_[3].c_str(), version, 2, offerRequests_, 1, offerEvents_};
}

const DataControlProtocol& ExtDataControl() {
  static const DataControlProtocol protocol("ext", 1);
  return protocol;
}

const DataControlProtocol& WlrDataControl() {
  static const DataControlProtocol protocol("zwlr", 2);
  return protocol;
}

}  // namespace talvo::wayland
