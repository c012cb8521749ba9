#pragma once
#include "game/common/Base.h"
#include "game/level/Other.h"
#include "game/app/Top.h"
