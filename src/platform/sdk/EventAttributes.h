#pragma once
#include <string>
#include <utility>
#include <vector>

// Attributes of an outside-service event, in the order the caller gave them. A list rather than a map:
// the game sends its attributes in a fixed order and the event log keeps that order.
using EventAttributes = std::vector<std::pair<std::string, std::string>>;
