// Layer: batch (may include batch/, calculation/, report/, search/ and
// dialogue/ headers).
//
// One run of the batch program: the problem's analysis shared with the
// dialogue (calculation/problem_analysis.h), the estimate if asked, then the
// minimal n and its solutions in the chosen format.
#pragma once

#include "batch/request.h"

// Exit status 0 when solutions exist, 1 when there are none, 128 + signal
// when a stop signal ended the run.
int RunBatch(const BatchRequest& request);
