#pragma once
// Two pieces of work at once: one on a helper thread, the other on the
// calling thread. The pieces must share nothing that either writes.
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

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

// Does part(0) .. part(parts - 1) at once, part 0 on the calling thread and
// each other on a helper thread of its own, and returns once all are done.
// An exception reaches the caller, the lowest part's first, as if the parts
// had been done in order; the others' are dropped. A part no thread can be
// had for is done on the calling thread.
template <class Part>
void inparts(std::size_t parts, Part&& part) {
    std::vector<std::exception_ptr> errors(parts);
    auto guarded = [&](std::size_t i) {
        try {
            part(i);
        } catch (...) {
            errors[i] = std::current_exception();
        }
    };
    std::vector<std::thread> helpers;
    std::vector<std::size_t> here{0};
    for (std::size_t i = 1; i < parts; ++i) {
        try {
            helpers.emplace_back(guarded, i);
        } catch (const std::system_error&) {
            here.push_back(i);
        }
    }
    if (parts > 0)
        for (const std::size_t i : here) guarded(i);
    for (std::thread& helper : helpers) helper.join();
    for (const std::exception_ptr& error : errors)
        if (error) std::rethrow_exception(error);
}

}  // namespace varno
