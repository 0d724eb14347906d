/*
 * Keeps the host every toolkit call reaches; passing null to SetHost restores the do-nothing
 * NullHost.
 */
#include "textui/host.h"

namespace {
NullHost gNullHost;
Host* gHost = &gNullHost;
}  // namespace

void SetHost(Host* host) { gHost = host ? host : &gNullHost; }
Host& CurrentHost() { return *gHost; }
