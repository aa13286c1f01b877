#include "Haptics.h"
#include "platform/sdk/Services.h"
#include "platform/time/Time.h"
#include "services/_Settings.h"

int Haptics::Milliseconds(HapticType type) {
    switch (type) {
        case HapticType::Light: return 30;
        case HapticType::Medium: return 40;
        case HapticType::Heavy: return 50;
        case HapticType::Selection: return 25;
    }
    return 0;
}

void Haptics::Impact(HapticType type) {
    const float now = Time::unscaledTime();
    // A cooldown further ahead than one step belongs to a clock that has since started again.
    if (now < lastTimeImpact && lastTimeImpact - now <= kCooldown) return;
    if (_Settings::canVibrate) Services::Haptics().Pulse(Milliseconds(type));
    lastTimeImpact = now + kCooldown;
}
