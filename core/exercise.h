// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 Vartik developers

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/day_clock.h"
#include "core/problem.h"

namespace vartik {

// What the drill remembers between clicks. Every run starts with all five at 0.
struct TExerciseState {
  std::int32_t LargestDividend = 0;
  std::int32_t ExpectedQuotient = 0;
  std::int32_t Answer = 0;
  std::int32_t ProblemCount = 0;  // answers judged since the last start
  std::int32_t ErrorCount = 0;    // wrong answers since the last start
};

enum class TEntryVerdict { evEmpty, evBlank, evNotWhole, evTooSmall, evTooLarge, evAccepted };

enum class TAnswerVerdict { avRight, avWrong, avUnreadable };

inline constexpr std::int32_t kLeastLargestDividend = 10;
inline constexpr std::int32_t kMostLargestDividend = 1000;

inline constexpr std::string_view MsgWholeNumber =
    "Zkus napsat celé, nejméně\n\ndvojciferné číslo.";
inline constexpr std::string_view MsgTooLarge =
    "Moc to nepřeháněj, stačí počítat\n\nmaximálně do tisíce.";

// The message the window shows for a verdict, or nothing for evBlank and evAccepted.
std::optional<std::string_view> MessageFor(TEntryVerdict verdict);

// Classifies the entry text as the field holds it; stores any whole number it reads,
// even one outside 10 to 1000.
TEntryVerdict CheckLargestDividend(TExerciseState& state, std::string_view text);

// Resets both counters and deals the first problem. With a largest dividend below 6 there
// is no problem to deal: it returns nothing and changes nothing.
std::optional<TProblem> StartExercise(TExerciseState& state,
                                      const DayClock& clock = UtcMillisecondsOfDay);

// Deals a further problem and leaves the counters alone; nothing below 6, as above.
std::optional<TProblem> NextProblem(TExerciseState& state,
                                    const DayClock& clock = UtcMillisecondsOfDay);

// Counts the problem and, for a wrong answer, the error. An unreadable text is no answer:
// nothing is counted and the last answer stays.
TAnswerVerdict JudgeAnswer(TExerciseState& state, std::string_view text);

// The score line; the gap before the error count is two blanks after a start and three
// once an answer has been judged.
std::string ScoreLine(const TExerciseState& state, bool afterJudging);

}  // namespace vartik
