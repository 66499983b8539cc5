#pragma once

// Names of PlayerType for the racers' editor fields ("_playerType": "Bot").

#include "engine/content/EnumNames.h"
#include "flow/PlayerType.h"

SPIREL_ENUM_NAMES(Game::PlayerType, Player, Bot)
