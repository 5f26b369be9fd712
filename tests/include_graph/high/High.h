#pragma once
#include "low/Low.h"
#include "tool/Tool.h"
