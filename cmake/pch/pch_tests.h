// Precompiled for every test executable: the model set plus GoogleTest. No Widgets headers: most
// tests exercise model code, and a larger .gch costs every unit more to load than it saves them.
#pragma once

#include "pch_model.h"

#include <gtest/gtest.h>
