#pragma once
// Allocation failure: the system shows error 1007 and the program ends with
// exit code 1. How it ends is replaceable so tests can watch it happen.
#include <functional>
#include <string>

namespace varno {

inline const std::string kOutofmemory =
    "Error 1007: Not enough memory to allocate. Please create more virtual memory";

// Ends the program with the code. The default flushes the standard streams
// and exits at once, without destroying objects that running threads use.
using Exithandler = std::function<void(int code)>;

// Installs the handler (empty: the default) and returns the previous one.
Exithandler setexithandler(Exithandler handler);

// Main thread: shows error 1007 through the prompter and, once it is closed,
// ends the program with exit code 1. Returns only when an installed handler
// returns.
void outofmemory();

}  // namespace varno
