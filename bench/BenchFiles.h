#pragma once
// The data files the benchmarks read, in a temporary folder of the process's own that goes
// with its files when the process ends.
#include <cstdint>
#include <memory>
#include <string>

#include "charts/CQFileSource.h"
#include "mkfixture/Fixture.h"

// The path of a file of that name in the benchmark's folder.
std::string BenchPath(const std::string& name);
// A file of `channels` channels holding `records` records at 1 s, in the mkfixture defaults.
mkfixture::NativeSpec SecondsSpec(int channels, uint32_t records);
// The file opened for the charts with every channel shown; null when it does not open.
std::unique_ptr<CQFileSource> OpenAllShown(const std::string& path);
