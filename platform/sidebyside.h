#pragma once
// Two pieces of work at once: one on a helper thread, the other on the
// calling thread. The pieces must share nothing that either writes.
#include <exception>
#include <system_error>
#include <thread>

namespace varno {

// Does first on a helper thread and second on the calling thread, and
// returns once both are done. An exception of either reaches the caller,
// first's before second's, as if they had been done one after the other;
// the other one's is dropped. Without a thread to be had, first is done
// before second on the calling thread.
template <class First, class Second>
void sidebyside(First&& first, Second&& second) {
    std::exception_ptr firsterror;
    std::thread helper;
    try {
        helper = std::thread([&] {
            try {
                first();
            } catch (...) {
                firsterror = std::current_exception();
            }
        });
    } catch (const std::system_error&) {
        first();
        second();
        return;
    }
    std::exception_ptr seconderror;
    try {
        second();
    } catch (...) {
        seconderror = std::current_exception();
    }
    helper.join();
    if (firsterror) std::rethrow_exception(firsterror);
    if (seconderror) std::rethrow_exception(seconderror);
}

}  // namespace varno
