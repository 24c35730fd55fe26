#pragma once

// The engine's face for our clients for hosted services: remote config, analytics, house ads, reminders.
// The game's folders include this header, not the room's own ones.
#include "platform/standins/AnalyticsSpool.h"
#include "platform/standins/BackgroundCommands.h"
#include "platform/standins/CommandRunner.h"
#include "platform/standins/HouseAds.h"
#include "platform/standins/JsonLinesSpool.h"
#include "platform/standins/ReminderScheduler.h"
#include "platform/standins/RemoteConfigClient.h"
