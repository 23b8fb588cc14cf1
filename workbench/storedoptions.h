#pragma once
// The stored options through the option table: read in the table's order,
// each value put into its control, then the spin edits' option values synced;
// written in the order of writing, each as its control shows it.
namespace varno {

class Optionbinder;
class TIniFile;

void readstoredoptions(const TIniFile& settings, Optionbinder& binder);
void writestoredoptions(TIniFile& settings, const Optionbinder& binder);

}  // namespace varno
