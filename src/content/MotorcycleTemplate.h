#pragma once

class GameObject;
class StringCharacter;
struct MotorcycleTuning;

// Builds the motorcycle made of string on the runner (A/B group B): "Bike" under the runner's object,
// holding "Lean" (the frame the riding poses pitch and roll, its origin at the rear tyre's contact with
// the road) with the bike's sixteen string parts and the wheelie smoke, and beside it the wheels'
// colliders and the bike's listener volume; and the StringMotocycle on the runner's object. Sets the runner's bike fields and
// returns "Lean". Call it inside the build of the runner, before the runner wakes.
//
// The parts, by group (the order surplus yarn charges them):
//   0 wheels       rear tyre, front tyre (their material scrolls "_Offset": the tread turns)
//   1 lower frame  down tube, chain stays left and right
//   2 upper frame  top tube, seat tube, seat
//   3 front        forks left and right, head lamp
//   4 handlebar    bar, grips left and right
//   5 tail         rear fender, exhaust
// Hazards tear them the other way round, tail first: the fifth hit reaches the lower frame and throws
// the rider off, so a ride survives four hits.
//
// The bike starts empty and put away (inactive): boarding shows it.
GameObject* BuildMotorcycle(StringCharacter& runner, const MotorcycleTuning& tuning);
