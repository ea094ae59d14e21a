// Dialogues for the terminal tests: each question by the end of its prompt,
// with the answer typed once it shows.
#pragma once

#include <string>
#include <vector>

// A question, by the end of its prompt, and the answer given to it.
struct Step {
  std::string prompt;
  std::string answer;
};
using Steps = std::vector<Step>;

inline Steps operator+(Steps left, const Steps& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

// English, no explanations.
inline const Steps kOpening = {{"Your choice ?", "2"}, {"Display explanations?", "0"}};

// 3/7 without constraints, listed whole: six solutions.
inline const Steps kThreeSevenths = {
    {"Value of P?", "3"}, {"Value of Q?", "7"}, {"impose constraints", "0"}, {"every K solutions]?", "0"}};

// 1 as a sum of different unit fractions of at most 1/12: minutes of search
// before a first solution, so that nothing is printed and the status line shows.
inline const Steps kSilentSearch = {{"Value of P?", "1"},
                                    {"Value of Q?", "1"},
                                    {"impose constraints", "1"},
                                    {"Type of equation", "2"},
                                    {"Parity of the unknowns", "0"},
                                    {"Lower bound for x1", "12"},
                                    {"Upper bound for xn", "0"},
                                    {"Lower bound for n", "0"},
                                    {"Upper bound for n", "0"}};
