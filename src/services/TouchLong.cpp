/*
 * Counts quick clicks in OnClick and leaves the SDK call to Update through a flag.
 */
#include "TouchLong.h"
#include "platform/scene/Debug.h"
#include "platform/sdk/Services.h"
#include "platform/time/Time.h"

void TouchLong::OnClick() {
    const float now = Time::realtimeSinceStartup();
    // A click after a pause counts as 0, as does the first one, so the ninth quick click reaches 8
    // and passes the limit of 7.
    click = now - lastClickTime <= kClickGap ? click + 1 : 0;
    lastClickTime = now;
    if (click > kClicksAbove) {
        isShowDebug = true;
        click = 0;
    }
}

void TouchLong::Update() {
    if (!isShowDebug) return;
    isShowDebug = false;
    Debug::Log("screenDebugDialog ====  ");
    Services::ServiceSdk().CallActivityFunction("screenDebugDialog");
}
