// The colours the demo paints with, which the end-to-end tests look for.
#ifndef _DEMO_COLORS_H
#define _DEMO_COLORS_H

#include <GraphicsDefs.h>

const rgb_color kDemoRed = {200, 30, 30, 255};
const rgb_color kDemoBlue = {40, 80, 200, 255};
const rgb_color kDemoPurple = {150, 50, 200, 255};
const rgb_color kDemoUnlit = {50, 150, 25, 255};
const rgb_color kDemoLit = {250, 210, 0, 255};
const rgb_color kDemoOrange = {240, 140, 20, 255};

#endif
