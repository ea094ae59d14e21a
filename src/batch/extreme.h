// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// The largest (or smallest) of the values a count sees, kept in a word while
// they fit: a count takes one value a run, tens of millions of them, and a
// big integer made for each would cost a few per cent of the count.
#pragma once

#include <NTL/ZZ.h>

#include <cstdint>

#include "search/solution.h"
#include "search/zz_words.h"

// A count keeps only the extremes, which a run carries whole: runs as long
// as the walk makes them.
constexpr std::uint64_t kCountRunLimit = std::uint64_t{1} << 58;

class Extreme {
 public:
  // Keeps the largest values when `largest`, else the smallest.
  explicit Extreme(bool largest) : largest_(largest) {}
  // Takes `value` if it is the first or beyond the one kept.
  void Take(const ValueRef& value) {
    if (!seen_ || Beyond(value)) Set(value);
  }
  bool Seen() const { return seen_; }
  // The value kept (meaningful once Seen()).
  NTL::ZZ Value() const { return inWords_ ? ZZOf(word_) : big_; }

 private:
  bool Beyond(const ValueRef& value) const {
    if (inWords_ && value.isWord) return largest_ ? value.word > word_ : value.word < word_;
    const NTL::ZZ candidate = value.isWord ? ZZOf(value.word) : *value.big;
    const NTL::ZZ current = Value();
    return largest_ ? candidate > current : candidate < current;
  }
  void Set(const ValueRef& value) {
    seen_ = true;
    inWords_ = value.isWord;
    if (inWords_) {
      word_ = value.word;
    } else {
      big_ = *value.big;
    }
  }

  bool largest_;
  bool seen_ = false;
  bool inWords_ = true;
  u128 word_ = 0;
  NTL::ZZ big_;
};
