#pragma once
// The run-time random generator: a 32-bit state stepped by
// state := state * 134775813 + 1 (mod 2^32); a draw over n values returns the
// upper 32 bits of the 64-bit product state * n. Half splits, percentage splits,
// the genetic operators, the class groupings and the network weights all depend
// on this exact sequence, so it must not change.
#include <atomic>
#include <cstdint>

namespace varno {

inline constexpr std::uint32_t kStartseed = 6876;

class TRandom {
public:
    explicit TRandom(std::uint32_t seed = kStartseed) : state_(seed) {}
    TRandom(const TRandom&) = delete;
    TRandom& operator=(const TRandom&) = delete;

    void seed(std::uint32_t seed) { state_.store(seed); }
    std::uint32_t state() const { return state_.load(); }

    // A number from 0 to n - 1. A draw over 0 values (or fewer) gives 0 and
    // still advances the state. Safe to call from several threads at once:
    // each draw takes exactly one step of the one sequence.
    std::int32_t draw(std::int32_t n);

private:
    std::atomic<std::uint32_t> state_;
};

// The generator every run shares, seeded with 6876 on first use.
TRandom& runtimerandom();

}  // namespace varno
