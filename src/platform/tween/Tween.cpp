/*
 * Settings for single tweens, ignored once the record is gone; SetRelative() also stops at
 * capture.
 */
#include "Tween.h"
#include "TweenRecord.h"

Tween Tween::SetEase(Ease ease) const {
    if (TweenRecord* r = Record()) r->hot->ease = ease;
    return *this;
}

Tween Tween::SetRelative(bool relative) const {
    if (TweenRecord* r = Record(); r && !r->captured) r->relative = relative;
    return *this;
}
