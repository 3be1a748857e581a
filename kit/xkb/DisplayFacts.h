// What the reading of a desktop's layout needs to know of an X display
// besides its keyboard: whether it is Xwayland, whose keyboard the Wayland
// compositor sets (its XWAYLAND extension where it has one, from 23.1 on;
// otherwise what every version has, its XInput devices named
// xwayland-keyboard and xwayland-pointer, and the model "XWAYLAND" of its
// VidMode extension), and the root window's rules names, which under
// Xwayland stay the server's defaults whatever the compositor uses. The
// first requests go out when it is made and their replies are collected
// later, so that they travel with the round trips of whatever the
// connection reads in between.
#ifndef _DISPLAY_FACTS_H
#define _DISPLAY_FACTS_H

#include "XkbRuleNames.h"

struct _XDisplay;
struct xcb_connection_t;

namespace BPrivate {

class DisplayFacts {
public:
	explicit DisplayFacts(_XDisplay* display);
	~DisplayFacts();
	DisplayFacts(const DisplayFacts&) = delete;
	DisplayFacts& operator=(const DisplayFacts&) = delete;

	// Takes the first replies and asks what they lead to: call it after a
	// round trip of the connection's (the keyboard's map read), so that
	// the next one (its names) carries the answers. Once; Collect() does
	// it where it was not done.
	void AskTheRest();
	// Waits for the answers: one more round trip where AskTheRest() came
	// right before (two more where a server that is not Xwayland by its
	// devices has VidMode). Once.
	void Collect();

	bool IsXwayland() const { return fXwayland; }
	// Safe rules names on a display that is not Xwayland.
	bool HasRuleNames() const { return fHasRuleNames; }
	const XkbRuleNames& RuleNames() const { return fNames; }

private:
	bool HasXwaylandDevices(unsigned int devices);
	bool ReadRuleNames(unsigned int property);

	_XDisplay* fDisplay;
	xcb_connection_t* fConnection;
	unsigned int fXwaylandExtension;
	unsigned int fVidModeExtension;
	unsigned int fRulesAtom;
	unsigned int fDevices = 0;
	unsigned int fRulesNames = 0;
	enum { kFirstAsked, kRestAsked, kCollected } fStage = kFirstAsked;
	bool fHasVidMode = false;
	bool fXwayland = false;
	bool fHasRuleNames = false;
	XkbRuleNames fNames;
};

} // namespace BPrivate

#endif
