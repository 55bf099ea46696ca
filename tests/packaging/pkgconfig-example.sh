#!/usr/bin/env bash
# Builds the example C program against the installed tree through pkg-config only and runs
# it against the installed virtual printer on loopback.
. "$(dirname "$0")/common.sh"
check_example "$ROOT"
