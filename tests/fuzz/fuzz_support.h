// Ground shared by the fuzz targets: a host whose every key wait is answered
// with "Y" (a bounded number of times, then the keyboard ends, so no input can
// hold a target in a wait), a private working folder for the targets that read
// and write files, and checks that end the run loudly.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Installs the fuzz host, with today 26 February 1993, its 64 answers all to come.
void InstallFuzzHost();
// Makes a fresh temporary folder the working folder (removed at exit).
void EnterScratchFolder();
void WriteWholeFile(const std::string& name, const std::uint8_t* data, std::size_t size);
void WriteWholeFile(const std::string& name, const std::string& bytes);
std::string ReadWholeFile(const std::string& name);
// A broken promise: says what and aborts, so libFuzzer keeps the input.
void Check(bool condition, const char* what);
