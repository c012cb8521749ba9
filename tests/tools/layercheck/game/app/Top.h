#pragma once
#include "game/common/Base.h"
