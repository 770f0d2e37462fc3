// The host registry: one installed host at a time.
#include "platform/host.h"

namespace tarsel {

namespace {

struct HostRegistry {
  Host* installed = nullptr;
};

HostRegistry registry;

}  // namespace

Host* host() { return registry.installed; }

void setHost(Host* h) { registry.installed = h; }

}  // namespace tarsel
