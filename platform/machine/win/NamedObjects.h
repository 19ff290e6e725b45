#pragma once
// Events and file mappings that several processes of one machine share by
// name, such as the trace channel between a setup and its debug monitor.

#include "win/Events.h"
#include "win/FileMapping.h"
#include "win/Waitable.h"
