/*
 * Places tweens, gaps and callbacks on a sequence's timeline. The record's duration serves as the
 * end so far, where appended items go, and lastStart is where a joined tween goes. Tweens are
 * handed to the service's Adopt(), while gaps and callbacks are written here after Placeable()
 * agrees. A refused addition is dropped silently and the chain goes on.
 */
#include "Sequence.h"
#include "TweenRecord.h"
#include "TweenService.h"
#include <algorithm>

// Every addition checks that the sequence has not started and that the tween belongs to the same service.

Sequence Sequence::Append(Tween tween) const {
    TweenRecord* s = Record();
    TweenRecord* c = tween.Record();
    if (s && c && tween._service == _service) _service->Adopt(*s, *c, s->hot->duration);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    TweenRecord* s = Record();
    TweenRecord* c = tween.Record();
    if (s && c && tween._service == _service) _service->Adopt(*s, *c, s->extras->lastStart);
    return *this;
}

Sequence Sequence::Insert(float atSeconds, Tween tween) const {
    TweenRecord* s = Record();
    TweenRecord* c = tween.Record();
    if (s && c && tween._service == _service) _service->Adopt(*s, *c, atSeconds);
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenRecord* s = Record(); s && _service->Placeable(*s)) s->hot->duration += std::max(0.0f, seconds);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    TweenRecord* s = Record();
    if (!s || !_service->Placeable(*s)) return *this;
    const float shift = std::max(0.0f, seconds);
    // All entries move by the same amount, so they stay sorted by time, as the search in
    // InsertCallback() needs.
    for (SequenceEntry& e : s->extras->entries) e.at += shift;
    s->hot->duration += shift;
    s->extras->lastStart += shift;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    // The duration is read before the call; InsertCallback() makes the Placeable() check.
    if (TweenRecord* s = Record()) InsertCallback(s->hot->duration, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float atSeconds, std::function<void()> callback) const {
    TweenRecord* s = Record();
    if (!s || !_service->Placeable(*s)) return *this;
    const float at = std::max(0.0f, atSeconds);
    SequenceEntry entry;
    entry.at = at;
    entry.callback = std::move(callback);
    // upper_bound lands after entries with an equal time, so two callbacks at 1 s keep the order
    // they were added in.
    const auto place = std::upper_bound(s->extras->entries.begin(), s->extras->entries.end(), at,
                                        [](float t, const SequenceEntry& e) { return t < e.at; });
    s->extras->entries.insert(place, std::move(entry));
    // In a 2 s sequence a callback at 3 s extends it to 3 s, and one at 1 s changes nothing.
    // lastStart stays, so a later Join() still lines up with the last tween.
    s->hot->duration = std::max(s->hot->duration, at);
    return *this;
}
