#pragma once
// The launch that opens the homepage in the browser, shared by the homepage
// command and the editor's link panel.

#include "ui/Launches.h"
