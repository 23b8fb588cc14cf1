/*
 * Shows the out-of-memory message, then ends the program through a replaceable handler guarded by
 * a mutex, or flushes and exits when none is set.
 */
#include "core/run/memoryerror.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <utility>

#include "core/run/prompter.h"

namespace varno {
namespace {

std::mutex handlerlock;
Exithandler installed;

void exitnow(int code) {
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace

Exithandler setexithandler(Exithandler handler) {
    std::lock_guard guard(handlerlock);
    return std::exchange(installed, std::move(handler));
}

void outofmemory() {
    prompter().message(kOutofmemory);
    Exithandler handler;
    {
        // Copied under the lock but called after it, so a handler may itself call setexithandler.
        std::lock_guard guard(handlerlock);
        handler = installed;
    }
    if (handler) {
        handler(1);
    } else {
        exitnow(1);
    }
}

}  // namespace varno
