// Key codes as people name them ("Shift+Up", "Alt+D", "'a'"), so a test that
// compares keys prints what was pressed rather than 428.
#pragma once
#include <string>
#include <vector>

std::string KeyName(int key);
// The names of a run of keys, comma-separated, for comparing key sequences.
std::string KeyNames(const std::vector<int>& keys);
