#pragma once

// Registers the value records of the core for queued signals between threads
// ("EntityInfo", "DeviceInfo", their lists and the counter series vector).
// Safe to call more than once.
void registerCoreMetaTypes();
