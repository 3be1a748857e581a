#include <View.h>
#include <Window.h>
#include <InterfaceDefs.h>
