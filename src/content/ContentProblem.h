#pragma once
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// One thing wrong with a content file (a level, a config file, a screen layout), located as precisely as
// the file allows. ToString gives the line the game and the level checker print:
//   "levels/012.json: object 7 (ScissorHandler): 'speed' must be below 10"
//   "config/runner.json: parts[3]: 'limb' \"Tail\" is not a limb of the figure (…)"
//   "ui/win.json: element 'collectButton' (Win/collectButton): 'image.color' must be a colour …"
struct ContentProblem {
    std::string file;     // "levels/012.json", "config/runner.json": the content folder and the file name
    std::string element;  // "object 7 (ScissorHandler)", "path point 3", "themes[0]"; empty for the file itself
    std::string field;    // the field or setting at fault, when there is one
    std::string message;  // what is wrong and what is expected, naming the field

    std::string ToString() const { return file + ": " + (element.empty() ? "" : element + ": ") + message; }

    // Element "object 7 (Kind)", as level files number their placed objects.
    static ContentProblem InObject(std::string file, int index, const std::string& kind, std::string field,
                                   std::string message) {
        std::string element = "object " + std::to_string(index);
        if (!kind.empty()) element += " (" + kind + ")";
        return {std::move(file), std::move(element), std::move(field), std::move(message)};
    }
};

using ContentProblems = std::vector<ContentProblem>;

// A content file that cannot be used; what() is the problem's line.
class ConfigError : public std::runtime_error {
public:
    explicit ConfigError(ContentProblem p) : std::runtime_error(p.ToString()), _problem(std::move(p)) {}
    const ContentProblem& problem() const { return _problem; }

private:
    ContentProblem _problem;
};
