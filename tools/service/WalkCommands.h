// veltra-service walk ...: the walkway commands of the service tool.
#pragma once

#include <cstdint>

// Checks the database EQUORIX as registered and prints its state; its result (1 usable).
int32_t checkDatabase();

// walk record [options], walk results <id>, walk chart <id> --out FILE. Returns the
// process's exit code.
int walk(int argc, char **argv);
