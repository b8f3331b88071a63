#pragma once
// Small sectors built in a fresh temporary directory, record by record.
#include <gtest/gtest.h>

#include "tests/support/sector_builder.h"
#include "tests/support/temp_dir.h"

