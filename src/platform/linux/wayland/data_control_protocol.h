// The client side of the compositors' clipboard-manager protocols, written from their published
// descriptions: ext-data-control-v1 (wayland-protocols, staging) and its forerunner
// zwlr-data-control-unstable-v1 (wlroots). Both have the same four interfaces, requests and
// events in the same order; only the names and versions differ.
#pragma once

#include <wayland-client-core.h>

#include <cstdint>
#include <string>

namespace talvo::wayland {

// Request and event numbers, the same in both protocols.
enum ManagerRequest : std::uint32_t {
  kCreateDataSource = 0,
  kGetDataDevice = 1,
  kManagerDestroy = 2
};
enum DeviceRequest : std::uint32_t { kSetSelection = 0, kDeviceDestroy = 1 };
enum SourceRequest : std::uint32_t { kSourceOffer = 0, kSourceDestroy = 1 };
enum OfferRequest : std::uint32_t { kReceive = 0, kOfferDestroy = 1 };

// Listeners, in event order.
struct DeviceListener {
  void (*dataOffer)(void* data, wl_proxy* device, wl_proxy* offer);
  void (*selection)(void* data, wl_proxy* device, wl_proxy* offer);  // offer may be null
  void (*finished)(void* data, wl_proxy* device);
  void (*primarySelection)(void* data, wl_proxy* device, wl_proxy* offer);
};
struct OfferListener {
  void (*offer)(void* data, wl_proxy* offer, const char* mimeType);
};
struct SourceListener {
  void (*send)(void* data, wl_proxy* source, const char* mimeType, std::int32_t fd);
  void (*cancelled)(void* data, wl_proxy* source);
};

class DataControlProtocol {
 public:
  // prefix: "ext" or "zwlr"; version: the highest this client speaks.
  DataControlProtocol(const char* prefix, int version);
  DataControlProtocol(const DataControlProtocol&) = delete;
  DataControlProtocol& operator=(const DataControlProtocol&) = delete;

  const wl_interface& manager() const { return interfaces_[0]; }
  const wl_interface& device() const { return interfaces_[1]; }
  const wl_interface& source() const { return interfaces_[2]; }
  const wl_interface& offer() const { return interfaces_[3]; }
  int version() const { return version_; }

 private:
  int version_;
  std::string names_[4];
  std::string primarySignature_;
  wl_interface interfaces_[4];
  const wl_interface* noTypes_[2] = {nullptr, nullptr};
  const wl_interface* newSource_[1];
  const wl_interface* newDeviceOnSeat_[2];
  const wl_interface* sourceType_[1];
  const wl_interface* offerType_[1];
  wl_message managerRequests_[3];
  wl_message deviceRequests_[3];
  wl_message deviceEvents_[4];
  wl_message sourceRequests_[2];
  wl_message sourceEvents_[2];
  wl_message offerRequests_[2];
  wl_message offerEvents_[1];
};

// ext_data_control_manager_v1 (version 1) and zwlr_data_control_manager_v1 (version 2).
const DataControlProtocol& ExtDataControl();
const DataControlProtocol& WlrDataControl();

}  // namespace talvo::wayland
