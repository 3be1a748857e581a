#include "Framebuffer.h"
