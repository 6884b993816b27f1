/*
 * Start and a return from pause both lead to Connect, which reaches for the service only with a
 * valid key.
 */
#include "framework/services/TenjinInitialize.h"

#include "platform/attribution/AttributionService.h"

void TenjinInitialize::Start() {
    Connect();
}

void TenjinInitialize::OnApplicationPause(bool pauseStatus) {
    if (!pauseStatus) Connect();
}

void TenjinInitialize::Connect() {
    if (!key_.IsValid()) return;
    Attribution::AttributionService::GetInstance(key_.Value()).Connect();
}
