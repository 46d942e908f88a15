#pragma once
// Threads of this process, from the kernel's task list, for tests that
// check a thread was started or joined.

// The number of threads running now.
int ThreadCount();
// A joined thread leaves the task list a moment after the join returns: the
// count once it reaches expected, or after a second of waiting.
int ThreadCountOnceSettledAt(int expected);
// The count once it has stayed the same for 100 ms (or after two seconds):
// the threads a library started for work already done (a codec's workers)
// may still be leaving, and a count taken among them is no baseline.
int SteadyThreadCount();
