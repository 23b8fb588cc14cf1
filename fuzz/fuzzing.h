#pragma once
// What every fuzz target shares: a prompter that tells nobody, a scratch
// folder for readers that take files, the demo datasets' definitions, and a
// check that stops the fuzzer with a text when a reader breaks its promise.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/dataset.h"

namespace varno::fuzzing {

// Installs, once, a prompter that drops every box and answers Cancel, so
// that no reader waits for a user and no data directory is ever taken.
void quiet();

// A fresh folder of this process, removed at its end.
const std::filesystem::path& scratch();
// Writes the bytes as the file name in the scratch folder and gives its path.
std::filesystem::path scratchfile(const std::string& name, std::string_view bytes);
// The file's bytes; empty when it cannot be read.
std::string filebytes(const std::filesystem::path& file);

// The definitions of the demo datasets, in catalogue order.
const std::vector<TData>& demodefinitions();

// Stops the run with the text when ok is false: the fuzzer keeps the input.
void expect(bool ok, const char* what);

inline std::string_view bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace varno::fuzzing
