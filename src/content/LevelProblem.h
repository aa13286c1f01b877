#pragma once
#include <string>
#include <vector>

// One thing wrong with a level file, located as precisely as the file allows. ToString gives the form
// the level checker prints: "levels/012.json: object 7 (ScissorHandler): 'speed' must be below 10".
struct LevelProblem {
    std::string file;     // "levels/012.json"
    int object = -1;      // index in "objects"; −1 when the problem is not in an object
    std::string kind;     // the object's kind, when it has one
    std::string where;    // outside objects: "path", "path point 3", or empty for the file itself
    std::string field;    // the field or setting at fault, when there is one
    std::string message;  // what is wrong and how to put it right

    std::string ToString() const {
        std::string s = file + ": ";
        if (object >= 0) {
            s += "object " + std::to_string(object);
            if (!kind.empty()) s += " (" + kind + ")";
            s += ": ";
        } else if (!where.empty()) {
            s += where + ": ";
        }
        return s + message;
    }
};

using LevelProblems = std::vector<LevelProblem>;
