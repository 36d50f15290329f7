#pragma once

/// Number of allocations made through operator new by this test program so far.
long AllocationCount();
