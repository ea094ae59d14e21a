// Search set-ups for the tests that drive the engine's parts directly.
#pragma once

#include "search/setup.h"
#include "search/walk.h"

// P/Q, type, parity, N and M in force (0: none; N then the least admissible
// value), n.
struct SearchCase {
  long p, q;
  int type, parity;
  long minFirst, maxLast;
  int n;
};

inline SearchSetup SetupOf(const SearchCase& c) {
  SearchSetup setup;
  setup.p = c.p;
  setup.q = c.q;
  setup.type = c.type;
  setup.parity = c.parity;
  setup.step = c.parity == 0 ? 1 : 2;
  setup.minFirst = c.minFirst != 0 ? c.minFirst : (c.parity == 2 ? 2 : 1);
  setup.maxLast = c.maxLast;
  setup.n = c.n;
  CompleteSetup(setup);
  return setup;
}

// The task of the whole tree.
inline Task RootTask(const SearchSetup& setup) {
  Task root;
  root.remainder.a = setup.p;
  root.remainder.b = setup.q;
  root.remainder.factored = setup.rootFactored;
  root.remainder.factors = setup.rootFactors;
  return root;
}
