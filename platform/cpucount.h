#pragma once

// The processors the calling thread may run on (its affinity mask, which a process
// started under taskset or in a container with few cores inherits); at least 1. Work
// split over threads gains nothing where this is 1: the threads then take turns and add
// the cost of handing over.
int UsableProcessorCount();
