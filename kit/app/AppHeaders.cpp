#include <Application.h>
#include <Message.h>
